// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An action that opens a web address in the user's browser. It is enabled
// exactly while it has an address; whether the desktop managed to open the
// page is never reported.

#include <QAction>

namespace movira {

class BrowseUrlAction : public QAction {
    Q_OBJECT

public:
    explicit BrowseUrlAction(QObject* parent = nullptr);

    const QString& URL() const { return m_url; }
    void SetURL(const QString& url) { m_url = url; }

    // Refreshes the enabled state and, when enabled, opens URL between
    // aboutToBrowse and browsed.
    void Execute();

signals:
    void aboutToBrowse();
    // Emitted whether or not the desktop opened the page.
    void browsed();

private:
    QString m_url;
};

} // namespace movira
