// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility/LineEditAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace movira {

namespace {

// What Qt's QAccessibleLineEdit does, through the public API, with the
// attribute run and the reading of a blank masked field as the changes.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        QString value;
        if (t == QAccessible::Value) {
            if (lineEdit()->echoMode() == QLineEdit::Normal)
                value = shownText();
            else if (lineEdit()->echoMode() != QLineEdit::NoEcho)
                value = QString(lineEdit()->text().size(), u'*');
        }
        if (value.isEmpty())
            value = QAccessibleWidget::text(t);
        // An empty field's placeholder says what it is for.
        if (value.isEmpty() && t == QAccessible::Description)
            value = lineEdit()->placeholderText();
        return value;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString newText = text;
        if (const QValidator* validator = lineEdit()->validator()) {
            int position = 0;
            if (validator->validate(newText, position) != QValidator::Acceptable)
                return;
        }
        lineEdit()->setText(newText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true; // a line edit is editable text, read-only or not
        if (lineEdit()->isReadOnly())
            state.readOnly = true;
        if (lineEdit()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    // -- text ----------------------------------------------------------------

    // A line edit's text has no attributes: one run, empty, covers all of it.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    int characterCount() const override { return static_cast<int>(shownText().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return readableText().mid(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override
    {
        return std::min(lineEdit()->cursorPosition(), characterCount());
    }
    void setCursorPosition(int position) override { lineEdit()->setCursorPosition(position); }

    int selectionCount() const override { return lineEdit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
            return;
        *startOffset = lineEdit()->selectionStart();
        *endOffset = lineEdit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            lineEdit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            lineEdit()->setSelection(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override
    {
        if (!ownOffset(offset, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override
    {
        if (!ownOffset(offset, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        if (!ownOffset(offset, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }

    // Qt places a character through the line edit's private text control;
    // here it is placed from the caret, whose rectangle the line edit gives
    // input methods with the scrolling and the margins applied, by the width
    // of the text between the two.
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QString shown = lineEdit()->displayText();
        const QFontMetrics metrics(lineEdit()->font());
        const int caret = lineEdit()->cursorPosition();
        const QRect caretBox = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caretBox.left() + caretBox.width() / 2
            + metrics.horizontalAdvance(shown.left(offset))
            - metrics.horizontalAdvance(shown.left(caret));
        QRect box(x, caretBox.center().y() - metrics.height() / 2,
                  metrics.horizontalAdvance(character), metrics.height());
        box.moveTo(lineEdit()->mapToGlobal(box.topLeft()));
        return box;
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        lineEdit()->setCursorPosition(endIndex);
        lineEdit()->setCursorPosition(startIndex);
    }

    // -- editing -------------------------------------------------------------
    // On the text as told, to which the offsets belong.

    void deleteText(int startOffset, int endOffset) override
    {
        lineEdit()->setText(shownText().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        lineEdit()->setText(shownText().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        lineEdit()->setText(shownText().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The text of the field, empty for a masked field with nothing typed.
    QString shownText() const
    {
        const QString text = lineEdit()->text();
        const QString mask = lineEdit()->inputMask();
        if (!mask.isEmpty() && text == MaskLiterals(mask))
            return {};
        return text;
    }

    // What the text interface reads: nothing of a hidden password, though
    // its length is told.
    QString readableText() const
    {
        return lineEdit()->echoMode() == QLineEdit::Normal ? shownText() : QString();
    }

    // The caret for -2, as Qt does; false, with no range, for a password.
    bool ownOffset(int& offset, int* startOffset, int* endOffset) const
    {
        if (lineEdit()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return false;
        }
        if (offset == -2)
            offset = cursorPosition();
        return true;
    }
};

QAccessibleInterface* LineEditFactory(const QString&, QObject* object)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    // A spin box speaks for its line edit, which Qt leaves without one.
    if (!edit || edit->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    return new LineEditAccessible(edit);
}

} // namespace

void InstallLineEditAccessibility()
{
    QAccessible::installFactory(LineEditFactory);
}

QString MaskLiterals(const QString& inputMask)
{
    static const QString kMetaCharacters = QStringLiteral("AaNnXx90DdHhBb#><![]{}");
    const qsizetype end = inputMask.indexOf(u';');
    const QString mask = end < 0 ? inputMask : inputMask.left(end);
    QString literals;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == u'\\' && i + 1 < mask.size())
            literals += mask.at(++i);
        else if (!kMetaCharacters.contains(mask.at(i)))
            literals += mask.at(i);
    }
    return literals;
}

} // namespace movira
