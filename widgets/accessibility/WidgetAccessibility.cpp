// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility/WidgetAccessibility.h"

#include "widgets/accessibility/CalendarAccessibility.h"
#include "widgets/accessibility/ClickableAccessibility.h"
#include "widgets/accessibility/DateEditAccessibility.h"
#include "widgets/accessibility/LineEditAccessibility.h"
#include "widgets/accessibility/PickListAccessibility.h"

#include <QAccessible>

namespace movira {

void InstallWidgetAccessibility()
{
    QAccessible::installFactory(CalendarAccessibleFactory);
    QAccessible::installFactory(ClickableAccessibleFactory);
    QAccessible::installFactory(DateEditAccessibleFactory);
    QAccessible::installFactory(PickListAccessibleFactory);
    InstallLineEditAccessibility();
}

} // namespace movira
