// SPDX-License-Identifier: GPL-3.0-or-later
// The lit calendar: construction, the lit days, the colours of its cells,
// the mouse, and the settings of the main window's four calendars.

#include "widgets/CalendarLighted.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "widgets/Colors.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Handlers.h"

#include "calendar_test_support.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <vector>

using namespace movira;
using namespace movira::test;

namespace {

// A window in the main window's font with a calendar on it.
struct Host {
    Host()
    {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        window.setFont(font);
        window.resize(240, 140);
        calendar = new TCalendarLighted(&window);
        calendar->move(10, 10);
    }
    QWidget window;
    TCalendarLighted* calendar = nullptr;
};

struct DateClick {
    TDateTime date;
    Qt::MouseButton button;
};

// A page calendar on 8 October 2025 that records what datePressed sends.
struct ClickRecorder : Host {
    ClickRecorder()
    {
        SetUpPageCalendar(*calendar, colors::Yellow, true);
        calendar->SetDisplayDate(EncodeDate(2025, 10, 8));
        const auto record = [this](TDateTime date, Qt::MouseButton b) {
            clicks.push_back({date, b});
        };
        QObject::connect(calendar, &TCalendarLighted::datePressed, record);
    }
    std::vector<DateClick> clicks;
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestCalendarLighted : public QObject {
    Q_OBJECT

private slots:
    void construction();
    void pageCalendarFillsClientArea();
    void lightDays();
    void cellColours_data();
    void cellColours();
    void litDaysReadableOnADarkPalette();
    void pageCalendarsAsAfterFirstComputation();
    void pressOnDay_data();
    void pressOnDay();
    void pressHitsTheDayDrawnUnderIt_data();
    void pressHitsTheDayDrawnUnderIt();
    void doubleClick_data();
    void doubleClick();
    void handlerErrorsStayInsideTheCalendar();

private:
    FixedClock m_clock{2025, 10, 8};
};

void TestCalendarLighted::construction()
{
    TCalendarLighted calendar;
    QCOMPARE(calendar.ColorLight(), colors::Yellow);
    QCOMPARE(calendar.ColorLightSelect(), colors::Lime);
    QCOMPARE(calendar.ColorLightSunday(), colors::Red);
    QCOMPARE(calendar.ColorSunday(), QColor(252, 137, 206));
    QCOMPARE(calendar.WeekEnd(), (LightDay{TDayOfWeek::Sunday, TDayOfWeek::Saturday}));
    QVERIFY(calendar.WeekEnd().Contains(0) && calendar.WeekEnd().Contains(6)
            && !calendar.WeekEnd().Contains(3));
    QCOMPARE(calendar.Lines(), TCalendar::GridLines(TCalendar::GridLine::HeaderRow));
    QCOMPARE(calendar.HeaderColor(), colors::WindowBackground(ActivePalette(calendar)));
    QCOMPARE(calendar.Color(), colors::WindowBackground(ActivePalette(calendar)));
    QVERIFY(!calendar.DefaultDrawing());
    QCOMPARE(calendar.size(), QSize(122, 115));
    QCOMPARE(calendar.StartOfWeek(), 0);
    QCOMPARE(calendar.DisplayDate(), EncodeDate(2025, 10, 8));
    QVERIFY(calendar.UseCurrentDate());
    QVERIFY(!calendar.ReadOnly());
    QCOMPARE(calendar.LightDays().Count(), 0);
    QCOMPARE(calendar.property("WeekEnd").value<LightDay>(), calendar.WeekEnd());

    // A colour given as a palette role follows the palette.
    calendar.SetColorSunday(QPalette::Base);
    QPalette dark = calendar.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    calendar.setPalette(dark);
    QCOMPARE(calendar.ColorSunday(), QColor(30, 30, 30));
    QCOMPARE(calendar.HeaderColor(), QColor(30, 30, 30));
    QCOMPARE(calendar.ColorLight(), colors::Yellow);
}

void TestCalendarLighted::pageCalendarFillsClientArea()
{
    TCalendarLighted calendar;
    SetUpPageCalendar(calendar, colors::Lime, false);

    QCOMPARE(calendar.size(), QSize(197, 106));
    QVERIFY(!calendar.Ctl3D());
    QCOMPARE(calendar.ClientRect(), QRect(1, 1, 195, 104));
    QCOMPARE(calendar.ColumnWidth(), 27);
    QCOMPARE(calendar.DefaultRowHeight(), 14);
    QCOMPARE(calendar.GridLineWidth(), 1);
    // The last cell ends on the last client pixel, in both directions.
    QCOMPARE(calendar.CellRect(6, 6).right(), calendar.ClientRect().right());
    QCOMPARE(calendar.CellRect(6, 6).bottom(), calendar.ClientRect().bottom());
    QCOMPARE(calendar.CellRect(0, 0).topLeft(), calendar.ClientRect().topLeft());

    QCOMPARE(calendar.StartOfWeek(), 0);
    QCOMPARE(calendar.ColorLight(), colors::Lime);
    QCOMPARE(calendar.ColorLightSelect(), colors::Red);
    QCOMPARE(calendar.ColorSunday(), colors::WindowBackground(ActivePalette(calendar)));
    QVERIFY(calendar.WeekEnd().IsEmpty());
    QVERIFY(calendar.ReadOnly());
    QVERIFY(!calendar.UseCurrentDate());
    QCOMPARE(calendar.focusPolicy(), Qt::ClickFocus);
    QVERIFY(!calendar.DefaultDrawing());
}

void TestCalendarLighted::lightDays()
{
    TCalendarLighted calendar;
    QSignalSpy changed(&calendar, &TCalendar::changed);

    calendar.AddLightDay(EncodeDate(2025, 10, 8) + 0.75);
    calendar.AddLightDay(EncodeDate(2025, 10, 8));
    calendar.AddLightDay(0.5); // 1899-12-30 noon: kept, never lit
    calendar.AddLightDay(1.0);
    QCOMPARE(changed.count(), 4);
    QCOMPARE(calendar.LightDays().Count(), 3);
    QVERIFY(calendar.IsLightDay(EncodeDate(2025, 10, 8) + 0.1));
    QVERIFY(!calendar.IsLightDay(EncodeDate(2025, 10, 9)));
    QVERIFY(calendar.LightDays().ContainsDate(0.5));
    QVERIFY(!calendar.IsLightDay(0.5));
    QVERIFY(!calendar.IsLightDay(0.99));
    QVERIFY(calendar.IsLightDay(1.0));

    calendar.ClearLightDays();
    QCOMPARE(calendar.LightDays().Count(), 0);
    QVERIFY(!calendar.IsLightDay(EncodeDate(2025, 10, 8)));
    QCOMPARE(changed.count(), 4);
}

void TestCalendarLighted::cellColours_data()
{
    QTest::addColumn<int>("currentDay"); // of October 2025; the 1st is a Wednesday
    QTest::addColumn<QList<int>>("litDays");
    QTest::addColumn<bool>("defaultDrawing");
    QTest::addColumn<bool>("weekEnd"); // [Sunday, Saturday] or none
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>(
        "day"); // the cell looked at; 0 = header cell of column 2, -1 = empty cell
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");

    const QList<int> window{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const QList<int> none;
    // Weekdays, without weekend colouring.
    QTest::newRow("lit") << 8 << window << true << false << true << 6 << "ColorLight"
                         << "WindowText";
    // White selection text on the default lime would not read: black instead.
    QTest::newRow("lit and current")
        << 8 << window << true << false << true << 8 << "ColorLightSelect"
        << "Black";
    QTest::newRow("not lit") << 8 << window << true << false << true << 20 << "Color"
                             << "WindowText";
    QTest::newRow("current, not lit") << 20 << window << true << false << true << 20 << "Highlight"
                                      << "HighlightText";
    QTest::newRow("header") << 8 << window << true << false << true << 0 << "HeaderColor"
                            << "WindowText";
    QTest::newRow("empty cell") << 8 << window << true << false << true << -1 << "Color"
                                << "";
    // No pre-paint: the current day looks like the others, and a lit current
    // day is still told apart.
    QTest::newRow("no pre-paint, current, not lit")
        << 20 << none << false << false << true << 20 << "Color"
        << "WindowText";
    QTest::newRow("no pre-paint, lit and current")
        << 8 << window << false << false << true << 8 << "ColorLightSelect"
        << "WindowText";
    QTest::newRow("no pre-paint, lit") << 8 << window << false << false << true << 9 << "ColorLight"
                                       << "WindowText";
    QTest::newRow("no pre-paint, header") << 8 << window << false << false << true << 0 << "Color"
                                          << "WindowText";
    // A kept background is what the cell before left: the lit 10th (Friday)
    // before the current, unlit 11th.
    QTest::newRow("no pre-paint, kept background")
        << 11 << QList<int>{10} << false << false << true << 11 << "ColorLight"
        << "WindowText";
    // Weekend days: the 4th and 11th are Saturdays, the 5th a Sunday.
    QTest::newRow("weekend, not lit") << 8 << window << true << true << true << 18 << "ColorSunday"
                                      << "WindowText";
    QTest::newRow("Sunday, not lit") << 8 << window << true << true << true << 19 << "ColorSunday"
                                     << "WindowText";
    QTest::newRow("weekend, lit") << 8 << window << true << true << true << 5 << "ColorLightSunday"
                                  << "WindowText";
    QTest::newRow("weekend, lit and current")
        << 11 << window << true << true << true << 11 << "ColorLightSelect"
        << "Black";
    QTest::newRow("weekend, current, not lit")
        << 18 << window << true << true << true << 18 << "Highlight"
        << "HighlightText";
    QTest::newRow("weekday among weekends")
        << 8 << window << true << true << true << 6 << "ColorLight"
        << "WindowText";
    // Disabled: weekend days keep the pre-paint, weekdays are coloured.
    QTest::newRow("disabled, weekend, lit") << 8 << window << true << true << false << 5 << "Color"
                                            << "WindowText";
    QTest::newRow("disabled, weekend, not lit")
        << 8 << window << true << true << false << 18 << "Color"
        << "WindowText";
    QTest::newRow("disabled, weekend, lit and current")
        << 11 << window << true << true << false << 11 << "Highlight"
        << "HighlightText";
    QTest::newRow("disabled, weekday, lit")
        << 8 << window << true << true << false << 6 << "ColorLight"
        << "WindowText";
}

void TestCalendarLighted::cellColours()
{
    QFETCH(int, currentDay);
    QFETCH(QList<int>, litDays);
    QFETCH(bool, defaultDrawing);
    QFETCH(bool, weekEnd);
    QFETCH(bool, enabled);
    QFETCH(int, day);
    QFETCH(QString, background);
    QFETCH(QString, text);

    Host host;
    TCalendarLighted& calendar = *host.calendar;
    calendar.SetCtl3D(false);
    calendar.resize(197, 106);
    if (!weekEnd)
        calendar.SetWeekEnd({});
    calendar.SetDefaultDrawing(defaultDrawing);
    calendar.setEnabled(enabled);
    for (int lit : litDays)
        calendar.AddLightDay(EncodeDate(2025, 10, lit));
    calendar.SetDisplayDate(EncodeDate(2025, 10, currentDay));

    const QPalette palette = ActivePalette(calendar);
    const QMap<QString, QColor> named{
        {"Color", calendar.Color()},
        {"HeaderColor", calendar.HeaderColor()},
        {"ColorLight", calendar.ColorLight()},
        {"ColorLightSelect", calendar.ColorLightSelect()},
        {"ColorLightSunday", calendar.ColorLightSunday()},
        {"ColorSunday", calendar.ColorSunday()},
        {"Highlight", colors::Highlight(palette)},
        {"WindowText", colors::WindowText(palette)},
        {"HighlightText", colors::HighlightText(palette)},
        {"Black", colors::Black},
    };

    const QPoint cell = day > 0 ? CellOfDay(calendar, day) : day == 0 ? QPoint(2, 0) : QPoint(0, 1);
    const QRect rect = calendar.CellRect(cell.x(), cell.y());
    const QImage image = calendar.grab().toImage();

    // A corner inside the cell, away from the digits.
    QCOMPARE(image.pixelColor(rect.topLeft() + QPoint(1, 1)), Rgb(named.value(background)));
    QCOMPARE(image.pixelColor(rect.bottomRight() - QPoint(1, 1)), Rgb(named.value(background)));

    // The caption is drawn without smoothing, so its pixels carry the text
    // colour itself.
    if (!text.isEmpty()) {
        const QColor wanted = Rgb(named.value(text));
        bool found = false;
        for (int y = rect.top(); y <= rect.bottom() && !found; ++y)
            for (int x = rect.left(); x <= rect.right() && !found; ++x)
                found = image.pixelColor(x, y) == wanted;
        QVERIFY2(found, qPrintable("no caption pixel in " + text));
    }
}

void TestCalendarLighted::litDaysReadableOnADarkPalette()
{
    // A dark desktop: light text on a dark window. The fixed yellow of a lit
    // day would swallow that text, so lit days write in black; the red due
    // day keeps its white selection text, which reads on red.
    Host host;
    TCalendarLighted& calendar = *host.calendar;
    QPalette dark = calendar.palette();
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    calendar.setPalette(dark);
    SetUpPageCalendar(calendar, colors::Yellow, true);
    calendar.SetDefaultDrawing(true);
    for (int day = 2; day <= 14; ++day)
        calendar.AddLightDay(EncodeDate(2025, 10, day));
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    const QImage image = calendar.grab().toImage();

    const auto hasPixel = [&](int day, const QColor& color) {
        const QRect rect =
            calendar.CellRect(CellOfDay(calendar, day).x(), CellOfDay(calendar, day).y());
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    };
    QVERIFY(hasPixel(3, colors::Black));
    QVERIFY(!hasPixel(3, QColor(252, 252, 252)));
    QVERIFY(hasPixel(8, QColor(255, 255, 255)));
    QVERIFY(hasPixel(20, QColor(252, 252, 252))); // an unlit day keeps the palette's text
}

void TestCalendarLighted::pageCalendarsAsAfterFirstComputation()
{
    // The due-date page after a last period of 2025-01-01: October with the
    // 2nd to the 14th lit and the 8th current, November with nothing lit and
    // the 8th current.
    Host october;
    TCalendarLighted& first = *october.calendar;
    SetUpPageCalendar(first, colors::Yellow, true);

    // Before any computation the current day looks like every other day.
    QImage image = first.grab().toImage();
    const auto corner = [&](const TCalendar& calendar, int day) {
        const QPoint cell = CellOfDay(calendar, day);
        return image.pixelColor(calendar.CellRect(cell.x(), cell.y()).topLeft() + QPoint(1, 1));
    };
    QCOMPARE(corner(first, 8), Rgb(first.Color()));

    first.ClearLightDays();
    first.SetDefaultDrawing(true);
    first.SetDisplayDate(EncodeDate(2025, 10, 8));
    for (int day = 2; day <= 14; ++day)
        first.AddLightDay(EncodeDate(2025, 10, day));

    Host november;
    TCalendarLighted& second = *november.calendar;
    SetUpPageCalendar(second, colors::Yellow, false);
    second.ClearLightDays();
    second.SetDefaultDrawing(true);
    second.SetDisplayDate(EncodeDate(2025, 11, 8));

    const QPalette palette = ActivePalette(first);
    image = first.grab().toImage();
    if (const QByteArray dir = qgetenv("MOVIRA_CALENDAR_PNG_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + "/CalendarL1.png");
    QCOMPARE(corner(first, 8), colors::Red);
    for (int day : {2, 7, 9, 14})
        QCOMPARE(corner(first, day), colors::Yellow);
    for (int day : {1, 15, 31})
        QCOMPARE(corner(first, day), Rgb(colors::WindowBackground(palette)));
    // Lit days sit on the window background: the switched-off lines between
    // them keep it, and only the line under the header row is drawn.
    const QRect sixth = first.CellRect(CellOfDay(first, 6).x(), CellOfDay(first, 6).y());
    QCOMPARE(image.pixelColor(sixth.right() + 1, sixth.center().y()),
             Rgb(colors::WindowBackground(palette)));
    QCOMPARE(image.pixelColor(sixth.center().x(), sixth.bottom() + 1),
             Rgb(colors::WindowBackground(palette)));
    const QRect header = first.CellRect(3, 0);
    for (int x = 1; x < 196; ++x)
        QCOMPARE(image.pixelColor(x, header.bottom() + 1), colors::Black);
    QCOMPARE(image.pixelColor(header.right() + 1, header.top() + 1),
             Rgb(colors::WindowBackground(palette)));
    for (QPoint edge : {QPoint(0, 0), QPoint(196, 105)})
        QCOMPARE(image.pixelColor(edge), Rgb(colors::WindowText(palette)));

    image = second.grab().toImage();
    if (const QByteArray dir = qgetenv("MOVIRA_CALENDAR_PNG_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + "/CalendarL2.png");
    QCOMPARE(corner(second, 8), Rgb(colors::Highlight(palette)));
    for (int day : {1, 9, 30})
        QCOMPARE(corner(second, day), Rgb(colors::WindowBackground(palette)));
}

void TestCalendarLighted::pressOnDay_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("lastPixel"); // the cell's bottom right pixel instead of its centre
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("day"); // 0: no datePressed

    // October 2025 from Sunday: the 1st is in column 3 of week row 1.
    QTest::newRow("left on the 20th") << QPoint(1, 4) << false << Qt::LeftButton << 20;
    QTest::newRow("right on the 1st") << QPoint(3, 1) << false << Qt::RightButton << 1;
    QTest::newRow("middle on the 31st") << QPoint(5, 5) << false << Qt::MiddleButton << 31;
    QTest::newRow("last pixel of the 31st") << QPoint(5, 5) << true << Qt::LeftButton << 31;
    QTest::newRow("last pixel of the 1st") << QPoint(3, 1) << true << Qt::LeftButton << 1;
    QTest::newRow("header") << QPoint(4, 0) << false << Qt::LeftButton << 0;
    QTest::newRow("last pixel of a header cell") << QPoint(4, 0) << true << Qt::LeftButton << 0;
    QTest::newRow("empty cell before the 1st") << QPoint(2, 1) << false << Qt::LeftButton << 0;
    QTest::newRow("empty cell after the 31st") << QPoint(6, 5) << false << Qt::LeftButton << 0;
}

void TestCalendarLighted::pressOnDay()
{
    QFETCH(QPoint, cell);
    QFETCH(bool, lastPixel);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, day);

    ClickRecorder host;
    TCalendarLighted& calendar = *host.calendar;
    std::vector<DateClick>& clicks = host.clicks;

    const QRect rect = calendar.CellRect(cell.x(), cell.y());
    QTest::mouseClick(&calendar, button, {}, lastPixel ? rect.bottomRight() : rect.center());

    if (day == 0) {
        QVERIFY(clicks.empty());
    } else {
        QCOMPARE(clicks.size(), std::size_t(1));
        QCOMPARE(clicks[0].date, EncodeDate(2025, 10, day));
        QCOMPARE(clicks[0].button, button);
    }
    // Read only: the current day stays, whatever was pressed.
    QCOMPARE(calendar.DisplayDate(), EncodeDate(2025, 10, 8));
    QCOMPARE(calendar.CurrentCell(), CellOfDay(calendar, 8));
}

void TestCalendarLighted::pressHitsTheDayDrawnUnderIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("ctl3D");

    // Seven cells and six lines fill the page calendars' client area exactly.
    QTest::newRow("page calendar") << QSize(197, 106) << false;
    // Here they leave pixels over at the right, and the outer width divided
    // by seven is one more than the painted pitch.
    QTest::newRow("plain border, 210 wide") << QSize(210, 106) << false;
    QTest::newRow("3D border, 126 wide") << QSize(126, 115) << true;
}

void TestCalendarLighted::pressHitsTheDayDrawnUnderIt()
{
    QFETCH(QSize, size);
    QFETCH(bool, ctl3D);

    ClickRecorder host;
    TCalendarLighted& calendar = *host.calendar;
    std::vector<DateClick>& clicks = host.clicks;
    calendar.SetCtl3D(ctl3D);
    calendar.resize(size);

    // The first and last pixels of every day's cell, its centre and the
    // line after it, which belongs to the cell before.
    for (int row = 1; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const std::optional<TDateTime> date = calendar.CellDate(column, row);
            if (!date)
                continue;
            const QRect rect = calendar.CellRect(column, row);
            std::vector<QPoint> points{rect.topLeft(), rect.center(), rect.bottomRight()};
            if (column < 6)
                points.push_back(rect.bottomRight() + QPoint(calendar.GridLineWidth(), 0));
            for (const QPoint at : points) {
                clicks.clear();
                QTest::mouseClick(&calendar, Qt::LeftButton, {}, at);
                QVERIFY2(clicks.size() == 1,
                         qPrintable(QStringLiteral("no day at %1, %2").arg(at.x()).arg(at.y())));
                QVERIFY2(clicks[0].date == *date,
                         qPrintable(QStringLiteral("%1, %2: day %3, drawn %4")
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(DayNumber(clicks[0].date))
                                        .arg(DayNumber(*date))));
            }
        }
    }
}

void TestCalendarLighted::doubleClick_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("dblClickDay"); // 0: no dateDoubleClicked

    QTest::newRow("read only: the current day, not the pressed one") << true << QPoint(1, 4) << 8;
    QTest::newRow("editable: the pressed day became current") << false << QPoint(1, 4) << 20;
    QTest::newRow("header") << false << QPoint(1, 0) << 0;
    QTest::newRow("empty cell") << false << QPoint(0, 1) << 0;
}

void TestCalendarLighted::doubleClick()
{
    QFETCH(bool, readOnly);
    QFETCH(QPoint, cell);
    QFETCH(int, dblClickDay);

    Host host;
    TCalendarLighted& calendar = *host.calendar;
    SetUpPageCalendar(calendar, colors::Yellow, true);
    calendar.SetReadOnly(readOnly);
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    QSignalSpy doubleClicks(&calendar, &TCalendarLighted::dateDoubleClicked);

    DoubleClick(&calendar, Qt::LeftButton, calendar.CellRect(cell.x(), cell.y()).center());

    if (dblClickDay == 0) {
        QVERIFY(doubleClicks.isEmpty());
        return;
    }
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(doubleClicks[0][0].value<TDateTime>(), EncodeDate(2025, 10, dblClickDay));
}

void TestCalendarLighted::handlerErrorsStayInsideTheCalendar()
{
    std::vector<BoxRecord> boxes;
    SetBoxObserver([&](const BoxRecord& box) { boxes.push_back(box); });

    Host host;
    TCalendarLighted& calendar = *host.calendar;
    SetUpPageCalendar(calendar, colors::Yellow, true);
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    // Connected as the pages connect their handlers.
    QObject::connect(&calendar, &TCalendarLighted::datePressed,
                     Guarded([] { throw EConvertError("clic fallido"); }));
    QObject::connect(&calendar, &TCalendarLighted::dateDoubleClicked,
                     Guarded([] { throw EConvertError("doble clic fallido"); }));

    DoubleClick(&calendar, Qt::LeftButton, calendar.CellRect(1, 4).center());

    SetBoxObserver({});
    QVERIFY(!boxes.empty());
    QStringList texts;
    for (const BoxRecord& box : boxes) {
        QCOMPARE(box.kind, BoxKind::DefaultError);
        texts << box.text;
    }
    QVERIFY2(texts.join('|').contains("clic fallido"), qPrintable(texts.join('|')));
    QVERIFY2(texts.join('|').contains("doble clic fallido"), qPrintable(texts.join('|')));
}

QTEST_MAIN(TestCalendarLighted)
#include "tst_calendarlighted.moc"
