// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input through the real window: pasted texts in the number and date
// fields, dates at both ends of the calendar, and thousands of computations in
// a row. Every input ends in its result or its message, the window goes on
// working, and a page that reported an error shows what it showed before.

#include "CalendarProbe.h"
#include "FormFixture.h"

#include "widgets/DateEdit.h"
#include "widgets/Picture.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

using namespace movira;
using movira::test::CalendarView;
using movira::test::Find;
using movira::test::FormFixture;
using movira::test::ViewOf;

namespace {

enum class Outcome { Result, ErrorMessage, DefaultError };

// Pastes through the clipboard and Ctrl+V, as a user would. The key event
// carries the character the desktop gives Ctrl+V, SYN (0x16), which the key
// filter lets through as a control character (QTest alone would send "v").
void Paste(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::sendKeyEvent(QTest::Press, field, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, field, Qt::Key_V, QString(QChar(0x16)),
                        Qt::ControlModifier);
}

QString ConversionError(const QString& text)
{
    return QStringLiteral("'%1' no es un valor de punto flotante válido.").arg(text);
}

const QString kInvalidOp = QStringLiteral("Operación inválida de punto flotante.");
const QString kDateEncoding = QStringLiteral("Argumento inválido para codificación de fecha.");

// What the body-mass-index page shows.
struct ImcState {
    QString index;
    QString verdict;
    bool good = false;
    bool bad = false;
    bool operator==(const ImcState&) const = default;
};

ImcState StateOf(const TMoviraForm& form)
{
    return {Find<QLabel>(form, "IMCLbl")->text(), Find<QLabel>(form, "ResLbl")->text(),
            Find<TPicture>(form, "GoodImg")->isVisible(),
            Find<TPicture>(form, "BadImg")->isVisible()};
}

// What a date page shows: its month captions (and on the due-date page the
// due date and the weeks) and its two calendars.
struct DatePageState {
    QStringList captions;
    CalendarView first;
    CalendarView second;
    bool operator==(const DatePageState&) const = default;
};

DatePageState FppState(const TMoviraForm& form)
{
    return {{Find<QLabel>(form, "FPPLbl")->text(), Find<QLabel>(form, "EALbl")->text(),
             Find<QLabel>(form, "Cal1Lbl")->text(), Find<QLabel>(form, "Cal2Lbl")->text()},
            ViewOf(*Find<TCalendarLighted>(form, "CalendarL1")),
            ViewOf(*Find<TCalendarLighted>(form, "CalendarL2"))};
}

DatePageState FertilState(const TMoviraForm& form)
{
    return {{Find<QLabel>(form, "Fer1Lbl")->text(), Find<QLabel>(form, "Fer2Lbl")->text()},
            ViewOf(*Find<TCalendarLighted>(form, "CalendarF1")),
            ViewOf(*Find<TCalendarLighted>(form, "CalendarF2"))};
}

// Types a date digit by digit in the field's own order.
void TypeDate(TDateEdit* field, TDateTime date)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QString digits = QString::fromStdString(FieldTextFromDate(date, field->Layout()));
    digits.remove(QChar::fromLatin1(field->Layout().separator));
    QTest::keyClicks(field, digits);
}

#ifdef _WIN32
// The working set of this process, Windows' resident set.
long long ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(counters.WorkingSetSize);
}
#else
// Resident set size of this process, from /proc/self/statm.
long ResidentBytes()
{
    long total = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    const int read = std::fscanf(statm, "%ld %ld", &total, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}
#endif

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    void pastedNumbers_data();
    void pastedNumbers();
    void pastedDates_data();
    void pastedDates();
    void calendarEnds_data();
    void calendarEnds();
    void soak();
};

void TestHostileInput::pastedNumbers_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("height");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("shown"); // the index, or the box's text
    QTest::addColumn<QString>("verdict");

    const QString thousandNines(1000, u'9');
    const QString seventyAfterZeros = QString(998, u'0') + QStringLiteral("70");
    const QString r = QStringLiteral("170");
    const QString w = QStringLiteral("70");
    using enum Outcome;
    QTest::newRow("letters") << "setenta" << r << DefaultError << ConversionError("setenta") << "";
    QTest::newRow("1e400 kg: an index beyond the double range")
        << "1e400" << r << DefaultError << kInvalidOp << "";
    QTest::newRow("1e5000 kg: beyond the extended range")
        << "1e5000" << r << DefaultError << ConversionError("1e5000") << "";
    QTest::newRow("a thousand nines") << thousandNines << r << DefaultError << kInvalidOp << "";
    QTest::newRow("seventy after 998 zeros") << seventyAfterZeros << r << Result << "24.2"
                                             << "Ideal";
    QTest::newRow("tab inside") << "7\t0" << r << DefaultError << ConversionError("7\t0") << "";
    QTest::newRow("control character") << "\x01"
                                          "70"
                                       << r << DefaultError
                                       << ConversionError("\x01"
                                                          "70")
                                       << "";
    QTest::newRow("inf") << "inf" << r << DefaultError << ConversionError("inf") << "";
    QTest::newRow("nan") << "nan" << r << DefaultError << ConversionError("nan") << "";
    QTest::newRow("NaN height") << w << "NaN" << DefaultError << ConversionError("NaN") << "";
    QTest::newRow("minus zero kg") << "-0" << r << Result << "0"
                                   << "Bajo peso";
    QTest::newRow("negative weight")
        << "-70" << r << ErrorMessage << "El Peso no puede ser negativo"
        << "";
    QTest::newRow("negative height")
        << w << "-170" << ErrorMessage << "La Altura no puede ser negativa"
        << "";
    QTest::newRow("-1e400 kg: refused before it is computed")
        << "-1e400" << r << ErrorMessage << "El Peso no puede ser negativo"
        << "";
    QTest::newRow("hexadecimal") << "0x1p3" << r << DefaultError << ConversionError("0x1p3") << "";
    QTest::newRow("blanks only") << "   " << r << DefaultError << ConversionError("   ") << "";
    QTest::newRow("blank height") << w << " " << DefaultError << ConversionError(" ") << "";
    QTest::newRow("Chinese numerals")
        << "七十" << r << DefaultError << ConversionError("七十") << "";
    QTest::newRow("Arabic-Indic digits")
        << "٧٠" << r << DefaultError << ConversionError("٧٠") << "";
    QTest::newRow("fullwidth digits height")
        << w << "１７０" << DefaultError << ConversionError("１７０") << "";
    QTest::newRow("minus zero cm") << w << "-0" << ErrorMessage << "La Altura no puede ser cero"
                                   << "";
    QTest::newRow("1e-5000 cm reads as zero")
        << w << "1e-5000" << ErrorMessage << "La Altura no puede ser cero"
        << "";
    QTest::newRow("1e-4000 cm: the square underflows")
        << w << "1e-4000" << DefaultError << kInvalidOp << "";
    QTest::newRow("0 kg over 1e-4000 cm: zero over zero")
        << "0"
        << "1e-4000" << DefaultError << kInvalidOp << "";
    QTest::newRow("1e400 cm: the index underflows") << w << "1e400" << Result << "0"
                                                    << "Bajo peso";
    QTest::newRow("1e5000 cm") << w << "1e5000" << DefaultError << ConversionError("1e5000") << "";
}

void TestHostileInput::pastedNumbers()
{
    QFETCH(QString, weight);
    QFETCH(QString, height);
    QFETCH(Outcome, outcome);
    QFETCH(QString, shown);
    QFETCH(QString, verdict);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "TabSheet1"));

    Paste(Find<QLineEdit>(form, "PesoEdit"), QStringLiteral("70"));
    Paste(Find<QLineEdit>(form, "AlturaEdit"), QStringLiteral("170"));
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
    const ImcState before = StateOf(form);
    QCOMPARE(before, (ImcState{QStringLiteral("24.2"), QStringLiteral("Ideal"), true, false}));

    Paste(Find<QLineEdit>(form, "PesoEdit"), weight);
    Paste(Find<QLineEdit>(form, "AlturaEdit"), height);
    // The fields hold the pasted text exactly.
    QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->text(), weight);
    QCOMPARE(Find<QLineEdit>(form, "AlturaEdit")->text(), height);
    Find<QPushButton>(form, "CalcIMCBtn")->setFocus(Qt::TabFocusReason);
    const QImage pageBefore = Find<TPage>(form, "TabSheet1")->grab().toImage();
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);

    switch (outcome) {
    case Outcome::Result: {
        QVERIFY(f.boxes.empty());
        const bool ideal = verdict == QStringLiteral("Ideal");
        QCOMPARE(StateOf(form), (ImcState{shown, verdict, ideal, !ideal}));
        break;
    }
    case Outcome::ErrorMessage:
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, BoxKind::ErrorMessage);
        QCOMPARE(f.boxes[0].text, shown);
        // The focus goes to the field the message is about.
        QCOMPARE(f.focusName(),
                 shown.contains(QStringLiteral("Peso")) ? QStringLiteral("PesoEdit")
                                                        : QStringLiteral("AlturaEdit"));
        QCOMPARE(StateOf(form), before);
        break;
    case Outcome::DefaultError:
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
        QCOMPARE(f.boxes[0].text, shown);
        QCOMPARE(StateOf(form), before);
        // Not a pixel of the page changed, the pasted texts included.
        QCOMPARE(Find<TPage>(form, "TabSheet1")->grab().toImage(), pageBefore);
        break;
    }
    QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->text(), weight);
    QCOMPARE(Find<QLineEdit>(form, "AlturaEdit")->text(), height);

    // The window goes on working.
    f.boxes.clear();
    Paste(Find<QLineEdit>(form, "PesoEdit"), QStringLiteral("50"));
    Paste(Find<QLineEdit>(form, "AlturaEdit"), QStringLiteral("170"));
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
    QVERIFY(f.boxes.empty());
    QCOMPARE(StateOf(form),
             (ImcState{QStringLiteral("17.3"), QStringLiteral("Bajo peso"), false, true}));
}

void TestHostileInput::pastedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "abc";
    QTest::newRow("31 February") << "31/02/2025";
    QTest::newRow("all nines") << "99/99/9999";
    QTest::newRow("number text") << "1e400";
    QTest::newRow("a thousand digits: 11/11/1111 fits") << QString(1000, u'1');
    QTest::newRow("control characters") << "0\x01/0\t/2025";
    QTest::newRow("Arabic-Indic digits") << "٠١/٠١/٢٠٢٥";
    QTest::newRow("blanks") << "          ";
}

// A pasted text that is no date starts nothing and shows nothing.
void TestHostileInput::pastedDates()
{
    QFETCH(QString, text);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;

    TypeDate(Find<TDateEdit>(form, "FUM1Edit"), EncodeDate(2025, 1, 1));
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("8 de octubre de 2025"));
    const DatePageState fpp = FppState(form);
    Paste(Find<TDateEdit>(form, "FUM1Edit"), text);
    // The mask keeps what fits; a date of 0 or less starts nothing.
    QVERIFY(Find<TDateEdit>(form, "FUM1Edit")->Date() <= 0);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"),
                    Qt::Key_Tab); // leaving the field computes only with a date
    QVERIFY(f.boxes.empty());
    QCOMPARE(FppState(form), fpp);

    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "FertilPg"));
    TypeDate(Find<TDateEdit>(form, "FUM2Edit"), EncodeDate(2025, 1, 20));
    QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>(form, "Fer1Lbl")->text(), QStringLiteral("enero de 2025"));
    const DatePageState fertil = FertilState(form);
    Paste(Find<TDateEdit>(form, "FUM2Edit"), text);
    QVERIFY(Find<TDateEdit>(form, "FUM2Edit")->Date() <= 0);
    QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);
    QVERIFY(f.boxes.empty());
    QCOMPARE(FertilState(form), fertil);

    // Both pages still compute.
    TypeDate(Find<TDateEdit>(form, "FUM2Edit"), EncodeDate(2025, 3, 1));
    QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>(form, "Fer1Lbl")->text(), QStringLiteral("marzo de 2025"));
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "FPPpg"));
    TypeDate(Find<TDateEdit>(form, "FUM1Edit"), EncodeDate(2024, 5, 28));
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("4 de marzo de 2025"));
    QVERIFY(f.boxes.empty());
}

void TestHostileInput::calendarEnds_data()
{
    QTest::addColumn<bool>("fppPage");
    QTest::addColumn<TDateTime>("date");
    QTest::addColumn<bool>("picked");          // from the drop-down calendar, else typed
    QTest::addColumn<QStringList>("captions"); // empty: the date-encoding error
    QTest::addColumn<CalendarView>("first");
    QTest::addColumn<CalendarView>("second");
    const TDateTime firstDay = EncodeDate(1, 1, 1);
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    // Typed, the year 0001 would be the two-digit year 1 (2001): the first
    // day can only be picked. The calendars light no day before 1899-12-31.
    QTest::newRow("due date from 0001-01-01, picked")
        << true << firstDay << true
        << QStringList{"8 de octubre de 0001", "105657 semanas", "octubre de 0001",
                       "noviembre de 0001"}
        << CalendarView{1, 10, 8, {}} << CalendarView{1, 11, 8, {}};
    QTest::newRow("due date from 9999-12-31, typed")
        << true << lastDay << false << QStringList{} << CalendarView{} << CalendarView{};
    QTest::newRow("due date from 9999-12-31, picked")
        << true << lastDay << true << QStringList{} << CalendarView{} << CalendarView{};
    // The fertile-days page reads the field's text, so a picked 0001-01-01
    // counts as 2001-01-01.
    QTest::newRow("fertile days from 0001-01-01, picked")
        << false << firstDay << true << QStringList{"enero de 2001", "febrero de 2001"}
        << CalendarView{2001, 1, 14, movira::test::Days(10, 17)} << CalendarView{2001, 2, 14, {}};
    QTest::newRow("fertile days from 9999-12-31, typed")
        << false << lastDay << false << QStringList{} << CalendarView{} << CalendarView{};
}

// The first and the last day of the calendar.
void TestHostileInput::calendarEnds()
{
    QFETCH(bool, fppPage);
    QFETCH(TDateTime, date);
    QFETCH(bool, picked);
    QFETCH(QStringList, captions);
    QFETCH(CalendarView, first);
    QFETCH(CalendarView, second);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(fppPage ? Find<TPage>(form, "FPPpg") : Find<TPage>(form, "FertilPg"));
    TDateEdit* const field =
        fppPage ? Find<TDateEdit>(form, "FUM1Edit") : Find<TDateEdit>(form, "FUM2Edit");
    auto state = [&] { return fppPage ? FppState(form) : FertilState(form); };
    auto calculate = [&] {
        if (!fppPage)
            QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);
    };

    TypeDate(field, EncodeDate(2025, 3, 1));
    QTest::keyClick(field, Qt::Key_Return);
    calculate();
    const DatePageState before = state();
    QVERIFY(f.boxes.empty());

    if (picked) {
        field->setFocus(Qt::TabFocusReason);
        field->OpenPopup();
        QTRY_VERIFY(field->IsPopupOpen());
        const CivilDate day = DecodeDate(date);
        field->PopupCalendar()->setSelectedDate(QDate(day.year, day.month, day.day));
        QTest::keyClick(field->PopupCalendar(), Qt::Key_Return);
        QTRY_VERIFY(!field->IsPopupOpen());
    } else {
        TypeDate(field, date);
        QCOMPARE(field->Date(), date);
        QTest::keyClick(field, Qt::Key_Return);
    }
    calculate();

    if (captions.isEmpty()) {
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
        QCOMPARE(f.boxes[0].text, kDateEncoding);
        QCOMPARE(state(), before);
    } else {
        QVERIFY(f.boxes.empty());
        QCOMPARE(state(), (DatePageState{captions, first, second}));
    }

    // And the page computes again.
    f.boxes.clear();
    TypeDate(field, EncodeDate(2025, 3, 1));
    QTest::keyClick(field, Qt::Key_Return);
    calculate();
    QVERIFY(f.boxes.empty());
    QCOMPARE(state(), before);
}

// Thousands of computations on every page, errors among them, with the
// resident memory measured after a warm-up and at the end.
void TestHostileInput::soak()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    int expectedBoxes = 0;

    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "FPPpg"));
            Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
            Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2024, 1, 1) + i % 700);
            QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);

            Find<TPageControl>(form, "PageControl1")
                ->setCurrentWidget(Find<TPage>(form, "FertilPg"));
            Find<TDateEdit>(form, "FUM2Edit")->SetDate(EncodeDate(2025, 1, 1) + i % 500);
            Find<QComboBox>(form, "MinimoCB")->setCurrentIndex(i % 7);
            Find<QComboBox>(form, "MaximoCB")->setCurrentIndex(7 + i % 7);
            QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);

            Find<TPageControl>(form, "PageControl1")
                ->setCurrentWidget(Find<TPage>(form, "TabSheet1"));
            // Every tenth weight is no number: the error path runs too.
            Find<QLineEdit>(form, "PesoEdit")
                ->setText(i % 10 == 9 ? QStringLiteral("%1 kg").arg(i)
                                      : QString::number(40 + i % 80));
            Find<QLineEdit>(form, "AlturaEdit")->setText(QString::number(150 + i % 50));
            QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
            if (i % 10 == 9)
                ++expectedBoxes;

            if (i % 50 == 0)
                QCoreApplication::processEvents(); // let the pages repaint
        }
    };

    run(300);
    const auto warmedUp = ResidentBytes();
    run(3000);
    const auto after = ResidentBytes();
    QVERIFY(warmedUp > 0 && after > 0);

    QCOMPARE(f.boxes.size(), std::size_t(expectedBoxes));
    for (const BoxRecord& box : f.boxes)
        QVERIFY(box.text.endsWith(QStringLiteral(" kg' no es un valor de punto flotante válido.")));
    // The last results: 2024-07-18 gives 24 April 2025; 78 kg over 198 cm
    // (the last computation, with "2999 kg", failed) gives 19.9.
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("24 de abril de 2025"));
    QCOMPARE(Find<QLabel>(form, "IMCLbl")->text(), QStringLiteral("19.9"));

    const double growthMb = (after - warmedUp) / (1024.0 * 1024.0);
    qInfo("resident memory: %.1f MB after the warm-up, %.1f MB after 3000 more computations on "
          "each page "
          "(growth %.2f MB)",
          warmedUp / (1024.0 * 1024.0), after / (1024.0 * 1024.0), growthMb);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine (256 MB by default),
    // so the resident size says nothing here; its leak check at exit does.
#else
    QVERIFY2(growthMb < 8, qPrintable(QStringLiteral("grew by %1 MB").arg(growthMb)));
#endif
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
