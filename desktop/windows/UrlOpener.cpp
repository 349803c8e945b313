// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/UrlOpener.h"

#include <QUrl>
#include <QWidget>

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace movira {

namespace {

UrlOpenerFunction& Opener()
{
    static UrlOpenerFunction opener;
    return opener;
}

// The shell's open operation: no verb (the default one of the address's
// kind), no parameters, no working folder. The address goes to the shell as
// one string, never through a command line of ours; the program registered
// for its kind (the browser for http and https) receives it.
bool OpenWithShell(const QString& address, const ShellRequest& request)
{
    // What does not parse strictly as a URL is no web address, and no
    // file name for the shell to open either.
    if (!QUrl(address, QUrl::StrictMode).isValid())
        return false;
    const HWND owner =
        request.owner ? reinterpret_cast<HWND>(request.owner->window()->winId()) : nullptr;
    const std::wstring file = address.toStdWString();
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(owner, nullptr, file.c_str(), nullptr, nullptr,
                                                request.showNormal ? SW_SHOWNORMAL : SW_SHOW));
    return result > 32;
}

} // namespace

bool OpenUrl(const QString& address, UrlFailureFunction, const ShellRequest& request)
{
    return Opener() ? Opener()(address) : OpenWithShell(address, request);
}

void SetUrlOpener(UrlOpenerFunction opener)
{
    Opener() = std::move(opener);
}

} // namespace movira
