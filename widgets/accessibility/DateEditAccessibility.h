// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told of the date field's drop-down calendar
// (TDateEdit): its month grid is a list named by the month shown, and the
// picked day, named by its weekday and full date, is the object that has the
// focus; each move leads the screen reader on to the new day. Qt's own view
// of the grid (a table of bare day numbers, the neighbouring months' days
// among them) is left out: it holds no keyboard focus, and screen readers
// read a whole week of it at every move. The field itself is a line edit
// (LineEditAccessibility.h).

#include <QString>

class QAccessibleInterface;
class QCalendarWidget;
class QObject;
class QWidget;

namespace movira {

// Set on the drop-down before its month grid is built, so that the factory
// knows the grid from the first interface Qt makes for it, whenever that is:
// Qt makes and keeps one for the first change a widget reports, and with a
// screen reader on the grid may report one before the drop-down is built.
inline constexpr char kDateDropDownProperty[] = "movira_date_drop_down";

// The accessibility factory of the drop-down's month grid;
// InstallWidgetAccessibility (WidgetAccessibility.h) installs it.
QAccessibleInterface* DateEditAccessibleFactory(const QString& key, QObject* object);

// Leads a screen reader to the day picked in the drop-down's calendar, whose
// month grid is grid. Does nothing while accessibility is off or the grid is
// hidden.
void FocusPickedDay(QCalendarWidget* calendar, QWidget* grid);

} // namespace movira
