// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told about the window itself: a frame, and the
// stack of pages inside the page control only layout (a client area, a
// filler on AT-SPI, which screen readers pass over, not the unnamed layered
// pane they would read out whenever the focus enters it). How each page
// describes its own controls is in PageBuilder.cpp.

#include "app/WindowAccessibility.h"

#include "app/rtMain.h"

#include "widgets/PageControl.h"
#include "widgets/accessibility/WidgetAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

void InstallAccessibility()
{
    InstallWidgetAccessibility();
    QAccessible::installFactory(WindowFactory);
}

} // namespace movira
