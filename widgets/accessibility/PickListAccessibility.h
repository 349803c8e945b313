// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers are told of a drop-down list the user can only pick
// from: its name and value, and each entry as an item of the list.

#include <QAccessible>

namespace movira {

QAccessibleInterface* PickListAccessibleFactory(const QString& className, QObject* object);

} // namespace movira
