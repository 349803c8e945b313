// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WidgetAccessibility.h"

#include "widgets/CalendarAccessibility.h"
#include "widgets/ClickableAccessibility.h"
#include "widgets/DateEdit.h"
#include "widgets/LineEditAccessibility.h"
#include "widgets/PickListAccessibility.h"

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
