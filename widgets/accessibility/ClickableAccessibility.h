// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers see of the controls that answer to the mouse alone:
// a picture (TPicture) is a graphic, or a button when it reacts to a click
// (SetPressable); a link label (TLinkLabel) is a link. A button or a link
// can be pressed through its action, which calls the control's Click() once
// the screen reader's request has been answered: the request must not wait
// for what the click opens (an error box, a browser).

#include <QString>

class QAccessibleInterface;
class QObject;

namespace movira {

// The accessibility factory of pictures and link labels;
// InstallWidgetAccessibility (WidgetAccessibility.h) installs it.
QAccessibleInterface* ClickableAccessibleFactory(const QString& key, QObject* object);

} // namespace movira
