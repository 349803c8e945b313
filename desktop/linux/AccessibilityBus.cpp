// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/AccessibilityBus.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtGlobal>

namespace movira {

void JoinAccessibilityBusFromStart()
{
    // Qt before 6.8 asks the accessibility bus whether a screen reader runs
    // only when it starts, and never follows a change (its AT-SPI
    // connection, dbusconnection.cpp up to 6.7.3: "QtDbus doesn't support
    // notifications for property changes yet"): a screen reader turned on
    // later would never hear the window. Joined to the bus from the start, as
    // GTK programs are, it hears the program on the next key press. Qt 6.8
    // (QAtSpiDBusConnection, which came with the subscription to the bus's
    // PropertiesChanged of org.a11y.Status) joins when a screen reader turns
    // IsEnabled or ScreenReaderEnabled on: measured with 6.8.2 and Orca 48
    // (orca_late_start), so there the program stays off the bus until one
    // asks. A value the user has set stands.
    if (QLibraryInfo::version() < QVersionNumber(6, 8)
        && !qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

} // namespace movira
