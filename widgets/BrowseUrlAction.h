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

    const QString& URL() const { return url_; }
    void SetURL(const QString& url) { url_ = url; }

    const NotifyEvent& BeforeBrowse() const { return beforeBrowse_; }
    void SetBeforeBrowse(NotifyEvent handler) { beforeBrowse_ = std::move(handler); }
    const NotifyEvent& AfterBrowse() const { return afterBrowse_; }
    void SetAfterBrowse(NotifyEvent handler) { afterBrowse_ = std::move(handler); }

    // Refreshes the enabled state and, when enabled, opens URL between
    // BeforeBrowse and AfterBrowse. Errors from those two handlers reach
    // the caller.
    void Execute();

private:
    QString url_;
    NotifyEvent beforeBrowse_;
    NotifyEvent afterBrowse_;
};

} // namespace movira
