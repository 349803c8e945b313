// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PageBuilder.h"

#include "app/LayoutFonts.h"

#include "widgets/CalendarLighted.h"
#include "widgets/Colors.h"
#include "widgets/DateEdit.h"
#include "widgets/Fonts.h"
#include "widgets/PageControl.h"

namespace movira {

namespace {

// The pages' title bands: the desktop has no title-bar colour to offer, the
// selection colour is the nearest the palette has.
const ThemeColor ActiveTitleBar{QPalette::Highlight};
const ThemeColor HotTrack{QPalette::Highlight, 125};

} // namespace

QLabel* AddLabel(QWidget* page, const char* name, const QString& text, const QRect& box,
                 const QFont& font, LabelOptions options, std::optional<QColor> color)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    const Qt::Alignment horizontal =
        options.testFlag(LabelOption::Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setAutoFillBackground(!options.testFlag(LabelOption::Transparent));
    if (color && options.testFlag(LabelOption::OnBand)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    } else if (color) {
        KeepTextColor(label, *color, true);
    }
    label->setGeometry(box);
    if (options.testFlag(LabelOption::AutoSize))
        label->adjustSize();
    return label;
}

TShape* AddShape(QWidget* page, const char* name, TShape::Kind kind, const QRect& box)
{
    auto* shape = new TShape(kind, page);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setGeometry(box);
    return shape;
}

TShape* AddTitleBar(QWidget* page, const char* name)
{
    TShape* bar = AddShape(page, name, TShape::Kind::RoundRect, {10, 8, 417, 25});
    bar->SetFill(ActiveTitleBar);
    bar->SetOutline(HotTrack);
    return bar;
}

TShape* AddFrame(QWidget* page, const char* name, const QRect& box)
{
    TShape* frame = AddShape(page, name, TShape::Kind::RoundRect, box);
    frame->SetNoFill();
    frame->SetOutline(colors::Gray);
    return frame;
}

TShape* AddBand(QWidget* page, const char* name, const QRect& box)
{
    TShape* band = AddShape(page, name, TShape::Kind::Rectangle, box);
    band->SetFill(ActiveTitleBar);
    return band;
}

TShape* AddSwatch(QWidget* page, const char* name, const QPoint& at, const QColor& color)
{
    TShape* swatch = AddShape(page, name, TShape::Kind::Rectangle, {at, QSize(12, 12)});
    swatch->SetFill(color);
    return swatch;
}

QLabel* AddCalendarHeading(QWidget* page, const char* bandName, const char* captionName,
                           const QFont& font, bool first)
{
    const int left = first ? 19 : 221;
    AddBand(page, bandName, {left, 190, 197, 31});
    return AddLabel(page, captionName, QString(), {left + 16, 198, 163, 16}, font,
                    LabelOption::Centred | LabelOption::Transparent | LabelOption::OnBand,
                    colors::White);
}

PageFonts PageFonts::Make()
{
    return {WindowFont(), PixelFont(QStringLiteral("Arial"), 13),
            PixelFont(QStringLiteral("Arial"), 15, true),
            PixelFont(QStringLiteral("Arial"), 16, true),
            PixelFont(QStringLiteral("MS Sans Serif"), 12, true)};
}

void RaiseAbove(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->raise();
}

// How each page describes its controls to screen readers:
//
// - Input controls: a name (the label beside the control stands for it as
//   its buddy) and, as description, the hint that the status bar shows.
// - Result labels and month captions keep no name of their own: a fixed
//   name would hide their changing text, which is what a screen reader must
//   read. What they show goes into the description.
// - Calendars: what a lit day means on each of them; the calendars describe
//   themselves as tables (widgets/accessibility/CalendarAccessibility).
// - The link label and the banner answer to the mouse only; for assistive
//   technology they are a link and a button that can be pressed
//   (widgets/accessibility/ClickableAccessibility).
// - Results: spoken through a notification while the focus stays where it
//   is; a result the page computed again unchanged is not spoken a second
//   time (TPage::TellResult).

// An input control: its name, the label that stands for it and its hint.
void DescribeInput(QWidget* control, QLabel* label, const QString& name)
{
    if (label)
        label->setBuddy(control);
    if (!name.isEmpty())
        control->setAccessibleName(name);
    control->setAccessibleDescription(Hint(control));
}

void DescribeDateField(TDateEdit* field, QLabel* label, const QString& name)
{
    DescribeInput(field, label, name);
    QWidget* button = field->PopupButton();
    button->setAccessibleName(QStringLiteral("Abrir el calendario"));
    button->setAccessibleDescription(
        QStringLiteral("Alt+Flecha abajo lo abre desde el campo de fecha"));
}

// A label whose text is a result: described, never named.
void DescribeResult(QLabel* label, const QString& meaning)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(meaning);
}

void DescribeCalendar(TCalendarLighted* calendar, const QString& description, const QString& litDay,
                      const QString& currentLitDay)
{
    calendar->setAccessibleDescription(description);
    calendar->SetLitDayDescription(litDay);
    calendar->SetCurrentLitDayDescription(currentLitDay);
}

} // namespace movira
