// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers are told of the controls in widgets/: the calendars
// (CalendarAccessibility.h), the pictures and link labels
// (ClickableAccessibility.h), the date field's drop-down calendar
// (DateEditAccessibility.h), the pick-only lists (PickListAccessibility.h)
// and the line edits (LineEditAccessibility.h) each have an accessibility
// factory in this folder, and this installs them.

namespace movira {

// Installs the accessibility factories of every control in widgets/. Called
// once at start-up, after the QApplication and before the first control is
// built: Qt makes a control's
// interface as soon as the control reports a change (a label's text, say),
// accessibility on or not, and keeps it; a factory installed after that is
// never asked for that control.
void InstallWidgetAccessibility();

} // namespace movira
