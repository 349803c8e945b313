// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of a line edit and of the date field: the text
// as it stands, every character of it, as Orca 43 puts it together from the
// text's attribute runs; a blank date field as empty.

#include "widgets/LineEditAccessibility.h"

#include "core/RegionalSettings.h"
#include "widgets/DateEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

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
    void readWhole_data();
    void readWhole();
    void editing_data();
    void editing();
    void maskLiterals_data();
    void maskLiterals();
};

void LineEditAccessibilityTest::initTestCase()
{
    InstallLineEditAccessibility();
    RegionalSettings settings = RegionalSettings::Fallback();
    settings.shortDateFormat = "dd/MM/yyyy";
    settings.dateSeparator = '/';
    SetRegionalSettings(settings);
}

void LineEditAccessibilityTest::readWhole_data()
{
    QTest::addColumn<bool>("dateField");
    QTest::addColumn<QString>("set");   // text given to the field
    QTest::addColumn<QString>("typed"); // then typed into it
    QTest::addColumn<QString>("heard");

    QTest::newRow("height") << false << QString() << QStringLiteral("170") << QStringLiteral("170");
    QTest::newRow("one character")
        << false << QStringLiteral("0") << QString() << QStringLiteral("0");
    QTest::newRow("decimal weight")
        << false << QStringLiteral("70,5") << QString() << QStringLiteral("70,5");
    QTest::newRow("empty") << false << QString() << QString() << QString();
    QTest::newRow("date set") << true << QStringLiteral("01/01/2025") << QString()
                              << QStringLiteral("01/01/2025");
    QTest::newRow("date typed") << true << QString() << QStringLiteral("02012025")
                                << QStringLiteral("02/01/2025");
    QTest::newRow("blank date") << true << QString() << QString() << QString();
    QTest::newRow("date typed in part")
        << true << QString() << QStringLiteral("0301") << QStringLiteral("03/01/");
}

void LineEditAccessibilityTest::readWhole()
{
    QFETCH(bool, dateField);
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(QString, heard);

    QWidget window;
    QLineEdit* field = dateField ? new TDateEdit(&window) : new QLineEdit(&window);
    field->setText(set);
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
