// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers see of a month calendar: a table of six week rows and
// seven columns under a row of column headers (the long weekday names). Each
// cell is named by TCalendar::AccessibleCellText, so a lit calendar's cells
// say what their day means. The table is named by the month it shows unless
// the calendar has an accessible name of its own; its description is the
// calendar's accessible description. The current day is the selected cell.
// The table is read only: nothing can be chosen through it.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace movira {

class TCalendar;

// The accessibility factory of every calendar (TCalendarLighted too);
// InstallWidgetAccessibility (WidgetAccessibility.h) installs it.
QAccessibleInterface* CalendarAccessibleFactory(const QString& key, QObject* object);

// Tells assistive technology that the month, the current day or the texts of
// the calendar's cells changed. Does nothing while accessibility is off.
void NotifyCalendarContentChanged(TCalendar* calendar);

// Tells assistive technology that the focus is on the calendar's reading
// cell (the current day, or the day the arrow keys have moved on to), so
// that a screen reader reads the day and not only the table.
void NotifyCalendarFocus(TCalendar* calendar);

} // namespace movira
