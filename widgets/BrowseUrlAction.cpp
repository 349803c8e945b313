// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BrowseUrlAction.h"

#include "widgets/UrlOpener.h"

namespace movira {

TBrowseUrlAction::TBrowseUrlAction(QObject* parent) : QAction(parent)
{
    setEnabled(false);
}

void TBrowseUrlAction::Execute()
{
    setEnabled(!url_.isEmpty());
    if (!isEnabled())
        return;
    if (beforeBrowse_)
        beforeBrowse_(this);
    // Whether the page opened or not, nobody is told.
    static_cast<void>(OpenUrl(url_));
    if (afterBrowse_)
        afterBrowse_(this);
}

} // namespace movira
