// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told about the window, and the helpers with which
// each page describes its own controls (declared in PageBuilder.h).
//
// - Input controls: a name (the label beside the control stands for it as
//   its buddy) and, as description, the hint that the status bar shows.
// - Result labels and month captions keep no name of their own: a fixed
//   name would hide their changing text, which is what a screen reader must
//   read. What they show goes into the description.
// - Calendars: what a lit day means on each of them; the calendars describe
//   themselves as tables (widgets/CalendarAccessibility).
// - The link label and the banner answer to the mouse only; for assistive
//   technology they are a link and a button that can be pressed
//   (widgets/ClickableAccessibility).
// - The stack of pages inside the page control is only layout: a client
//   area (a filler on AT-SPI), which screen readers pass over, not the
//   unnamed layered pane they would read out whenever the focus enters it.
// - Results: each computation is spoken once, through a notification, while
//   the focus stays where it is.

#include "app/Accessibility.h"

#include "app/PageBuilder.h"
#include "app/rtMain.h"

#include "widgets/Accessibility.h"
#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/PageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QStackedWidget>

#include <optional>

namespace movira {

namespace {

// The role that this window's factory gives a widget. A plain QWidget
// window would reach screen readers as a filler, and they announce and track
// frames.
std::optional<QAccessible::Role> RoleFor(QObject* object)
{
    if (qobject_cast<TMoviraForm*>(object))
        return QAccessible::Window;
    auto* stack = qobject_cast<QStackedWidget*>(object);
    if (stack && qobject_cast<TPageControl*>(stack->parentWidget()))
        return QAccessible::Client;
    return std::nullopt;
}

QAccessibleInterface* WindowFactory(const QString&, QObject* object)
{
    const std::optional<QAccessible::Role> role = RoleFor(object);
    if (!role)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), *role);
}

} // namespace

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

void InstallAccessibility()
{
    InstallWidgetAccessibility();
    QAccessible::installFactory(WindowFactory);
}

} // namespace movira
