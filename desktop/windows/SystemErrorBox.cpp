// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SystemErrorBox.h"

#include <windows.h>

#include <string>

namespace movira {

// No owner window and MB_TASKMODAL: every window of the program stops until
// the box is closed, whichever was active, as for an error that may have
// come from any of them. Windows gives the box its "OK" in the user's
// language ("Aceptar" in Spanish) and puts the focus back afterwards.
bool ShowSystemErrorBox(const QString& caption, const QString& text)
{
    const std::wstring title = caption.toStdWString();
    const std::wstring message = text.toStdWString();
    MessageBoxW(nullptr, message.c_str(), title.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    return true;
}

} // namespace movira
