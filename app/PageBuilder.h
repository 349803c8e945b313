// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers that place the controls of a page at their pixel positions,
// and that tell screen readers what they are.

#include "widgets/Shape.h"

#include <QFlags>
#include <QLabel>
#include <QRect>

#include <optional>

namespace movira {

enum class LabelOption {
    AutoSize = 0x1,    // the box fits the text; only left and top count
    Centred = 0x2,     // text centred horizontally (always at the top)
    Transparent = 0x4, // no background of its own
    OnBand = 0x8,      // drawn on a title bar or calendar band, not on the page
};
Q_DECLARE_FLAGS(LabelOptions, LabelOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LabelOptions)

// A label; without a colour it writes in the window-text colour. A fixed
// colour on the page is kept readable on the window colour (maroon on a dark
// desktop becomes a lighter maroon), also when the palette changes later.
QLabel* AddLabel(QWidget* page, const char* name, const QString& text, const QRect& box,
                 const QFont& font, LabelOptions options,
                 std::optional<QColor> color = std::nullopt);

TShape* AddShape(QWidget* page, const char* name, TShape::Kind kind, const QRect& box);

// The shapes the pages share: the title bar across the top of a page, the
// gray frame around headings, the band over a calendar, a legend swatch.
TShape* AddTitleBar(QWidget* page, const char* name);
TShape* AddFrame(QWidget* page, const char* name, const QRect& box);
TShape* AddBand(QWidget* page, const char* name, const QRect& box);
TShape* AddSwatch(QWidget* page, const char* name, const QPoint& at, const QColor& color);

// The band over a page calendar with its month caption, over the left
// (first) or the right calendar of a date page; returns the caption.
QLabel* AddCalendarHeading(QWidget* page, const char* bandName, const char* captionName,
                           const QFont& font, bool first);

// The fonts the pages share.
struct PageFonts {
    QFont window;  // the window font
    QFont heading; // "Arial" 13
    QFont result;  // "Arial" 15 bold
    QFont title;   // "Arial" 16 bold, on a title bar
    QFont caption; // "MS Sans Serif" 12 bold, on a calendar band
    static PageFonts Make();
};

class TCalendarLighted;
class TDateEdit;

// An input control: its accessible name (empty: named by its caption), the
// label that stands for it (may be null) and, as description, its hint.
void DescribeInput(QWidget* control, QLabel* label, const QString& name);
// A date field as an input control, and the button that opens its calendar.
void DescribeDateField(TDateEdit* field, QLabel* label, const QString& name);
// A label whose text is a result: described by what it means, never named,
// so that a screen reader reads the changing text.
void DescribeResult(QLabel* label, const QString& meaning);
// A page calendar: what it shows, and what its lit days and its lit current
// day mean.
void DescribeCalendar(TCalendarLighted* calendar, const QString& description, const QString& litDay,
                      const QString& currentLitDay);

// Keeps the focusable controls and the calendars above the labels, shapes
// and pictures, however they were created.
void RaiseAbove(std::initializer_list<QWidget*> controls);

} // namespace movira
