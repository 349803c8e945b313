// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of a line edit and of the date field: the text
// as it stands, every character of it, as Orca 43 puts it together from the
// text's attribute runs; a blank date field as empty.

#include "widgets/accessibility/LineEditAccessibility.h"

#include "core/RegionalSettings.h"
#include "widgets/DateEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace movira;

namespace {

// Orca 43 (script_utilities.py) reads a line in pieces of one language: it
// walks the attribute runs from the first offset, each run starting no
// earlier than where the walk stands and the walk moving on by at least one
// character, joins neighbouring runs of the same language and reads the
// text of each joined run only.
QString ReadAsOrca(QAccessibleTextInterface* text)
{
    const int count = text->characterCount();
    int offset = 0;
    int joinedStart = 0;
    int joinedEnd = 0;
    while (offset < count) {
        int start = 0;
        int end = 0;
        text->attributes(offset, &start, &end);
        if (offset == 0)
            joinedStart = std::max(start, offset);
        joinedEnd = end; // no run names a language: all join into one
        offset = std::max(end, offset + 1);
    }
    return text->text(joinedStart, std::min(joinedEnd, count));
}

} // namespace

class LineEditAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void qtsOwnRunsAreEmpty_data();
    void qtsOwnRunsAreEmpty();
    void elseAsQtTellsIt();
    void readWhole_data();
    void readWhole();
    void editing_data();
    void editing();
    void maskLiterals_data();
    void maskLiterals();
};

void LineEditAccessibilityTest::initTestCase()
{
    RegionalSettings settings = RegionalSettings::Fallback();
    settings.shortDateFormat = "dd/MM/yyyy";
    settings.dateSeparator = '/';
    SetRegionalSettings(settings);
}

// Why the factory is there, on the Qt the test runs with: Qt's own
// interface (asked before the factory is installed, by elseAsQtTellsIt)
// answers every offset with an empty run, and Orca 43 reads the field
// without its last character. Measured so in Qt 6.4.2 and 6.8.2. The day a
// Qt answers with the whole run this fails: from that version on the factory
// is needed for masked fields only (a blank one read as empty), and
// InstallLineEditAccessibility() can say so by QLibraryInfo::version().
void LineEditAccessibilityTest::qtsOwnRunsAreEmpty_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("orcaHears");
    QTest::newRow("height") << QString() << QStringLiteral("170") << QStringLiteral("17");
    QTest::newRow("one character") << QString() << QStringLiteral("0") << QString();
    QTest::newRow("date") << QStringLiteral("00/00/0000; ") << QStringLiteral("01/01/2025")
                          << QStringLiteral("01/01/202");
}

void LineEditAccessibilityTest::qtsOwnRunsAreEmpty()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, orcaHears);
    QLineEdit field;
    field.setInputMask(mask);
    field.setText(text);
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(&field);
    QVERIFY(qt && qt->textInterface());
    QAccessibleTextInterface* qtText = qt->textInterface();
    QCOMPARE(qtText->text(0, qtText->characterCount()), text);
    for (int offset = 0; offset <= text.size(); ++offset) {
        int start = -1;
        int end = -1;
        qtText->attributes(offset, &start, &end);
        QCOMPARE(start, offset);
        QCOMPARE(end, offset);
    }
    QCOMPARE(ReadAsOrca(qtText), orcaHears);
}

// Apart from the attribute run, a line edit is told as Qt's own interface
// tells it: each field is built twice, once before the factory is installed
// (Qt's interface, which stays with that field) and once after.
void LineEditAccessibilityTest::elseAsQtTellsIt()
{
    struct Case {
        const char* name;
        QString text;
        QString placeholder;
        bool readOnly;
        QLineEdit::EchoMode echo;
        bool labelled;
        QString description;
    };
    const Case cases[] = {
        {"weight", QStringLiteral("70"), QString(), false, QLineEdit::Normal, true},
        {"empty with placeholder", QString(), QStringLiteral("kg"), false, QLineEdit::Normal,
         false},
        {"read-only", QStringLiteral("24,2"), QString(), true, QLineEdit::Normal, true},
        {"password", QStringLiteral("secreto"), QString(), false, QLineEdit::Password, false},
        {"two words", QStringLiteral("Ciclo corto"), QString(), false, QLineEdit::Normal, false},
        {"described, with placeholder", QString(), QStringLiteral("kg"), false, QLineEdit::Normal,
         true, QStringLiteral("Indique el Peso en kilogramos")},
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const auto build = [&](const Case& c) {
        auto* label = new QLabel(QStringLiteral("&Peso:"), &window);
        auto* field = new QLineEdit(c.text, &window);
        field->setPlaceholderText(c.placeholder);
        field->setReadOnly(c.readOnly);
        field->setEchoMode(c.echo);
        field->setAccessibleDescription(c.description);
        if (c.labelled)
            label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
        return field;
    };
    std::vector<std::pair<QLineEdit*, QAccessibleInterface*>> qts;
    for (const Case& c : cases) {
        QLineEdit* field = build(c);
        qts.emplace_back(field, QAccessible::queryAccessibleInterface(field));
    }
    InstallLineEditAccessibility();
    std::vector<QLineEdit*> ours;
    for (const Case& c : cases)
        ours.push_back(build(c));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QByteArray name = cases[i].name;
        QLineEdit* field = ours[i];
        field->setFocus();
        field->setCursorPosition(1);
        qts[i].first->setCursorPosition(1);
        QAccessibleInterface* qt = qts[i].second;
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(field);
        QVERIFY2(own != qt && own->textInterface() && qt->textInterface(), name);
        QCOMPARE(own->role(), qt->role());
        for (const QAccessible::Text t :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            QVERIFY2(own->text(t) == qt->text(t), name + " text " + QByteArray::number(t));
        const QAccessible::State a = own->state();
        const QAccessible::State b = qt->state();
        QVERIFY2(a.editable == b.editable && a.readOnly == b.readOnly
                     && a.passwordEdit == b.passwordEdit && a.selectableText == b.selectableText
                     && a.focusable == b.focusable && a.disabled == b.disabled,
                 name);
        QVERIFY2(own->relations(QAccessible::Label).size()
                     == qt->relations(QAccessible::Label).size(),
                 name);
        QAccessibleTextInterface* ownText = own->textInterface();
        QAccessibleTextInterface* qtText = qt->textInterface();
        QCOMPARE(ownText->characterCount(), qtText->characterCount());
        QCOMPARE(ownText->text(0, ownText->characterCount()),
                 qtText->text(0, qtText->characterCount()));
        QCOMPARE(ownText->cursorPosition(), qtText->cursorPosition());
        int ownStart = 0, ownEnd = 0, qtStart = 0, qtEnd = 0;
        QCOMPARE(ownText->textAtOffset(1, QAccessible::WordBoundary, &ownStart, &ownEnd),
                 qtText->textAtOffset(1, QAccessible::WordBoundary, &qtStart, &qtEnd));
        QCOMPARE(ownStart, qtStart);
        QCOMPARE(ownEnd, qtEnd);
        // Each character's box, placed here from the caret, lies over the
        // character: a point a quarter into it is nearest to the character's
        // own offset. (Qt's box leaves out the field's frame and margins.)
        QCOMPARE(ownText->characterRect(0).isEmpty(), qtText->characterRect(0).isEmpty());
        if (cases[i].echo != QLineEdit::Normal)
            continue;
        for (int offset = 0; offset < ownText->characterCount(); ++offset) {
            const QRect box = ownText->characterRect(offset);
            QCOMPARE(box.size(), qtText->characterRect(offset).size());
            const QPoint quarter(box.left() + box.width() / 4, box.center().y());
            QVERIFY2(ownText->offsetAtPoint(quarter) == offset, name);
        }
    }
}

void LineEditAccessibilityTest::readWhole_data()
{
    QTest::addColumn<QString>("kind");  // a line edit, the date field, an editable list
    QTest::addColumn<QString>("set");   // text given to the field
    QTest::addColumn<QString>("typed"); // then typed into it
    QTest::addColumn<QString>("heard");

    QTest::newRow("height") << "line" << QString() << QStringLiteral("170")
                            << QStringLiteral("170");
    QTest::newRow("one character")
        << "line" << QStringLiteral("0") << QString() << QStringLiteral("0");
    QTest::newRow("decimal weight")
        << "line" << QStringLiteral("70,5") << QString() << QStringLiteral("70,5");
    QTest::newRow("empty") << "line" << QString() << QString() << QString();
    QTest::newRow("date set") << "date" << QStringLiteral("01/01/2025") << QString()
                              << QStringLiteral("01/01/2025");
    QTest::newRow("date typed") << "date" << QString() << QStringLiteral("02012025")
                                << QStringLiteral("02/01/2025");
    QTest::newRow("blank date") << "date" << QString() << QString() << QString();
    QTest::newRow("list typed") << "list" << QString() << QStringLiteral("28")
                                << QStringLiteral("28");
    QTest::newRow("list picked") << "list" << QStringLiteral("30") << QString()
                                 << QStringLiteral("30");
    QTest::newRow("date typed in part")
        << "date" << QString() << QStringLiteral("0301") << QStringLiteral("03/01/");
}

void LineEditAccessibilityTest::readWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(QString, heard);

    QWidget window;
    QLineEdit* field = nullptr;
    if (kind == u"list") {
        auto* list = new QComboBox(&window);
        list->setEditable(true);
        list->addItems({QStringLiteral("21"), QStringLiteral("30")});
        list->setCurrentIndex(-1);
        list->setCurrentText(QString());
        if (!set.isEmpty())
            list->setCurrentIndex(list->findText(set));
        field = list->lineEdit();
    } else {
        field = kind == u"date" ? new TDateEdit(&window) : new QLineEdit(&window);
        field->setText(set);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    field->setCursorPosition(0);
    QTest::keyClicks(field, typed);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().editable);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    QVERIFY(iface->editableTextInterface());

    QCOMPARE(iface->text(QAccessible::Value), heard);
    QCOMPARE(text->characterCount(), heard.size());
    QCOMPARE(text->text(0, text->characterCount()), heard);
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), heard);
    // One run, the whole text, from any offset in it and from its end.
    for (int offset = 0; offset <= heard.size(); ++offset) {
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, heard.size());
    }
    QCOMPARE(ReadAsOrca(text), heard);
    QVERIFY(text->cursorPosition() <= text->characterCount());
}

void LineEditAccessibilityTest::editing_data()
{
    QTest::addColumn<bool>("dateField");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("action"); // replace, insert or delete
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // A screen reader writes the whole text as it reads it: from 0 to the
    // character count.
    QTest::newRow("blank date written")
        << true << QString() << "replace" << 0 << 0 << QStringLiteral("01/01/2025")
        << QStringLiteral("01/01/2025");
    QTest::newRow("date rewritten") << true << QStringLiteral("01/01/2025") << "replace" << 0 << 10
                                    << QStringLiteral("15/03/2024") << QStringLiteral("15/03/2024");
    QTest::newRow("height replaced") << false << QStringLiteral("170") << "replace" << 0 << 3
                                     << QStringLiteral("165") << QStringLiteral("165");
    QTest::newRow("digit inserted") << false << QStringLiteral("17") << "insert" << 2 << 2
                                    << QStringLiteral("5") << QStringLiteral("175");
    QTest::newRow("last digit deleted") << false << QStringLiteral("170") << "delete" << 2 << 3
                                        << QString() << QStringLiteral("17");
}

void LineEditAccessibilityTest::editing()
{
    QFETCH(bool, dateField);
    QFETCH(QString, set);
    QFETCH(QString, action);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    std::unique_ptr<QLineEdit> field(dateField ? new TDateEdit : new QLineEdit);
    field->setText(set);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(field.get())->editableTextInterface();
    QVERIFY(editable);
    if (action == u"replace")
        editable->replaceText(start, end, text);
    else if (action == u"insert")
        editable->insertText(start, text);
    else
        editable->deleteText(start, end);
    QCOMPARE(field->displayText(), shown);
}

void LineEditAccessibilityTest::maskLiterals_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("literals");
    QTest::newRow("day first") << QStringLiteral("00/00/0000; ") << QStringLiteral("//");
    QTest::newRow("escaped") << QStringLiteral("00\\-00\\-00;_") << QStringLiteral("--");
    QTest::newRow("dots, no blank") << QStringLiteral("9999.99.99") << QStringLiteral("..");
    QTest::newRow("case marks") << QStringLiteral(">AA-<aa!99") << QStringLiteral("-");
}

void LineEditAccessibilityTest::maskLiterals()
{
    QFETCH(QString, mask);
    QFETCH(QString, literals);
    QCOMPARE(MaskLiterals(mask), literals);
    // A field with the mask and nothing typed in it holds just those.
    QLineEdit field;
    field.setInputMask(mask);
    QCOMPARE(field.text(), literals);
}

QTEST_MAIN(LineEditAccessibilityTest)
#include "tst_lineedit_accessibility.moc"
