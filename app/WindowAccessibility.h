// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers are told about the window (WindowAccessibility.cpp).

namespace movira {

// Installs the accessibility factories of the window and its controls. Called
// once at start-up, before the first widget exists: Qt keeps the interface it
// made for a widget, so a factory installed later would not reach the widgets
// that already had one.
void InstallAccessibility();

} // namespace movira
