// SPDX-License-Identifier: GPL-3.0-or-later
// The month grid: layout of a month, the date setters, sizing, selection,
// the mouse and keyboard, lines and border.

#include "widgets/Calendar.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/RegionalSettings.h"
#include "widgets/Colors.h"
#include "widgets/accessibility/WidgetAccessibility.h"

#include "calendar_test_support.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace movira;
using namespace movira::test;

class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallWidgetAccessibility(); }
    void monthLayout_data();
    void monthLayout();
    void headerCaptionsFollowLocaleAndStartOfWeek();
    void startOfWeekRelaysWithoutChange();
    void displayDate();
    void useCurrentDate();
    void dateSetters_data();
    void dateSetters();
    void sizing_data();
    void sizing();
    void rowHeightSetByHandHoldsUntilResize();
    void pressSelectsAndReleaseClicks_data();
    void pressSelectsAndReleaseClicks();
    void doubleClickRaisesDblClickOnly();
    void arrowKeysMoveCurrentDay();
    void defaultPaint();
    void border();
    void describedAsATableOfTheMonth();

private:
    FixedClock m_clock{2025, 10, 8};
};

void TestCalendar::monthLayout_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<int>("firstCellDay");
    QTest::addColumn<QPoint>("firstDayCell");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<QPoint>("lastDayCell");

    QTest::newRow("October 2025, 1st a Wednesday")
        << 2025 << 10 << 0 << -2 << QPoint(3, 1) << 31 << QPoint(5, 5);
    QTest::newRow("June 2025, 1st a Sunday")
        << 2025 << 6 << 0 << 1 << QPoint(0, 1) << 30 << QPoint(1, 5);
    QTest::newRow("November 2025, 1st a Saturday")
        << 2025 << 11 << 0 << -5 << QPoint(6, 1) << 30 << QPoint(0, 6);
    QTest::newRow("August 2025, six week rows")
        << 2025 << 8 << 0 << -4 << QPoint(5, 1) << 31 << QPoint(0, 6);
    QTest::newRow("February 2024, leap")
        << 2024 << 2 << 0 << -3 << QPoint(4, 1) << 29 << QPoint(4, 5);
    QTest::newRow("October 2025 from Monday")
        << 2025 << 10 << 1 << -1 << QPoint(2, 1) << 31 << QPoint(4, 5);
    QTest::newRow("October 2025 from Wednesday")
        << 2025 << 10 << 3 << 1 << QPoint(0, 1) << 31 << QPoint(2, 5);
    QTest::newRow("October 2025 from Thursday")
        << 2025 << 10 << 4 << -5 << QPoint(6, 1) << 31 << QPoint(1, 6);
}

void TestCalendar::monthLayout()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, startOfWeek);
    QFETCH(int, firstCellDay);
    QFETCH(QPoint, firstDayCell);
    QFETCH(int, lastDay);
    QFETCH(QPoint, lastDayCell);

    TCalendar calendar;
    calendar.SetStartOfWeek(startOfWeek);
    calendar.SetDisplayDate(EncodeDate(year, month, 15));

    QCOMPARE(calendar.FirstCellDay(), firstCellDay);
    QCOMPARE(CellOfDay(calendar, 1), firstDayCell);
    QCOMPARE(CellOfDay(calendar, lastDay), lastDayCell);
    QCOMPARE(calendar.CurrentCell(), CellOfDay(calendar, 15));

    // Everything before the 1st and after the last day is empty.
    const auto index = [](QPoint cell) { return (cell.y() - 1) * 7 + cell.x(); };
    int emptyCells = 0;
    for (int row = 1; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int at = index({column, row});
            const bool inMonth = at >= index(firstDayCell) && at <= index(lastDayCell);
            QCOMPARE(calendar.CellCaption(column, row).isEmpty(), !inMonth);
            emptyCells += inMonth ? 0 : 1;
            // Both ways of the cell <-> day mapping agree with the caption.
            const std::optional<int> day = calendar.DayOfCell(column, row);
            QCOMPARE(day.has_value(), inMonth);
            if (day) {
                QCOMPARE(QString::number(*day), calendar.CellCaption(column, row));
                QCOMPARE(calendar.CellOfDay(*day), QPoint(column, row));
            }
        }
    }
    QCOMPARE(emptyCells, 42 - lastDay);
    QCOMPARE(calendar.CellCaption(7, 1), QString());
    QCOMPARE(calendar.CellCaption(0, 7), QString());
    QVERIFY(!calendar.DayOfCell(firstDayCell.x(), 0)); // the header row holds no day
    QCOMPARE(calendar.CellOfDay(0), QPoint(-1, -1));
    QCOMPARE(calendar.CellOfDay(lastDay + 1), QPoint(-1, -1));
}

void TestCalendar::headerCaptionsFollowLocaleAndStartOfWeek()
{
    const RegionalSettings saved = CurrentRegionalSettings();
    RegionalSettings english = saved;
    english.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    english.longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                            "Thursday", "Friday", "Saturday"};
    SetRegionalSettings(english);

    TCalendar calendar;
    QCOMPARE(calendar.CellCaption(0, 0), QString("Sun"));
    QCOMPARE(calendar.CellCaption(6, 0), QString("Sat"));
    // What a screen reader says of a column and a day comes from the same
    // settings as the header row shows.
    QCOMPARE(calendar.AccessibleCellText(0, 0), QString("Sunday"));
    calendar.SetDisplayDate(EncodeDate(2025, 10, 1));
    QVERIFY(calendar.AccessibleCellText(3, 1).startsWith(QLatin1String("Wednesday ")));
    calendar.SetStartOfWeek(1);
    QCOMPARE(calendar.CellCaption(0, 0), QString("Mon"));
    QCOMPARE(calendar.CellCaption(6, 0), QString("Sun"));
    QCOMPARE(calendar.AccessibleCellText(6, 0), QString("Sunday"));

    SetRegionalSettings(saved);
    calendar.SetStartOfWeek(0);
    QCOMPARE(calendar.CellCaption(3, 0), QString::fromStdString(saved.shortDayNames[3]));
}

void TestCalendar::startOfWeekRelaysWithoutChange()
{
    TCalendar calendar;
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    QSignalSpy changed(&calendar, &TCalendar::changed);

    calendar.SetStartOfWeek(1);
    QCOMPARE(calendar.FirstCellDay(), -1);
    QCOMPARE(calendar.CurrentCell(), CellOfDay(calendar, 8));
    for (int ignored : {-1, 7, 1}) {
        calendar.SetStartOfWeek(ignored);
        QCOMPARE(calendar.StartOfWeek(), 1);
    }
    QCOMPARE(changed.count(), 0);
}

void TestCalendar::displayDate()
{
    TCalendar calendar;
    QCOMPARE(calendar.DisplayDate(), EncodeDate(2025, 10, 8)); // Today
    QSignalSpy changed(&calendar, &TCalendar::changed);

    calendar.SetDisplayDate(EncodeDate(2025, 11, 30));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(calendar.CurrentCell(), QPoint(0, 6));
    // The same date again lays out again and tells again: the pages rely on
    // it to repaint after changing the lit days.
    calendar.SetDisplayDate(EncodeDate(2025, 11, 30));
    QCOMPARE(changed.count(), 2);

    const TDateTime shown = calendar.DisplayDate();
    for (TDateTime outside : {EncodeDate(1, 1, 1) - 1.0, EncodeDate(9999, 12, 31) + 1.0}) {
        QVERIFY_THROWS_EXCEPTION(EDateEncodeError, calendar.SetDisplayDate(outside));
        QCOMPARE(calendar.DisplayDate(), shown);
    }
    QCOMPARE(changed.count(), 2);
    QVERIFY(calendar.UseCurrentDate()); // only Day, Month and Year clear it
}

void TestCalendar::useCurrentDate()
{
    TCalendar calendar;
    calendar.SetDisplayDate(EncodeDate(2024, 2, 10));
    QSignalSpy changed(&calendar, &TCalendar::changed);

    calendar.SetUseCurrentDate(true); // already on: nothing happens
    QCOMPARE(calendar.DisplayDate(), EncodeDate(2024, 2, 10));

    calendar.SetUseCurrentDate(false);
    QCOMPARE(calendar.DisplayDate(), EncodeDate(2024, 2, 10));
    calendar.SetUseCurrentDate(true);
    QCOMPARE(calendar.DisplayDate(), EncodeDate(2025, 10, 8));
    QCOMPARE(calendar.CurrentCell(), CellOfDay(calendar, 8));
    QCOMPARE(calendar.FirstCellDay(), -2);
    QCOMPARE(changed.count(), 0);
}

void TestCalendar::dateSetters_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDate>("expected"); // invalid: the setter raises EDateEncodeError

    const QDate oct8(2025, 10, 8);
    QTest::newRow("day set") << oct8 << "Day" << 15 << QDate(2025, 10, 15);
    QTest::newRow("day 0 ignored") << oct8 << "Day" << 0 << oct8;
    QTest::newRow("day above month ignored") << oct8 << "Day" << 32 << oct8;
    QTest::newRow("day 31 in November ignored")
        << QDate(2025, 11, 8) << "Day" << 31 << QDate(2025, 11, 8);
    QTest::newRow("same day ignored") << oct8 << "Day" << 8 << oct8;
    QTest::newRow("month set") << QDate(2025, 1, 15) << "Month" << 2 << QDate(2025, 2, 15);
    QTest::newRow("month 13 ignored") << oct8 << "Month" << 13 << oct8;
    QTest::newRow("month 0 ignored") << oct8 << "Month" << 0 << oct8;
    QTest::newRow("same month ignored") << oct8 << "Month" << 10 << oct8;
    QTest::newRow("31 January to February") << QDate(2025, 1, 31) << "Month" << 2 << QDate();
    QTest::newRow("31 October to November") << QDate(2025, 10, 31) << "Month" << 11 << QDate();
    QTest::newRow("year set") << QDate(2024, 2, 29) << "Year" << 2028 << QDate(2028, 2, 29);
    QTest::newRow("29 February to 2025") << QDate(2024, 2, 29) << "Year" << 2025 << QDate();
    QTest::newRow("year 10000") << oct8 << "Year" << 10000 << QDate();
    QTest::newRow("year 0 ignored") << oct8 << "Year" << 0 << oct8;
    QTest::newRow("negative year ignored") << oct8 << "Year" << -5 << oct8;
}

void TestCalendar::dateSetters()
{
    QFETCH(QDate, start);
    QFETCH(QString, part);
    QFETCH(int, value);
    QFETCH(QDate, expected);

    TCalendar calendar;
    const TDateTime startDate = EncodeDate(start.year(), start.month(), start.day());
    calendar.SetDisplayDate(startDate);
    QSignalSpy changed(&calendar, &TCalendar::changed);

    const auto set = [&] {
        if (part == "Day")
            calendar.SetDay(value);
        else if (part == "Month")
            calendar.SetMonth(value);
        else
            calendar.SetYear(value);
    };

    if (!expected.isValid()) {
        try {
            set();
            QFAIL("no date-encoding error");
        } catch (const EDateEncodeError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QString("Argumento inválido para codificación de fecha"));
        }
        QCOMPARE(calendar.DisplayDate(), startDate);
        QVERIFY(calendar.UseCurrentDate());
        QCOMPARE(changed.count(), 0);
        return;
    }

    set();
    const TDateTime expectedDate = EncodeDate(expected.year(), expected.month(), expected.day());
    QCOMPARE(calendar.DisplayDate(), expectedDate);
    const bool moved = expected != start;
    QCOMPARE(changed.count(), moved ? 1 : 0);
    QCOMPARE(calendar.UseCurrentDate(), !moved);
    QCOMPARE(calendar.CurrentCell(), CellOfDay(calendar, expected.day()));
    QCOMPARE(calendar.Day(), expected.day());
    QCOMPARE(calendar.Month(), expected.month());
    QCOMPARE(calendar.Year(), expected.year());
}

void TestCalendar::sizing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("ctl3D");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("rowHeight");

    QTest::newRow("page calendar")
        << QSize(197, 106) << false << 1 << QRect(1, 1, 195, 104) << 27 << 14;
    QTest::newRow("new lit calendar")
        << QSize(122, 115) << true << 1 << QRect(2, 2, 118, 111) << 16 << 15;
    QTest::newRow("remainder dropped")
        << QSize(200, 110) << false << 1 << QRect(1, 1, 198, 108) << 27 << 14;
    QTest::newRow("no lines") << QSize(197, 106) << false << 0 << QRect(1, 1, 195, 104) << 27 << 14;
    QTest::newRow("thick lines") << QSize(197, 106) << true << 3 << QRect(2, 2, 193, 102) << 25
                                 << 12;
    QTest::newRow("too small") << QSize(6, 6) << false << 1 << QRect(1, 1, 4, 4) << 0 << 0;
}

void TestCalendar::sizing()
{
    QFETCH(QSize, size);
    QFETCH(bool, ctl3D);
    QFETCH(int, lineWidth);
    QFETCH(QRect, client);
    QFETCH(int, columnWidth);
    QFETCH(int, rowHeight);

    TCalendar calendar;
    calendar.SetGridLineWidth(lineWidth);
    calendar.SetCtl3D(ctl3D);
    calendar.resize(size);

    QCOMPARE(calendar.ClientRect(), client);
    QCOMPARE(calendar.ColumnWidth(), columnWidth);
    QCOMPARE(calendar.DefaultRowHeight(), rowHeight);
    const int pitchX = columnWidth + lineWidth;
    const int pitchY = rowHeight + lineWidth;
    QCOMPARE(calendar.CellRect(0, 0), QRect(client.topLeft(), QSize(columnWidth, rowHeight)));
    QCOMPARE(
        calendar.CellRect(6, 6),
        QRect(client.topLeft() + QPoint(6 * pitchX, 6 * pitchY), QSize(columnWidth, rowHeight)));
    // The grid never reaches past a client area that has room for it.
    if (columnWidth > 0)
        QVERIFY(7 * columnWidth + 6 * lineWidth <= client.width());
    if (rowHeight > 0)
        QVERIFY(7 * rowHeight + 6 * lineWidth <= client.height());
}

void TestCalendar::rowHeightSetByHandHoldsUntilResize()
{
    TCalendar calendar;
    calendar.SetCtl3D(false);
    calendar.resize(197, 106);
    calendar.SetDefaultRowHeight(24);
    QCOMPARE(calendar.DefaultRowHeight(), 24);
    QCOMPARE(calendar.ColumnWidth(), 27);
    calendar.resize(197, 113);
    QCOMPARE(calendar.DefaultRowHeight(), 15);
    calendar.SetCtl3D(true); // the client area shrinks by a pixel each side
    QCOMPARE(calendar.DefaultRowHeight(), 14);
    QCOMPARE(calendar.ColumnWidth(), 26);
}

void TestCalendar::pressSelectsAndReleaseClicks_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("dayAfter");
    QTest::addColumn<int>("clicks");

    // October 2025 from Sunday, current day the 8th (cell 3, 2).
    QTest::newRow("day") << false << QPoint(1, 4) << 20 << 1;
    QTest::newRow("day, read only") << true << QPoint(1, 4) << 8 << 1;
    QTest::newRow("empty cell") << false << QPoint(0, 1) << 8 << 1;
    QTest::newRow("header") << false << QPoint(4, 0) << 8 << 0;
}

void TestCalendar::pressSelectsAndReleaseClicks()
{
    QFETCH(bool, readOnly);
    QFETCH(QPoint, cell);
    QFETCH(int, dayAfter);
    QFETCH(int, clicks);

    TCalendar calendar;
    calendar.SetCtl3D(false);
    calendar.resize(197, 106);
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    calendar.SetReadOnly(readOnly);
    QSignalSpy changed(&calendar, &TCalendar::changed);
    QSignalSpy clicked(&calendar, &TCalendar::clicked);
    const QPoint at = calendar.CellRect(cell.x(), cell.y()).center();

    QTest::mousePress(&calendar, Qt::LeftButton, {}, at);
    const bool moves =
        !readOnly && !calendar.CellCaption(cell.x(), cell.y()).isEmpty() && cell.y() > 0;
    QCOMPARE(calendar.CurrentCell(), moves ? cell : QPoint(3, 2));
    QCOMPARE(clicked.count(), 0); // the click comes with the release

    QTest::mouseRelease(&calendar, Qt::LeftButton, {}, at);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(calendar.Day(), dayAfter);
    QCOMPARE(changed.count(), dayAfter != 8 ? 1 : 0);
    QCOMPARE(calendar.UseCurrentDate(), dayAfter == 8);

    // The right button neither selects nor clicks.
    QTest::mouseClick(&calendar, Qt::RightButton, {}, calendar.CellRect(5, 5).center());
    QCOMPARE(calendar.Day(), dayAfter);
    QCOMPARE(clicked.count(), clicks);
}

void TestCalendar::doubleClickRaisesDblClickOnly()
{
    TCalendar calendar;
    calendar.SetCtl3D(false);
    calendar.resize(197, 106);
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    calendar.SetReadOnly(true);
    QSignalSpy clicked(&calendar, &TCalendar::clicked);
    QSignalSpy doubleClicked(&calendar, &TCalendar::doubleClicked);

    DoubleClick(&calendar, Qt::LeftButton, calendar.CellRect(1, 4).center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(clicked.count(), 1); // the first press of the pair clicks, the second does not
    QCOMPARE(calendar.Day(), 8);

    DoubleClick(&calendar, Qt::RightButton, calendar.CellRect(1, 4).center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(clicked.count(), 1);
}

void TestCalendar::arrowKeysMoveCurrentDay()
{
    TCalendar calendar;
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    QSignalSpy changed(&calendar, &TCalendar::changed);

    QTest::keyClick(&calendar, Qt::Key_Right);
    QCOMPARE(calendar.Day(), 9);
    QTest::keyClick(&calendar, Qt::Key_Down);
    QCOMPARE(calendar.Day(), 16);
    QCOMPARE(changed.count(), 2);

    // Up from the 2nd (row 1) would leave the week rows; left from the 1st
    // reaches an empty cell: neither moves.
    calendar.SetDay(1);
    QTest::keyClick(&calendar, Qt::Key_Up);
    QTest::keyClick(&calendar, Qt::Key_Left);
    QCOMPARE(calendar.Day(), 1);

    calendar.SetReadOnly(true);
    const int changes = changed.count();
    QTest::keyClick(&calendar, Qt::Key_Right);
    QCOMPARE(calendar.Day(), 1);
    // Read only, the keys move only the position a screen reader reads
    // from: the 1st sits in column 3 of week row 1, the 2nd beside it, the
    // 9th below that; above the first week and before the 1st lies no day.
    QCOMPARE(calendar.ReadingCell(), QPoint(4, 1));
    QTest::keyClick(&calendar, Qt::Key_Down);
    QCOMPARE(calendar.ReadingCell(), QPoint(4, 2));
    QTest::keyClick(&calendar, Qt::Key_Up);
    QTest::keyClick(&calendar, Qt::Key_Up);
    QTest::keyClick(&calendar, Qt::Key_Left);
    QTest::keyClick(&calendar, Qt::Key_Left);
    QCOMPARE(calendar.ReadingCell(), QPoint(3, 1));
    QCOMPARE(calendar.CurrentCell(), QPoint(3, 1));
    QCOMPARE(calendar.Day(), 1);
    QCOMPARE(changed.count(), changes);
    // A new month puts it back on the current day.
    QTest::keyClick(&calendar, Qt::Key_Down);
    calendar.SetDisplayDate(EncodeDate(2025, 11, 20));
    QCOMPARE(calendar.ReadingCell(), calendar.CurrentCell());
}

void TestCalendar::defaultPaint()
{
    // The grid's own look: header in the button face, days in the window
    // colour, the current day in the selection colour, black lines in the
    // header, silver lines between the days.
    TCalendar calendar;
    calendar.SetCtl3D(false);
    calendar.resize(197, 106);
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    const QPalette palette = ActivePalette(calendar);
    QCOMPARE(calendar.HeaderColor(), colors::ButtonFace(palette));
    QCOMPARE(calendar.Color(), colors::WindowBackground(palette));

    QImage image = calendar.grab().toImage();
    const auto corner = [&](int column, int row) {
        return image.pixelColor(calendar.CellRect(column, row).topLeft() + QPoint(1, 1));
    };
    QCOMPARE(corner(2, 0), colors::ButtonFace(palette));
    QCOMPARE(corner(2, 2), colors::WindowBackground(palette));
    QCOMPARE(corner(3, 2), colors::Highlight(palette));
    QCOMPARE(corner(0, 1), colors::WindowBackground(palette)); // empty cell

    const QRect header = calendar.CellRect(2, 0);
    const QRect day = calendar.CellRect(2, 3);
    QCOMPARE(image.pixelColor(header.right() + 1, header.center().y()), colors::Black);
    QCOMPARE(image.pixelColor(header.center().x(), header.bottom() + 1), colors::Black);
    QCOMPARE(image.pixelColor(day.right() + 1, day.center().y()), colors::Silver);
    QCOMPARE(image.pixelColor(day.center().x(), day.bottom() + 1), colors::Silver);

    // On a silver background the lines turn gray; switched off they take the
    // background of their row.
    calendar.SetColor(colors::Silver);
    calendar.SetHeaderColor(colors::Yellow);
    calendar.SetLines(TCalendar::GridLine::WeekRows);
    image = calendar.grab().toImage();
    QCOMPARE(image.pixelColor(day.center().x(), day.bottom() + 1), colors::Gray);
    QCOMPARE(image.pixelColor(day.right() + 1, day.center().y()), colors::Silver);
    QCOMPARE(image.pixelColor(header.right() + 1, header.center().y()), colors::Yellow);
    QCOMPARE(image.pixelColor(header.center().x(), header.bottom() + 1), colors::Yellow);

    // Without the pre-paint the header shows the window background too.
    calendar.SetDefaultDrawing(false);
    image = calendar.grab().toImage();
    QCOMPARE(corner(2, 0), colors::Silver);
    QCOMPARE(corner(3, 2), colors::Silver);
}

void TestCalendar::border()
{
    TCalendar calendar;
    calendar.resize(122, 115);
    calendar.SetCtl3D(false);
    const QPalette palette = ActivePalette(calendar);
    QImage image = calendar.grab().toImage();
    for (QPoint edge : {QPoint(0, 0), QPoint(121, 50), QPoint(60, 114)})
        QCOMPARE(image.pixelColor(edge), colors::WindowText(palette));
    QCOMPARE(image.pixelColor(1, 50), calendar.Color());

    calendar.SetCtl3D(true);
    image = calendar.grab().toImage();
    // Sunken: dark above and left, light below and right.
    QCOMPARE(image.pixelColor(0, 50), Rgb(palette.color(QPalette::Dark)));
    QCOMPARE(image.pixelColor(121, 50), Rgb(palette.color(QPalette::Light)));
    QCOMPARE(image.pixelColor(2, 50), calendar.Color());
}

void TestCalendar::describedAsATableOfTheMonth()
{
    // The factory is installed before the calendar exists, so the very first
    // interface Qt makes for it is the table.
    TCalendar calendar;
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&calendar);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->columnCount(), 7);

    // October 2025 from Sunday: the 8th is a Wednesday in week row 2.
    QAccessibleInterface* day = grid->cellAt(1, 3);
    QVERIFY(day);
    QCOMPARE(day->role(), QAccessible::Cell);
    QCOMPARE(day->text(QAccessible::Name), calendar.AccessibleCellText(3, 2));
    QVERIFY(day->text(QAccessible::Name).endsWith(QLatin1String("8 de Octubre de 2025")));
    QVERIFY(day->state().selected);
    QCOMPARE(day->parent(), table);
    QCOMPARE(table->indexOfChild(day), 2 * 7 + 3);
    QVERIFY(day->isValid());
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
