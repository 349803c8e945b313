// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells a screen reader while it is used: the events Qt
// hands to the accessibility bridge, in their order, with the role and name
// of what they are about at the moment they are sent. (orca_speech.sh checks
// what Orca itself makes of them.)

#include "FormFixture.h"

#include "desktop/FocusReplay.h"
#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <vector>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QObject* object;
};

std::vector<Heard>& Log()
{
    static std::vector<Heard> log;
    return log;
}

void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    Log().push_back({event->type(), iface ? iface->role() : QAccessible::NoRole,
                     iface ? iface->text(QAccessible::Name) : QString(), event->object()});
}

// Accessibility on, as with a screen reader running, and every event kept.
class Listening {
public:
    Listening()
    {
        Log().clear();
        // The bridge switches itself on once it has found the AT-SPI bus.
        active = QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
        m_previous = QAccessible::installUpdateHandler(Record);
    }
    ~Listening() { QAccessible::installUpdateHandler(m_previous); }
    // Sends a marker round the event queue and waits, 5 s at most, until it
    // is heard: what the window had queued before it (a notification, a
    // replayed focus) has gone out by then. It goes round three times, for
    // the calls that a queued call queues in turn. The marker itself stays
    // out of the log.
    bool Flush()
    {
        m_rounds = 3;
        Hop();
        const bool heard = QTest::qWaitFor([this] { return m_rounds == 0; }, 5000);
        std::erase_if(Log(), [this](const Heard& heard) { return heard.object == &m_marker; });
        return heard;
    }
    // Lets what was queued go out, then forgets everything heard.
    bool Settle()
    {
        const bool flushed = Flush();
        Log().clear();
        return flushed;
    }

    bool active = false;

private:
    void Hop()
    {
        if (m_rounds > 1) {
            --m_rounds;
            const auto hop = [this] { Hop(); };
            QMetaObject::invokeMethod(&m_marker, hop, Qt::QueuedConnection);
            return;
        }
        QAccessibleEvent marker(&m_marker, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&marker);
        if (!Log().empty() && Log().back().object == &m_marker)
            m_rounds = 0;
    }

    QAccessible::UpdateHandler m_previous = nullptr;
    QWidget m_marker;
    int m_rounds = 0;
};

std::vector<Heard> Of(QAccessible::Event type, QAccessible::Role role)
{
    std::vector<Heard> found;
    for (const Heard& heard : Log()) {
        if (heard.type == type && heard.role == role)
            found.push_back(heard);
    }
    return found;
}

QStringList Names(const std::vector<Heard>& heard)
{
    QStringList names;
    for (const Heard& h : heard)
        names << h.name;
    return names;
}

// Index in the log of the first event of type about object, or -1.
int FirstIndex(QAccessible::Event type, QObject* object)
{
    for (std::size_t i = 0; i < Log().size(); ++i) {
        if (Log()[i].type == type && Log()[i].object == object)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void resultsAreAnnouncedWithoutMovingTheFocus_data();
    void resultsAreAnnouncedWithoutMovingTheFocus();
    void aNewResultRenamesTheNotification();
    void aResultIsToldOnceUnlessAskedFor();
    void pickOnlyListSaysItsValue();
    void dateFieldFocusComesBeforeItsCaret_data();
    void dateFieldFocusComesBeforeItsCaret();
    void pageChangeGoesStraightToTheFirstStop_data();
    void pageChangeGoesStraightToTheFirstStop();
    void readOnlyCalendarIsReadDayByDay_data();
    void readOnlyCalendarIsReadDayByDay();
    void dropDownLeadsFromDayToDay();
    void pageStackIsNoNamelessPane();
    void lateBridgeHearsTheActiveWindowAndItsFocus();
};

void TestScreenReader::resultsAreAnnouncedWithoutMovingTheFocus_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("announcement");
    // The clock stands at 15 December 2025.
    QTest::newRow("due date")
        << "FPP"
        << "Fecha probable de parto: 8 de octubre de 2025. Edad actual aproximada: "
           "49 semanas. Días de alta probabilidad: del 2 de octubre de 2025 al 14 "
           "de octubre de 2025.";
    QTest::newRow("fertile days")
        << "Fertilidad"
        << "Días fértiles: del 29 de enero de 2025 al 6 de febrero de 2025. "
           "Ovulación: 3 de febrero de 2025.";
    QTest::newRow("body-mass index") << "IMC"
                                     << "Índice de masa corporal: 24.2, Ideal.";
}

void TestScreenReader::resultsAreAnnouncedWithoutMovingTheFocus()
{
    QFETCH(QString, page);
    QFETCH(QString, announcement);
    FormFixture f;
    TMoviraForm& form = *f.form;
    Listening listening;
    QVERIFY(listening.active);
    QWidget* trigger = nullptr;
    if (page == QLatin1String("FPP")) {
        Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
        trigger = Find<TDateEdit>(form, "FUM1Edit");
    } else if (page == QLatin1String("Fertilidad")) {
        Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "FertilPg"));
        Find<TDateEdit>(form, "FUM2Edit")->SetDate(EncodeDate(2025, 1, 20));
        Find<QComboBox>(form, "MaximoCB")->setCurrentText(QStringLiteral("29"));
        trigger = Find<QPushButton>(form, "CalcularBtn");
    } else {
        Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "TabSheet1"));
        Find<QLineEdit>(form, "PesoEdit")->setText(QStringLiteral("70"));
        Find<QLineEdit>(form, "AlturaEdit")->setText(QStringLiteral("170"));
        trigger = Find<QPushButton>(form, "CalcIMCBtn");
    }
    trigger->setFocus(Qt::TabFocusReason);
    QVERIFY(listening.Settle());

    QTest::keyClick(trigger,
                    trigger == Find<TDateEdit>(form, "FUM1Edit") ? Qt::Key_Return : Qt::Key_Space);
    QVERIFY(listening.Flush());

    // One notification appears, with the whole result; the focus stays.
    const std::vector<Heard> shown = Of(QAccessible::ObjectShow, QAccessible::Notification);
    QCOMPARE(Names(shown), QStringList{announcement});
    QCOMPARE(QApplication::focusWidget(), trigger);
    QVERIFY(Of(QAccessible::Focus, QAccessible::Notification).empty());
}

// The notification is one object: a screen reader that keeps what it has
// read of it (Orca 48 does, through AT-SPI's cache) must hear that its name
// has changed before it is shown again, or it reads the earlier result. The
// same result once more needs no such news.
void TestScreenReader::aNewResultRenamesTheNotification()
{
    struct Step {
        int day; // of January 2025, the last period
        const char* heard;
        bool renamed;
    };
    const Step steps[] = {
        {1, "Fecha probable de parto: 8 de octubre de 2025.", false},
        {2, "Fecha probable de parto: 9 de octubre de 2025.", true},
        {2, "Fecha probable de parto: 9 de octubre de 2025.", false},
    };
    FormFixture f;
    TMoviraForm& form = *f.form;
    auto* field = Find<TDateEdit>(form, "FUM1Edit");
    Listening listening;
    QVERIFY(listening.active);
    field->setFocus(Qt::TabFocusReason);
    for (const Step& step : steps) {
        field->SetDate(EncodeDate(2025, 1, step.day));
        QVERIFY(listening.Settle());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(listening.Flush());

        const std::vector<Heard> shown = Of(QAccessible::ObjectShow, QAccessible::Notification);
        QCOMPARE(shown.size(), std::size_t(1));
        QVERIFY2(shown.front().name.startsWith(QString::fromUtf8(step.heard)),
                 qPrintable(shown.front().name));
        const std::vector<Heard> renamed = Of(QAccessible::NameChanged, QAccessible::Notification);
        QCOMPARE(renamed.size(), std::size_t(step.renamed ? 1 : 0));
        if (!step.renamed)
            continue;
        QCOMPARE(renamed.front().name, shown.front().name);
        const auto at = [](QAccessible::Event type) {
            return std::find_if(Log().begin(), Log().end(), [type](const Heard& heard) {
                return heard.type == type && heard.role == QAccessible::Notification;
            });
        };
        QVERIFY2(at(QAccessible::NameChanged) < at(QAccessible::ObjectShow),
                 "the notification is shown before its new name is told");
    }
}

// The due date is computed again whenever its field is left. A result that
// has not changed since it was told is not told again then; asked for (Enter,
// a day picked in the drop-down) it is told whatever it is.
void TestScreenReader::aResultIsToldOnceUnlessAskedFor()
{
    enum class Action { Enter, Leave, Pick };
    struct Step {
        const char* what;
        int day; // of January 2025, the last period
        Action action;
        const char* heard; // the result's beginning, or nullptr for silence
    };
    const Step steps[] = {
        {"Enter", 1, Action::Enter, "Fecha probable de parto: 8 de octubre de 2025."},
        {"left unchanged", 1, Action::Leave, nullptr},
        {"Enter again", 1, Action::Enter, "Fecha probable de parto: 8 de octubre de 2025."},
        {"left with a new date", 2, Action::Leave,
         "Fecha probable de parto: 9 de octubre de 2025."},
        {"left unchanged again", 2, Action::Leave, nullptr},
        {"the same day picked", 2, Action::Pick, "Fecha probable de parto: 9 de octubre de 2025."},
        {"left after the pick", 2, Action::Leave, nullptr},
    };
    FormFixture f;
    TMoviraForm& form = *f.form;
    auto* field = Find<TDateEdit>(form, "FUM1Edit");
    Listening listening;
    QVERIFY(listening.active);
    for (const Step& step : steps) {
        field->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        field->SetDate(EncodeDate(2025, 1, step.day));
        QVERIFY(listening.Settle());
        switch (step.action) {
        case Action::Enter:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case Action::Leave:
            QTest::keyClick(field, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != field);
            break;
        case Action::Pick:
            field->OpenPopup();
            QTRY_VERIFY(field->IsPopupOpen());
            field->PopupCalendar()->setSelectedDate(QDate(2025, 1, step.day));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
            QTRY_VERIFY(!field->IsPopupOpen());
            break;
        }
        QVERIFY(listening.Flush());

        const QStringList shown = Names(Of(QAccessible::ObjectShow, QAccessible::Notification));
        if (!step.heard) {
            QVERIFY2(
                shown.isEmpty(),
                qPrintable(QString::fromUtf8(step.what) + QStringLiteral(": ") + shown.join(u'|')));
            continue;
        }
        QVERIFY2(
            shown.size() == 1 && shown.front().startsWith(QString::fromUtf8(step.heard)),
            qPrintable(QString::fromUtf8(step.what) + QStringLiteral(": ") + shown.join(u'|')));
    }
}

void TestScreenReader::pickOnlyListSaysItsValue()
{
    FormFixture f;
    TMoviraForm& form = *f.form;
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "FertilPg"));
    Listening listening;
    QVERIFY(listening.active);
    Find<QComboBox>(form, "MinimoCB")->setFocus(Qt::TabFocusReason);
    QVERIFY(listening.Settle());
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(Find<QComboBox>(form, "MinimoCB"));
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Ciclo mínimo: 28"));

    // Down picks the next item: the screen reader is led to it.
    QTest::keyClick(Find<QComboBox>(form, "MinimoCB"), Qt::Key_Down);
    QCOMPARE(Find<QComboBox>(form, "MinimoCB")->currentText(), QStringLiteral("29"));
    QCOMPARE(Names(Of(QAccessible::Focus, QAccessible::ListItem)),
             QStringList{QStringLiteral("29")});
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Ciclo mínimo: 29"));
}

void TestScreenReader::dateFieldFocusComesBeforeItsCaret_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("caretMovesToStart");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("other") << int(Qt::OtherFocusReason) << false;
}

void TestScreenReader::dateFieldFocusComesBeforeItsCaret()
{
    QFETCH(int, reason);
    QFETCH(bool, caretMovesToStart);
    FormFixture f;
    TMoviraForm& form = *f.form;
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1)); // the cursor at the end
    Find<QPushButton>(form, "CerrarBtn")->setFocus(Qt::TabFocusReason);
    Listening listening;
    QVERIFY(listening.active);
    QVERIFY(listening.Settle());

    Find<TDateEdit>(form, "FUM1Edit")->setFocus(static_cast<Qt::FocusReason>(reason));
    QVERIFY(listening.Flush());

    // A screen reader takes whatever it hears first for the arrival.
    const int focus = FirstIndex(QAccessible::Focus, Find<TDateEdit>(form, "FUM1Edit"));
    const int caret = FirstIndex(QAccessible::TextCaretMoved, Find<TDateEdit>(form, "FUM1Edit"));
    QVERIFY(focus >= 0);
    QVERIFY2(caret < 0 || caret > focus, "the caret move is reported before the focus");
    QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->cursorPosition() == 0, caretMovesToStart);
    // Typing right away overwrites the first digit, as after Tab.
    if (caretMovesToStart) {
        QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_0);
        QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->displayText(), QStringLiteral("01/01/2025"));
        QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_5);
        QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->displayText(), QStringLiteral("05/01/2025"));
    }
}

void TestScreenReader::pageChangeGoesStraightToTheFirstStop_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("firstStop");
    QTest::newRow("FPP to Fertilidad") << 0 << "FUM1Edit" << 1 << "FUM2Edit";
    QTest::newRow("Fertilidad to IMC") << 1 << "CalcularBtn" << 2 << "PesoEdit";
    QTest::newRow("IMC to Acerca") << 2 << "CalcIMCBtn" << 3 << "TabSheet2";
    QTest::newRow("FPP back to IMC") << 0 << "FUM1Edit" << 2 << "PesoEdit";
}

void TestScreenReader::pageChangeGoesStraightToTheFirstStop()
{
    QFETCH(int, fromPage);
    QFETCH(QString, from);
    QFETCH(int, page);
    QFETCH(QString, firstStop);
    FormFixture f;
    TMoviraForm& form = *f.form;
    // The control last used on the new page is not where the focus goes.
    Find<TPageControl>(form, "PageControl1")->setCurrentIndex(page);
    if (page == 1)
        Find<QComboBox>(form, "MaximoCB")->setFocus(Qt::TabFocusReason);
    else if (page == 2)
        Find<QPushButton>(form, "CalcIMCBtn")->setFocus(Qt::TabFocusReason);
    Find<TPageControl>(form, "PageControl1")->setCurrentIndex(fromPage);
    auto* control = form.findChild<QWidget*>(from);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), Find<TPageControl>(form, "PageControl1")->widget(fromPage));
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.focusName(), from);

    QStringList entered;
    const auto connection =
        connect(qApp, &QApplication::focusChanged, this, [&entered](QWidget*, QWidget* now) {
            if (now)
                entered << now->objectName();
        });
    Find<TPageControl>(form, "PageControl1")->setCurrentIndex(page);
    disconnect(connection);
    QVERIFY2(entered == QStringList{firstStop}, qPrintable(entered.join(u' ')));
}

void TestScreenReader::readOnlyCalendarIsReadDayByDay_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("heard");
    // LMP 1 January 2025: due 8 October, lit 2 ... 14 October.
    const QString due = QStringLiteral("miércoles 8 de octubre de 2025, día probable de parto");
    QTest::newRow("round the due day")
        << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left}
        << QStringList{QStringLiteral("jueves 9 de octubre de 2025, día de alta probabilidad"),
                       QStringLiteral("jueves 16 de octubre de 2025"),
                       QStringLiteral("jueves 9 de octubre de 2025, día de alta probabilidad"),
                       due};
    // Nothing lies before the 1st (a Wednesday) or above the first week: the
    // keys that would lead there say nothing.
    QTest::newRow("across weeks and at the edges")
        << QList<int>{Qt::Key_Up,   Qt::Key_Left, Qt::Key_Left, Qt::Key_Left,
                      Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up}
        << QStringList{QStringLiteral("miércoles 1 de octubre de 2025")};
}

void TestScreenReader::readOnlyCalendarIsReadDayByDay()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, heard);
    FormFixture f;
    TMoviraForm& form = *f.form;
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
    Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    Listening listening;
    QVERIFY(listening.active);
    QVERIFY(listening.Settle()); // the calendars report their new month
    TCalendarLighted* calendar = Find<TCalendarLighted>(form, "CalendarL1");
    calendar->setFocus(Qt::MouseFocusReason);
    QVERIFY(listening.Flush());
    // The focus lands on the current day, named with its meaning.
    const std::vector<Heard> first = Of(QAccessible::Focus, QAccessible::ListItem);
    QCOMPARE(Names(first),
             QStringList{QStringLiteral("miércoles 8 de octubre de 2025, día probable de parto")});
    QVERIFY(listening.Settle());

    for (const int key : keys)
        QTest::keyClick(calendar, static_cast<Qt::Key>(key));
    QCOMPARE(Names(Of(QAccessible::Focus, QAccessible::ListItem)), heard);
    // The current day, which the user cannot change, did not move.
    QCOMPARE(calendar->Day(), 8);
    QVERIFY(Of(QAccessible::Focus, QAccessible::Cell).empty());
}

void TestScreenReader::dropDownLeadsFromDayToDay()
{
    FormFixture f;
    TMoviraForm& form = *f.form;
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
    Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
    Listening listening;
    QVERIFY(listening.active);
    QVERIFY(listening.Settle());

    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    QVERIFY(listening.Flush());
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Right);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Down);
    QCOMPARE(Names(Of(QAccessible::Focus, QAccessible::ListItem)),
             (QStringList{QStringLiteral("miércoles 1 de enero de 2025"),
                          QStringLiteral("jueves 2 de enero de 2025"),
                          QStringLiteral("jueves 9 de enero de 2025")}));
    QVERIFY(listening.Settle());

    // Accepting gives the field, now holding the day, back to the screen reader.
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    QVERIFY(listening.Flush());
    QVERIFY(!Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->displayText(), QStringLiteral("09/01/2025"));
    QVERIFY(FirstIndex(QAccessible::Focus, Find<TDateEdit>(form, "FUM1Edit")) >= 0);
}

void TestScreenReader::pageStackIsNoNamelessPane()
{
    FormFixture f;
    auto* stack = Find<TPageControl>(*f.form, "PageControl1")->findChild<QStackedWidget*>();
    QVERIFY(stack);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stack);
    QCOMPARE(iface->role(), QAccessible::Client);
}

void TestScreenReader::lateBridgeHearsTheActiveWindowAndItsFocus()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    auto* replay = form.findChild<FocusReplay*>();
    QVERIFY(replay);
    Listening listening;
    QVERIFY(listening.active);
    QVERIFY(listening.Settle());

    // The bridge comes up with the window active and the focus in the date
    // field: the window's activation, then the field's focus, once the
    // bridge has set itself up.
    replay->accessibilityActiveChanged(true);
    QVERIFY(Log().empty());
    QTRY_VERIFY(!Log().empty());
    QVERIFY(listening.Flush());
    const int activation = FirstIndex(QAccessible::StateChanged, &form);
    const int focus = FirstIndex(QAccessible::Focus, Find<TDateEdit>(form, "FUM1Edit"));
    QVERIFY(activation >= 0);
    QVERIFY(focus > activation);
    QCOMPARE(Log()[activation].role, QAccessible::Window);
    QCOMPARE(Log().size(), std::size_t(2));

    // Switched off, or with another window active, nothing is told.
    QVERIFY(listening.Settle());
    replay->accessibilityActiveChanged(false);
    QVERIFY(listening.Flush());
    QVERIFY(Log().empty());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(listening.Settle());
    replay->Replay();
    QVERIFY(Log().empty());
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
