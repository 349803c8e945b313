// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An action that opens a web address in the user's browser. It is enabled
// exactly while it has an address; whether the desktop managed to open the
// page is never reported.

#include <QAction>

#include <functional>

namespace movira {

class TBrowseUrlAction : public QAction {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TBrowseUrlAction(QObject* parent = nullptr);

    const QString& URL() const { return m_url; }
    void SetURL(const QString& url) { m_url = url; }

    const NotifyEvent& BeforeBrowse() const { return m_beforeBrowse; }
    void SetBeforeBrowse(NotifyEvent handler) { m_beforeBrowse = std::move(handler); }
    const NotifyEvent& AfterBrowse() const { return m_afterBrowse; }
    void SetAfterBrowse(NotifyEvent handler) { m_afterBrowse = std::move(handler); }

    // Refreshes the enabled state and, when enabled, opens URL between
    // BeforeBrowse and AfterBrowse. Errors from those two handlers reach
    // the caller.
    void Execute();

private:
    QString m_url;
    NotifyEvent m_beforeBrowse;
    NotifyEvent m_afterBrowse;
};

} // namespace movira
