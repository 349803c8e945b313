// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse clicks go through the platform window, as real ones do, so that an
// open drop-down sees the presses that fall outside it.
#define QTEST_QPA_MOUSE_HANDLING

#include "widgets/DateEdit.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/RegionalSettings.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/accessibility/WidgetAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QKeyEvent>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace movira;

namespace {

// The clock stands on Sunday 15 March 2026 in every test but those that
// set a clock far from today.
constexpr int kTodayYear = 2026;
// Sunday matters as much as the date: the grid's weeks start on Sunday, so 15 March 2026 stands in
// the first column.
constexpr int kTodayMonth = 3;
constexpr int kTodayDay = 15;

// Zero is the field's "no date", so it gets a text of its own and a blank field can be compared
// like a dated one. Other values come out padded: 5 March 2025 gives "2025-03-05".
QString Iso(TDateTime d)
{
    if (d == 0)
        return QStringLiteral("0");
    const CivilDate c = DecodeDate(d);
    return QStringLiteral("%1-%2-%3")
        .arg(c.year, 4, 10, QChar(u'0'))
        .arg(c.month, 2, 10, QChar(u'0'))
        .arg(c.day, 2, 10, QChar(u'0'));
}

// The reverse of Iso(), for test rows written as text. "0" is taken out first, because QDate would
// read it as an invalid date with year, month and day all 0.
TDateTime Serial(const QString& iso)
{
    if (iso == u"0")
        return 0;
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return EncodeDate(d.year(), d.month(), d.day());
}

// Starts from the fallback settings each time, so nothing an earlier row changed carries over. A
// field that already exists is brought up to date by a call to its ApplyRegionalSettings(), as the
// tests below do.
void UseDateFormat(const char* format, char separator)
{
    RegionalSettings settings = RegionalSettings::Fallback();
    settings.shortDateFormat = format;
    settings.dateSeparator = separator;
    SetRegionalSettings(settings);
}

// A window with a page control: the field on the first of two pages, a
// second field to move the focus to, and a record of the keys that reach the
// window itself.
class Host : public QWidget {
public:
    // The order of construction counts: Qt takes the Tab order from it, so Tab in the field leads
    // to the second one. The layouts and the page control make every widget here a descendant of
    // the window, which deletes them all.
    Host()
    {
        tabs = new QTabWidget(this);
        auto* first = new QWidget;
        auto* firstLayout = new QVBoxLayout(first);
        field = new TDateEdit(first);
        other = new QLineEdit(first);
        firstLayout->addWidget(field);
        firstLayout->addWidget(other);
        firstLayout->addStretch();
        tabs->addTab(first, QStringLiteral("FPP"));
        tabs->addTab(new QWidget, QStringLiteral("Fertilidad"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tabs);
        resize(320, 260);
    }

    // Borrowed pointers into the window's own widget tree; they last as long as the window.
    QTabWidget* tabs = nullptr;
    TDateEdit* field = nullptr;
    QLineEdit* other = nullptr;
    // Holds just the keys that the focused child ignored and Qt passed up the parent chain; a key
    // the field consumes never gets here.
    QList<int> keysReached;

protected:
    // The base class is not called, so a key that arrives is recorded and goes no further.
    void keyPressEvent(QKeyEvent* event) override { keysReached << event->key(); }
};

} // namespace

// Qt Test runs init() and cleanup() around every data row, not just every test function. Each row
// therefore has its own window, clock and empty records, and no row depends on the one before.
class DateEditTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first field exists. Qt keeps the first accessible interface it makes
    // for a widget, so the program's own ones have to be installed before any grid is asked for
    // one.
    void initTestCase() { InstallWidgetAccessibility(); }
    void init();
    void cleanup();

    void typedDigits_data();
    void typedDigits();
    void typingStartsAtTheFirstDigit();
    void leavingTheFieldKeepsItsText();
    void stepKeys_data();
    void stepKeys();
    void setDateWritesTheLayout_data();
    void setDateWritesTheLayout();

    void enterWithCalendarClosed();
    void enterWithCalendarOpen_data();
    void enterWithCalendarOpen();
    void calendarStartsAtTheDateOrToday_data();
    void calendarStartsAtTheDateOrToday();
    void clickOnADayAccepts();
    void buttonOpensAndAccepts();
    void closingWithoutAccepting_data();
    void closingWithoutAccepting();
    void acceptHandlerDecides_data();
    void acceptHandlerDecides();
    void keyDownHandlerCanSwallow();

    void keysLeftToTheWindow_data();
    void keysLeftToTheWindow();
    void escapeReachesTheCancelShortcutOnlyWhenClosed();

    void applyRegionalSettings_data();
    void applyRegionalSettings();

    void rendersGlyphAndToday();
    void dropDownGridReadsAsAListOfThePickedDay();
    void headingRowFromTheDateLocale_data();
    void headingRowFromTheDateLocale();

private:
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QTableView* CalendarView() const;
    QModelIndex CellOfDay(int day) const;
    void Record();

    // Nothing hands the clock to the field: constructing a FixedClock is what puts it in force.
    // Tests that need another year put a local one on top of this.
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<Host> m_host;
    // Points into m_host and is set again by each init().
    TDateEdit* m_field = nullptr;
    // One line per dateEntered or acceptance, in the order they came, so a comparison checks the
    // sequence as well as the values.
    QStringList m_log;
    QList<BoxRecord> m_boxes;
};

// The clock and the date format come before the window, because the field is built inside Host's
// constructor and takes its layout from the settings of that moment.
void DateEditTest::init()
{
    m_clock = std::make_unique<FixedClock>(kTodayYear, kTodayMonth, kTodayDay);
    UseDateFormat("dd/MM/yyyy", '/');
    m_boxes.clear();
    // Message boxes are collected here, so a test can count them and read their text.
    SetBoxObserver([this](const BoxRecord& box) { m_boxes << box; });
    m_host = std::make_unique<Host>();
    m_field = m_host->field;
    m_log.clear();
    Record();
    m_host->show();
    m_host->activateWindow();
    // A widget has the focus only while its window is active, and the platform activates windows
    // in its own time. Hence the two waits; if either fails, Qt Test skips the body of the test.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    m_field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_field->hasFocus());
}

// The window goes first, while the clock and the box observer are still in place for whatever the
// field does as it closes. The observer is then emptied because its lambda holds this object.
void DateEditTest::cleanup()
{
    m_host.reset();
    SetBoxObserver({});
    m_clock.reset();
}

// The keys go where the platform sends them: to the open drop-down when
// there is one, else to the field.
void DateEditTest::Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::activePopupWidget();
    // The target is looked up anew for each key, so one test can open the drop-down with one call
    // and steer it with the next.
    QTest::keyClick(target ? target : static_cast<QWidget*>(m_field), static_cast<Qt::Key>(key),
                    modifiers);
}

// Null until the field has a calendar. The grid is found by its type, as QCalendarWidget gives no
// access to its inner view.
QTableView* DateEditTest::CalendarView() const
{
    QCalendarWidget* calendar = m_field->PopupCalendar();
    return calendar ? calendar->findChild<QTableView*>() : nullptr;
}

// Day numbers of the month shown; the grid's other days are at most 6
// before the 1st and 14 after the last, so 15 ... 28 are unique.
QModelIndex DateEditTest::CellOfDay(int day) const
{
    // Row 0 holds the weekday headings, so the search starts at row 1. It runs from the top left
    // and returns the first match, which is why only days 15 to 28 are sure to belong to the month
    // shown. An invalid index means the day was not found.
    QTableView* view = CalendarView();
    if (!view)
        return {};
    QAbstractItemModel* model = view->model();
    for (int row = 1; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index, Qt::DisplayRole).toInt() == day)
                return index;
        }
    return {};
}

void DateEditTest::Record()
{
    // The text is read inside the handler, not afterwards, so each line shows what the field
    // displayed at the moment of the signal.
    connect(m_field, &TDateEdit::dateEntered, this, [this](TDateTime date) {
        // The date sent is the one the text holds when Enter comes.
        m_log << QStringLiteral("enter %1 text %2").arg(Iso(date), m_field->displayText());
    });
    // Both arguments are left as they came, which lets the acceptance go on with the picked day. A
    // handler can change either; acceptHandlerDecides() tries that.
    m_field->SetOnAcceptDate([this](TDateTime& date, bool&) {
        m_log << QStringLiteral("accept %1 text %2").arg(Iso(date), m_field->displayText());
    });
}

// The 2026 rows follow the same window rule as the far ones. It opens 60 years before the clock's
// year, giving 1966 ... 2065: 24 is 2024, a blank year counts as 99 and is 1999, and 66 is 1966
// rather than 2066.
void DateEditTest::typedDigits_data()
{
    QTest::addColumn<int>("clockYear"); // the clock on 15 March of that year
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("date");

    struct Row {
        const char* name;
        int clockYear;
        const char* format;
        const char* typed;
        // Spaces stand for places not yet filled, so the expected text is as long as the mask even
        // when little was typed.
        const char* shown;
        const char* date;
    };
    // clang-format off
    const Row rows[] = {
        {"day month year",                 kTodayYear, "dd/MM/yyyy", "05032025",    "05/03/2025", "2025-03-05"},
        {"letters refused",                kTodayYear, "dd/MM/yyyy", "0a5x03b2025", "05/03/2025", "2025-03-05"},
        {"signs refused",                  kTodayYear, "dd/MM/yyyy", "05-03.2025",  "05/03/2025", "2025-03-05"},
        {"blank year",                     kTodayYear, "dd/MM/yyyy", "0503",        "05/03/    ", "1999-03-05"},
        {"impossible day",                 kTodayYear, "dd/MM/yyyy", "31022025",    "31/02/2025", "0"},
        {"only letters",                   kTodayYear, "dd/MM/yyyy", "abc",         "  /  /    ", "0"},
        {"month day two-digit year",       kTodayYear, "M/d/yy",     "122524",      "12/25/24",   "2024-12-25"},
        {"two-digit year past the window", kTodayYear, "M/d/yy",     "010166",      "01/01/66",   "1966-01-01"},
        {"year month day",                 kTodayYear, "yyyy-MM-dd", "20250305",    "2025-03-05", "2025-03-05"},
        // Far from today the window of two-digit years moves with the clock:
        // 2010 ... 2109 in 2070, 2110 ... 2209 in 2170; a blank year is 99.
        {"2070: blank year",               2070, "dd/MM/yyyy", "0503",   "05/03/    ", "2099-03-05"},
        {"2070: two digits of four",       2070, "dd/MM/yyyy", "050366", "05/03/66  ", "2066-03-05"},
        {"2070: 66, a past year in 2026",  2070, "M/d/yy",     "010166", "01/01/66",   "2066-01-01"},
        {"2070: window's top",             2070, "M/d/yy",     "010109", "01/01/09",   "2109-01-01"},
        {"2070: window's foot",            2070, "M/d/yy",     "010110", "01/01/10",   "2010-01-01"},
        {"2170: blank year",               2170, "dd/MM/yyyy", "0503",   "05/03/    ", "2199-03-05"},
        {"2170: window's top",             2170, "M/d/yy",     "010109", "01/01/09",   "2209-01-01"},
        {"2170: window's foot",            2170, "M/d/yy",     "010110", "01/01/10",   "2110-01-01"},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The values must follow the order of the addColumn() calls. Qt Test turns each const
        // char* into a QString, which is what those columns hold.
        QTest::newRow(row.name) << row.clockYear << row.format << row.typed << row.shown
                                << row.date;
    }
}

void DateEditTest::typedDigits()
{
    QFETCH(int, clockYear);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, date);

    // Takes over from the clock of init() until the function returns, so it also covers the Date()
    // call below.
    const FixedClock clock(clockYear, kTodayMonth, kTodayDay);
    // The separator has to agree with the format: the one row with dashes needs '-', the others
    // '/'.
    UseDateFormat(format.toLatin1().constData(), format.contains(u'-') ? '-' : '/');
    m_field->ApplyRegionalSettings();
    // Typing fills the mask from the cursor on, so it is put on the first place.
    QTest::keyClick(m_field, Qt::Key_Home);
    QTest::keyClicks(m_field, typed);

    QCOMPARE(m_field->displayText(), shown);
    QCOMPARE(Iso(m_field->Date()), date);
    // Typing a full date announces nothing: neither dateEntered nor the acceptance hook runs
    // before Enter or a pick.
    QVERIFY(m_log.isEmpty());
}

void DateEditTest::typingStartsAtTheFirstDigit()
{
    // The field got the focus without Tab (as at start-up) and is blank:
    // digits typed at once must land, not fall off the end of the mask.
    m_host->other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_host->other->hasFocus());
    // Puts the cursor behind the last of the mask's ten places, where a digit would find no room.
    // Home is not pressed afterwards, so the field itself has to bring the cursor back.
    m_field->setCursorPosition(m_field->displayText().size());
    m_field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_field->hasFocus());
    QTest::keyClicks(m_field, QStringLiteral("05032025"));
    QCOMPARE(m_field->displayText(), QStringLiteral("05/03/2025"));
}

// An impossible date is neither corrected nor complained about when the focus leaves: the text
// stays, Date() gives 0 and no box appears.
void DateEditTest::leavingTheFieldKeepsItsText()
{
    QTest::keyClick(m_field, Qt::Key_Home);
    // 31 February is no date in any year, so the blank year cannot rescue it.
    QTest::keyClicks(m_field, QStringLiteral("3102"));
    QCOMPARE(m_field->displayText(), QStringLiteral("31/02/    "));

    QTest::keyClick(m_field, Qt::Key_Tab);
    QTRY_VERIFY(m_host->other->hasFocus());
    QCOMPARE(m_field->displayText(), QStringLiteral("31/02/    "));
    QCOMPARE(m_field->Date(), 0.0);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(m_log.isEmpty());
}

// Plus and minus step by a day only from the keypad, and T alone or with Shift jumps to today. The
// last two rows are the near misses that must leave the date as it was.
void DateEditTest::stepKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");

    // Qt gives both plus keys the same key code; this modifier is all that tells the keypad's from
    // the main one.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    QTest::newRow("plus") << "2025-03-05" << int(Qt::Key_Plus) << keypad << "2025-03-06";
    QTest::newRow("minus") << "2025-03-05" << int(Qt::Key_Minus) << keypad << "2025-03-04";
    QTest::newRow("plus over the year")
        << "2025-12-31" << int(Qt::Key_Plus) << keypad << "2026-01-01";
    QTest::newRow("minus into February")
        << "2024-03-01" << int(Qt::Key_Minus) << keypad << "2024-02-29";
    // With no date to step from, today is the base: 15 March 2026 and one day more is the 16th,
    // not the 15th itself.
    QTest::newRow("plus on blank counts from today")
        << "0" << int(Qt::Key_Plus) << keypad << "2026-03-16";
    QTest::newRow("minus on blank counts from today")
        << "0" << int(Qt::Key_Minus) << keypad << "2026-03-14";
    QTest::newRow("t") << "2025-03-05" << int(Qt::Key_T) << Qt::KeyboardModifiers() << "2026-03-15";
    QTest::newRow("T") << "0" << int(Qt::Key_T) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                       << "2026-03-15";
    QTest::newRow("plus of the main keys")
        << "2025-03-05" << int(Qt::Key_Plus) << Qt::KeyboardModifiers() << "2025-03-05";
    QTest::newRow("ctrl+t") << "2025-03-05" << int(Qt::Key_T)
                            << Qt::KeyboardModifiers(Qt::ControlModifier) << "2025-03-05";
}

void DateEditTest::stepKeys()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);

    // The check of the log at the end covers this call too: setting a date from code is as silent
    // as stepping it.
    m_field->SetDate(Serial(start));
    QTest::keyClick(m_field, static_cast<Qt::Key>(key), modifiers);

    QCOMPARE(Iso(m_field->Date()), expected);
    QVERIFY(m_log.isEmpty()); // no accept-date hook
}

void DateEditTest::setDateWritesTheLayout_data()
{
    QTest::addColumn<QString>("date");
    // A TDateTime carries the time as a fraction of a day, so 0.6 is 14:24.
    QTest::addColumn<double>("timeOfDay");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date") << "2025-03-05" << 0.0 << "05/03/2025";
    QTest::newRow("time of day dropped") << "2025-03-05" << 0.6 << "05/03/2025";
    QTest::newRow("zero blanks") << "0" << 0.0 << "  /  /    ";
    // A year below 1000 is padded to the mask's four places. Left as "202" it would leave one
    // place blank.
    QTest::newRow("year 202") << "0202-03-05" << 0.0 << "05/03/0202";
}

void DateEditTest::setDateWritesTheLayout()
{
    QFETCH(QString, date);
    QFETCH(double, timeOfDay);
    QFETCH(QString, shown);

    // Another date goes in first, so a SetDate() that did nothing would leave 01/01/2020 and fail,
    // and the zero row has something to blank.
    m_field->SetDate(Serial(QStringLiteral("2020-01-01")));
    m_field->SetDate(Serial(date) + timeOfDay);
    QCOMPARE(m_field->displayText(), shown);
    QCOMPARE(Iso(m_field->Date()), date);
}

void DateEditTest::enterWithCalendarClosed()
{
    m_field->SetDate(Serial(QStringLiteral("2025-03-05")));
    // Both Enter keys are tried, as Qt gives them different codes: Key_Return for the main one and
    // Key_Enter for the keypad's.
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter, Qt::KeypadModifier);

    // Enter is dateEntered alone: the field calls no accept-date hook of its
    // own.
    QCOMPARE(m_log,
             QStringList({"enter 2025-03-05 text 05/03/2025", "enter 2025-03-05 text 05/03/2025"}));
    QVERIFY(!m_field->IsPopupOpen());
}

void DateEditTest::enterWithCalendarOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void DateEditTest::enterWithCalendarOpen()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    m_field->SetDate(Serial(QStringLiteral("2025-03-05")));
    // Alt+Down goes to the field, as no popup is active yet. From the next line on Press() finds
    // the drop-down and sends the keys there.
    Press(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(m_field->IsPopupOpen());
    Press(Qt::Key_Right);    // 6 March
    Press(Qt::Key_PageDown); // 6 April
    // Moving about changes only the calendar's selection. The log below shows the text still at
    // 05/03/2025 when the day is accepted.
    QCOMPARE(m_field->PopupCalendar()->selectedDate(), QDate(2025, 4, 6));

    Press(key, modifiers);

    // dateEntered first with the old date, then the acceptance with the
    // picked day, before the text changes; then the text.
    QCOMPARE(
        m_log,
        QStringList({"enter 2025-03-05 text 05/03/2025", "accept 2025-04-06 text 05/03/2025"}));
    QVERIFY(!m_field->IsPopupOpen());
    QCOMPARE(m_field->displayText(), QStringLiteral("06/04/2025"));
    QVERIFY(m_field->hasFocus());
}

// The calendar opens on the field's date if the text makes one, else on today. "3102" makes none
// and falls back to today; "0503" does, since a blank year counts as 99: 1999 in 2026 and 2099 in
// 2070.
void DateEditTest::calendarStartsAtTheDateOrToday_data()
{
    QTest::addColumn<int>("clockYear"); // the clock on 15 March of that year
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("start");
    QTest::newRow("date") << kTodayYear << "05032025" << QDate(2025, 3, 5);
    QTest::newRow("blank") << kTodayYear << "" << QDate(kTodayYear, kTodayMonth, kTodayDay);
    QTest::newRow("no date") << kTodayYear << "3102" << QDate(kTodayYear, kTodayMonth, kTodayDay);
    QTest::newRow("blank year") << kTodayYear << "0503" << QDate(1999, 3, 5);
    QTest::newRow("2070: blank") << 2070 << "" << QDate(2070, kTodayMonth, kTodayDay);
    QTest::newRow("2070: blank year") << 2070 << "0503" << QDate(2099, 3, 5);
}

void DateEditTest::calendarStartsAtTheDateOrToday()
{
    QFETCH(int, clockYear);
    QFETCH(QString, text);
    QFETCH(QDate, start);

    // The field was built under the clock of init() and no settings are applied again here, so the
    // 2070 rows pass only if it asks for today's date when it needs it.
    const FixedClock clock(clockYear, kTodayMonth, kTodayDay);

    QTest::keyClick(m_field, Qt::Key_Home);
    // An empty text types nothing and leaves the field blank as built.
    QTest::keyClicks(m_field, text);
    m_field->OpenPopup();

    QVERIFY(m_field->IsPopupOpen());
    QCalendarWidget* calendar = m_field->PopupCalendar();
    QCOMPARE(calendar->selectedDate(), start);
    // The selected day and the page on view are separate things in QCalendarWidget, so both are
    // checked.
    QCOMPARE(calendar->yearShown(), start.year());
    QCOMPARE(calendar->monthShown(), start.month());
    // The field keeps the keyboard focus while the calendar is open.
    QCOMPARE(QApplication::focusWidget(), m_field);
}

void DateEditTest::clickOnADayAccepts()
{
    m_field->SetDate(Serial(QStringLiteral("2025-03-05")));
    m_field->OpenPopup();
    QTableView* view = CalendarView();
    QVERIFY(view);
    // The clicks travel through the platform window, which has to be on screen before it can
    // receive them.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));

    // Weeks start on Sunday: Thursday 20 March stands in the fifth column.
    const QModelIndex cell = CellOfDay(20);
    QVERIFY(cell.isValid());
    QCOMPARE(cell.column(), 4);
    // visualRect() answers in the viewport's coordinates, so the clicks below go to the viewport
    // and not to the view.
    const QPoint centre = view->visualRect(cell).center();

    // The right button on the very same cell must neither accept the day nor close the drop-down.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre);
    QVERIFY(m_field->IsPopupOpen());
    QVERIFY(m_log.isEmpty());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!m_field->IsPopupOpen());
    // A click brings the acceptance alone, with no dateEntered before it as Enter has.
    QCOMPARE(m_log, QStringList({"accept 2025-03-20 text 05/03/2025"}));
    QCOMPARE(m_field->displayText(), QStringLiteral("20/03/2025"));
    QCOMPARE(QApplication::focusWidget(), m_field);
}

void DateEditTest::buttonOpensAndAccepts()
{
    // The focus is moved away first; otherwise the check that the button hands it to the field
    // would pass without the button doing anything.
    m_host->other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_host->other->hasFocus());
    QWidget* button = m_field->PopupButton();
    QVERIFY(button->isVisible());
    // geometry() is relative to the button's parent, so this holds the button to the inside of the
    // field.
    QVERIFY(m_field->rect().contains(button->geometry()));

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(m_field->IsPopupOpen());
    QCOMPARE(QApplication::focusWidget(), m_field); // the button gives the field the focus
    QCOMPARE(m_field->PopupCalendar()->selectedDate(), QDate(kTodayYear, kTodayMonth, kTodayDay));

    // Two steps from today, the 15th, pick 17 March, so the acceptance below cannot be mistaken
    // for one of the day the calendar opened on.
    Press(Qt::Key_Plus, Qt::KeypadModifier);
    Press(Qt::Key_Plus, Qt::KeypadModifier);
    // The press on the button reaches the open drop-down first.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

    QCOMPARE(m_log, QStringList({"accept 2026-03-17 text   /  /    "}));
    QCOMPARE(m_field->displayText(), QStringLiteral("17/03/2026"));
    // A call queued now runs after whatever the click queued: the drop-down
    // would have opened again by then.
    bool queuedRan = false;
    // Without this wait the test could end before a queued reopening had its turn, and the last
    // check would prove nothing.
    const auto markRan = [&queuedRan] { queuedRan = true; };
    QMetaObject::invokeMethod(m_field, markRan, Qt::QueuedConnection);
    QVERIFY(QTest::qWaitFor([&queuedRan] { return queuedRan; }, 5000));
    QVERIFY(!m_field->IsPopupOpen()); // and it stays closed
}

void DateEditTest::closingWithoutAccepting_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("alt+up") << "alt+up";
    QTest::newRow("click elsewhere") << "click";
    QTest::newRow("focus moves") << "focus";
    QTest::newRow("tab") << "tab";
}

void DateEditTest::closingWithoutAccepting()
{
    QFETCH(QString, how);

    m_field->SetDate(Serial(QStringLiteral("2025-03-05")));
    m_field->OpenPopup();
    // Down moves a whole week, from the 5th to the 12th. The selection now differs from the text,
    // so an acceptance by mistake would show.
    Press(Qt::Key_Down); // 12 March picked, not accepted
    QCOMPARE(m_field->PopupCalendar()->selectedDate(), QDate(2025, 3, 12));

    if (how == u"escape") {
        Press(Qt::Key_Escape);
    } else if (how == u"alt+up") {
        Press(Qt::Key_Up, Qt::AltModifier);
    } else if (how == u"click") {
        // On the current tab, outside the drop-down; a tab bar takes no focus
        // on a click, so the drop-down has to close by itself.
        QTabBar* bar = m_host->tabs->tabBar();
        const QPoint onTab = bar->tabRect(0).center();
        // Both sides are in screen coordinates. If the drop-down covered the tab, the click would
        // land inside it and the row would not test a click elsewhere.
        QVERIFY(!QApplication::activePopupWidget()->geometry().contains(bar->mapToGlobal(onTab)));
        QTest::mouseClick(bar, Qt::LeftButton, {}, onTab);
    } else if (how == u"focus") {
        // Moves the focus from code, with no key or click that the drop-down could react to.
        m_host->other->setFocus(Qt::OtherFocusReason);
    } else {
        Press(Qt::Key_Tab);
    }

    QVERIFY(!m_field->IsPopupOpen());
    QVERIFY(m_log.isEmpty());
    QCOMPARE(m_field->displayText(), QStringLiteral("05/03/2025"));
    // Tab has to do both things with one press: close the drop-down and still move on to the next
    // field.
    if (how == u"tab")
        QTRY_VERIFY(m_host->other->hasFocus());
}

// Each handler sees 6 March, the day after the field's date. What is shown tells whose word
// counted: the pick, the old text, or the handler's own date.
void DateEditTest::acceptHandlerDecides_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("boxes");

    QTest::newRow("leaves action true") << "keep"
                                        << "06/03/2025" << 0;
    QTest::newRow("clears action") << "refuse"
                                   << "05/03/2025" << 0;
    QTest::newRow("changes the date") << "change"
                                      << "25/12/2025" << 0;
    QTest::newRow("changes it to zero") << "zero"
                                        << "  /  /    " << 0;
    QTest::newRow("raises") << "raise"
                            << "05/03/2025" << 1;
}

void DateEditTest::acceptHandlerDecides()
{
    QFETCH(QString, handler);
    QFETCH(QString, shown);
    QFETCH(int, boxes);

    // The handler works through its two references: action says whether to go on, and date is what
    // the field then takes. Zero is a valid answer and blanks the field.
    m_field->SetOnAcceptDate([&](TDateTime& date, bool& action) {
        if (handler == u"refuse")
            action = false;
        else if (handler == u"change")
            date = Serial(QStringLiteral("2025-12-25"));
        else if (handler == u"zero")
            date = 0;
        else if (handler == u"raise") {
            // The date is changed before the throw on purpose: the field must drop the change
            // along with the acceptance and stay at 05/03/2025.
            date = Serial(QStringLiteral("2025-12-25"));
            throw EConvertError("'x' no es un valor de punto flotante válido");
        }
    });
    m_field->SetDate(Serial(QStringLiteral("2025-03-05")));
    m_field->OpenPopup();
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);

    QVERIFY(!m_field->IsPopupOpen());
    QCOMPARE(m_field->displayText(), shown);
    QCOMPARE(m_boxes.size(), boxes);
    // The box text ends in a full stop that the thrown message lacks, so it is added on the way to
    // the box.
    if (boxes) {
        QCOMPARE(m_boxes.front().kind, BoxKind::DefaultError);
        QCOMPARE(m_boxes.front().text,
                 QStringLiteral("'x' no es un valor de punto flotante válido."));
    }
}

void DateEditTest::keyDownHandlerCanSwallow()
{
    // Swallows 5, turns 1 into 2 and swallows Enter while the calendar is open.
    m_field->SetOnKeyDown([this](int& key, Qt::KeyboardModifiers) {
        // The key comes by reference: 0 swallows it, and another code takes its place. This runs
        // before the field or the calendar acts on the key.
        if (key == Qt::Key_5 || ((key == Qt::Key_Return) && m_field->Date() != 0))
            key = 0;
        else if (key == Qt::Key_1)
            key = Qt::Key_2;
    });
    QTest::keyClick(m_field, Qt::Key_Home);
    // Key by key: 1 becomes 2, 0 stays, 5 is swallowed and 032024 passes, so the mask receives
    // 20032024.
    QTest::keyClicks(m_field, QStringLiteral("105032024"));
    QCOMPARE(m_field->displayText(), QStringLiteral("20/03/2024"));

    m_field->OpenPopup();
    // Selects 21 March, so the unchanged text further down shows that the swallowed Enter accepted
    // nothing. It also shows that the handler sees the keys typed into the drop-down.
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    QVERIFY(m_log.isEmpty()); // no dateEntered and no acceptance
    QCOMPARE(m_field->displayText(), QStringLiteral("20/03/2024"));

    // A key-down handler that raises ends the key there.
    m_field->SetOnKeyDown([](int&, Qt::KeyboardModifiers) { throw std::runtime_error("teclado"); });
    // The exception is not one of the program's own types, yet it too ends in a box, one for each
    // key.
    QTest::keyClick(m_field, Qt::Key_Home);
    QTest::keyClick(m_field, Qt::Key_9);
    QCOMPARE(m_field->displayText(), QStringLiteral("20/03/2024"));
    QCOMPARE(m_boxes.size(), 2); // Home and 9
}

void DateEditTest::keysLeftToTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("popupOpen");
    // The index of the page in front after the key; each row starts on page 0.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("windowGetsKey");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false << 0 << true;
    QTest::newRow("escape, calendar open")
        << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true << 0 << false;
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << ctrl << false << 1 << false;
    // There are two pages, so going back from page 0 wraps round to page 1, the same place as
    // going forward.
    QTest::newRow("ctrl+shift+tab")
        << int(Qt::Key_Backtab) << (ctrl | Qt::ShiftModifier) << false << 1 << false;
    // One press does two things here: it closes the drop-down and turns the page.
    QTest::newRow("ctrl+tab, calendar open") << int(Qt::Key_Tab) << ctrl << true << 1 << false;
    QTest::newRow("digit") << int(Qt::Key_7) << Qt::KeyboardModifiers() << false << 0 << false;
}

void DateEditTest::keysLeftToTheWindow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, popupOpen);
    QFETCH(int, page);
    QFETCH(bool, windowGetsKey);

    if (popupOpen)
        m_field->OpenPopup();
    QCOMPARE(m_field->IsPopupOpen(), popupOpen);
    Press(key, modifiers);

    // Holds for every row, so each key sent to an open drop-down here must also close it.
    QVERIFY(!m_field->IsPopupOpen());
    QCOMPARE(m_host->tabs->currentIndex(), page);
    QCOMPARE(m_host->keysReached.contains(key), windowGetsKey);
}

void DateEditTest::escapeReachesTheCancelShortcutOnlyWhenClosed()
{
    // The main window's cancel button listens to Escape through a shortcut.
    QShortcut cancel(QKeySequence(Qt::Key_Escape), m_host.get());
    // The shortcut above lives on the stack although the window is its parent. It goes when this
    // function returns, before cleanup() deletes the window, so it is not deleted twice, and its
    // connection to this counter ends with it.
    int clicks = 0;
    connect(&cancel, &QShortcut::activated, this, [&] { ++clicks; });

    m_field->OpenPopup();
    Press(Qt::Key_Escape);
    QVERIFY(!m_field->IsPopupOpen());
    QCOMPARE(clicks, 0);

    // The same key again, but with no popup active Press() now sends it to the field, and the
    // shortcut gets its turn.
    Press(Qt::Key_Escape);
    QCOMPARE(clicks, 1);
}

void DateEditTest::applyRegionalSettings_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dayMonthYear");
    QTest::addColumn<QString>("monthDayYear");

    QTest::newRow("date") << "2025-03-05"
                          << "05/03/2025"
                          << "03/05/25";
    QTest::newRow("blank") << "0"
                           << "  /  /    "
                           << "  /  /  ";
}

// The layout goes from day-month-year to month-day-year and back, and the date must survive both
// ways. Rereading the old text in the new order would turn 05/03 into 3 May. The two-digit 25
// comes back as 2025 because it falls inside 1966 ... 2065.
void DateEditTest::applyRegionalSettings()
{
    QFETCH(QString, date);
    QFETCH(QString, dayMonthYear);
    QFETCH(QString, monthDayYear);

    m_field->SetDate(Serial(date));
    QCOMPARE(m_field->displayText(), dayMonthYear);

    UseDateFormat("M/d/yy", '/');
    m_field->ApplyRegionalSettings();
    QCOMPARE(m_field->displayText(), monthDayYear);
    QCOMPARE(Iso(m_field->Date()), date);

    UseDateFormat("dd/MM/yyyy", '/');
    m_field->ApplyRegionalSettings();
    QCOMPARE(m_field->displayText(), dayMonthYear);
    QCOMPARE(Iso(m_field->Date()), date);
}

namespace {

// Each channel is compared on its own, so a tolerance of 10 around a red of 196 takes 186 to 206.
// The slack lets in edges that smoothing has blended a little.
int PixelsNear(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace

void DateEditTest::rendersGlyphAndToday()
{
    const QColor glyphRed(196, 43, 28);
    // A fixed size keeps the pixel counts from depending on the layout.
    m_field->resize(121, 21);
    m_field->SetDate(Serial(QStringLiteral("2026-03-05")));

    const QImage fieldImage = m_field->grab().toImage();
    const QImage buttonImage = m_field->PopupButton()->grab().toImage();
    QVERIFY(PixelsNear(buttonImage, glyphRed, 10) >= 13); // the glyph's top band

    m_field->OpenPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    // Seven columns, each wide enough for three digits, so that two-digit days do not touch.
    QVERIFY(popup->width() >= 7 * m_field->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    const QImage popupImage = popup->grab().toImage();
    // Today (15 March) is on the month shown and framed.
    QVERIFY(PixelsNear(popupImage, glyphRed, 40) >= 20);

    // Leaves pictures for a person to look at, only when the variable names a directory. The
    // result of saving is not checked, so a bad path does not fail the test.
    const QByteArray directory = qgetenv("MOVIRA_PNG_DIR");
    if (!directory.isEmpty()) {
        fieldImage.save(QString::fromLocal8Bit(directory) + QStringLiteral("/dateedit_field.png"));
        popupImage.save(QString::fromLocal8Bit(directory) + QStringLiteral("/dateedit_popup.png"));
    }

    // A month without today shows no frame.
    Press(Qt::Key_PageUp);
    // The grid shows at most 14 days after the month's last, so February's page cannot reach 15
    // March. A count of 0 also means that nothing else in the drop-down is drawn in a red like
    // this one.
    QCOMPARE(m_field->PopupCalendar()->monthShown(), 2);
    QCOMPARE(PixelsNear(popup->grab().toImage(), glyphRed, 40), 0);
}

void DateEditTest::dropDownGridReadsAsAListOfThePickedDay()
{
    // The first drop-down of a new field: its month grid is built with it,
    // and the first interface Qt makes for the grid must be the list.
    m_field->SetDate(Serial(QStringLiteral("2025-03-05")));
    m_field->OpenPopup();
    QTableView* view = CalendarView();
    QVERIFY(view);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Marzo de 2025"));

    QAccessibleInterface* picked = list->focusChild();
    QVERIFY(picked);
    QCOMPARE(picked->role(), QAccessible::ListItem);
    QCOMPARE(picked->text(QAccessible::Name), QStringLiteral("Miércoles 5 de Marzo de 2025"));
    QVERIFY(picked->state().focused);
    // The very same interface object must come back, not just an equal one: assistive programs
    // walk up and down this tree.
    QCOMPARE(picked->parent(), list);
    // The list counts the month's days from 0, so the 5th is child 4. Counting grid cells would
    // give more, as that page begins with days of February.
    QCOMPARE(list->indexOfChild(picked), 4);

    // The list is asked again for its focused child after the key, so it has to follow the
    // calendar's selection rather than keep the first answer.
    Press(Qt::Key_Right);
    QCOMPARE(list->focusChild()->text(QAccessible::Name),
             QStringLiteral("Jueves 6 de Marzo de 2025"));
    m_field->ClosePopup();
}

void DateEditTest::headingRowFromTheDateLocale_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcTime");
    QTest::addColumn<QString>("sunday");

    // Dates in another language than the rest of the desktop: the heading
    // row follows the dates, as the caption and the spoken day do. (Windows
    // names no locale in the environment: tst_windows changes its own.)
#ifdef Q_OS_WIN
    QSKIP("the locale of dates comes from Windows' regional settings, not the environment");
#endif
    // An empty array stands for a variable that is not set at all.
    QTest::newRow("LC_TIME Catalan") << QByteArray() << QByteArray("ca_ES.UTF-8") << "dg.";
    QTest::newRow("LC_TIME Basque") << QByteArray() << QByteArray("eu_ES.UTF-8") << "ig.";
    QTest::newRow("LC_ALL beats LC_TIME")
        << QByteArray("gl_ES.UTF-8") << QByteArray("ca_ES.UTF-8") << "dom.";
    // No names of its own in Qt: the Spanish heading row.
    QTest::newRow("LC_TIME Aragonese") << QByteArray() << QByteArray("an_ES.UTF-8") << "dom";
}

// The variables must be in place before the drop-down opens, since a new field builds its calendar
// then, headings included.
void DateEditTest::headingRowFromTheDateLocale()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcTime);
    QFETCH(QString, sunday);

    // The desktop's language (LANG, and the program's default locale) stays
    // Mexican Spanish.
    struct Environment {
        QByteArray name;
        QByteArray before;
        // Tells a variable that was unset from one that was set but empty; qgetenv() returns an
        // empty array for both.
        bool wasSet;
        // The old value is read in the initialisers, before the body overwrites it.
        Environment(const char* variable, const QByteArray& value)
            : name(variable),
              before(qgetenv(variable)),
              wasSet(qEnvironmentVariableIsSet(variable))
        {
            value.isEmpty() ? qunsetenv(variable) : qputenv(variable, value);
        }
        // Puts the variable back even when a check below returns early, so later rows and tests
        // see the environment they started with.
        ~Environment() { wasSet ? qputenv(name, before) : qunsetenv(name); }
    };
    const Environment all("LC_ALL", lcAll);
    const Environment time("LC_TIME", lcTime);
    const Environment lang("LANG", "es_MX.UTF-8");

    m_field->OpenPopup();
    QTableView* view = CalendarView();
    QVERIFY(view);
    // The model's row 0 holds the headings; weeks start on Sunday.
    QCOMPARE(view->model()->index(0, 0).data().toString(), sunday);
    m_field->ClosePopup();
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DateEditTest)
#include "tst_dateedit.moc"
