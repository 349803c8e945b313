// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers see of the controls that answer to the mouse alone:
// a picture (TPicture) is a graphic, or a button when it reacts to a click
// (SetPressable); a link label (TLinkLabel) is a link. A button or a link
// can be pressed through its action, which calls the control's Click() once
// the screen reader's request has been answered: the request must not wait
// for what the click opens (an error box, a browser).

class QWidget;

namespace movira {

// Registers the accessibility factory of pictures and link labels; later
// calls do nothing. Both controls call it when they are built.
void InstallClickableAccessibility();

// Drops an interface made before the control's role changed (a picture made
// pressable), so that the next request gets one with the new role.
void RenewClickableAccessibility(QWidget* control);

} // namespace movira
