// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the two date pages share: their pair of lit calendars under month
// captions.

#include "core/CalendarPair.h"

#include <QColor>

class QLabel;
class QWidget;

namespace movira {

class TCalendarLighted;

// A calendar with the settings of the page calendars, at the left (first)
// or right (second) position under its month caption.
TCalendarLighted* AddPageCalendar(QWidget* page, const char* name, const QColor& colorLight,
                                  bool first);

// Start-up: the month of today on the first calendar, the next on the second.
void ShowStartMonths(TDateTime today, TCalendarLighted* first, QLabel* firstCaption,
                     TCalendarLighted* second, QLabel* secondCaption);

// Before a result: no lit days, and from now on the calendars pre-paint their
// cells, so the current day shows in the selection colours.
void PrepareForResult(TCalendarLighted* first, TCalendarLighted* second);

// Months, captions and lit days of a computed pair.
void ShowCalendarPair(const CalendarPair& pair, TCalendarLighted* first, QLabel* firstCaption,
                      TCalendarLighted* second, QLabel* secondCaption);

} // namespace movira
