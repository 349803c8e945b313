// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BrowseUrlAction.h"

#include "desktop/UrlOpener.h"

namespace movira {

BrowseUrlAction::BrowseUrlAction(QObject* parent) : QAction(parent)
{
    setEnabled(false);
}

void BrowseUrlAction::Execute()
{
    setEnabled(!m_url.isEmpty());
    if (!isEnabled())
        return;
    emit aboutToBrowse();
    // Whether the page opened or not, nobody is told; the action belongs to
    // no window.
    static_cast<void>(OpenUrl(m_url, {}, {nullptr, true}));
    emit browsed();
}

} // namespace movira
