// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The date field: a line edit holding a fixed-width numeric date in the
// locale's order, with a drop-down calendar to pick a day from.
//
// - Only digits can be typed; the separators stay in place and untyped
//   positions show blanks. Date() reads the text with the value rules of
//   core/DateFieldText.h (0 when the text is no date); nothing is ever
//   reported for a bad text, and leaving the field never changes it.
// - Keypad +, keypad - and T set the next day, the previous day and today,
//   without the accept-date hook; from a blank field + and - count from
//   today (today + 1, today - 1).
// - The button inside the field and Alt+Down open the calendar. It keeps no
//   keyboard focus of its own: the field keeps it and steers the calendar.
//   A left click on a day, Enter or the field's button accept the day shown
//   selected; Escape, Tab, Alt+Up/Down, a click elsewhere or the field losing
//   the focus close it without accepting and without any event.
// - On acceptance the accept-date hook gets the picked day before the text
//   changes; the text takes the (possibly changed) date only when the hook
//   leaves `action` true and does not raise.
// - Every key press reaches the key-down hook before the field handles it,
//   also while the calendar is open; a key set to 0 is swallowed, one set to
//   another key is handled as that key, and a hook that raises swallows it.
// - Enter that gets past the key-down hook emits dateEntered with the date
//   the text holds. With the calendar open, Enter closes it, emits
//   dateEntered (the field still holds its old date) and then accepts the
//   picked day.
// - Escape with the calendar closed, Ctrl+Tab and Ctrl+Shift+Tab are left to
//   the parents (the window's cancel button, the page control).
//
// The two hooks stay hooks because they answer the field: a signal cannot
// hand a changed or refused date, or a changed key, back to its sender. The
// field runs them through RunGuarded, so that an exception they raise is
// shown in the default error box, never reaches Qt's event loop and refuses
// the date or the key. A slot connected to dateEntered runs through Guarded
// (widgets/Handlers.h) like any other.

#include "core/DateFieldText.h"
#include "core/DateTime.h"

#include <QDate>
#include <QLineEdit>

#include <functional>

class QCalendarWidget;

namespace movira {

class TDatePopup;
class TDropDownButton;

class TDateEdit : public QLineEdit {
    Q_OBJECT

public:
    // May change the date, or refuse it by clearing action or by raising.
    using AcceptDateEvent = std::function<void(TDateTime& date, bool& action)>;
    // May change the key, or swallow it by setting it to 0 or by raising.
    using KeyDownEvent = std::function<void(int& key, Qt::KeyboardModifiers shift)>;

    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    // The date of the text, current year from Today(); 0 when it is no date.
    TDateTime Date() const;
    // 0, or a date outside years 1 ... 9999, blanks the field.
    void SetDate(TDateTime date);

    // Takes the date order, separator and year width of the current regional
    // settings, keeping the date the field holds.
    void ApplyRegionalSettings();
    const DateFieldLayout& Layout() const { return m_layout; }

    void SetOnAcceptDate(AcceptDateEvent handler);
    void SetOnKeyDown(KeyDownEvent handler);

    // The drop-down calendar, starting at the field's date or at Today().
    void OpenPopup();
    void ClosePopup();
    bool IsPopupOpen() const;
    // Null until the calendar has been opened once.
    QCalendarWidget* PopupCalendar() const;
    QWidget* PopupButton() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Enter in the field, with Date() as it was when the key came.
    void dateEntered(TDateTime date);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TDatePopup;
    friend class TDropDownButton;

    // Puts the cursor where Tab puts it, when a Tab into the field left
    // that to be done.
    void PlacePendingCursor();
    void ApplyLayout(const DateFieldLayout& layout);
    void PlaceButton();
    // Calls the key-down hook; answers the key to go on with, 0 for none.
    int RaiseKeyDown(const QKeyEvent* event);
    void ProcessKey(QKeyEvent* event);
    void HandleFieldKey(QKeyEvent* event);
    void HandlePopupKey(QKeyEvent* event);
    void StepDate(int days);
    void ButtonPressed();
    bool IsOverButton(const QPoint& globalPos) const;
    void AcceptPicked(QDate picked);
    QDate SelectedDay() const;

    DateFieldLayout m_layout;
    AcceptDateEvent m_onAcceptDate;
    KeyDownEvent m_onKeyDown;
    TDropDownButton* m_button = nullptr;
    TDatePopup* m_popup = nullptr;
    bool m_cursorToStartPending = false;
    int m_pendingFrom = 0; // the cursor when the pending move was set
};

// The serial date of a day of the drop-down calendar, by which its
// accessibility (widgets/accessibility/DateEditAccessibility.h) names it.
TDateTime FromQDate(QDate date);

} // namespace movira
