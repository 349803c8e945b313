// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace movira {

namespace {

bool OpenWithDesktop(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

UrlOpenerFunction& Opener()
{
    static UrlOpenerFunction opener;
    return opener;
}

} // namespace

bool OpenUrl(const QString& address)
{
    return Opener() ? Opener()(address) : OpenWithDesktop(address);
}

void SetUrlOpener(UrlOpenerFunction opener)
{
    Opener() = std::move(opener);
}

} // namespace movira
