// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Speaks a text through assistive technology without moving the focus: a
// result that a computation has just written into labels the user is not on.
//
// Screen readers speak what happens to the focused control; a label that
// changes elsewhere only reports a new name, which they ignore. What they do
// speak at once is a notification that appears. The announcer is such a
// notification with no widget and no pixels of its own
// (widgets/accessibility/NotificationAccessible.h): each Announce()
// gives it the text as its name (reported changed, for screen readers that
// keep names) and reports it shown, once the event being handled is over (a
// focus change that the same key causes comes first, so the result is what
// is heard last).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace movira {

class Announcer : public QObject {
    Q_OBJECT
public:
    // window: the top-level widget whose accessible tree the notification
    // belongs to; the announcer lives as its child.
    explicit Announcer(QWidget* window);
    ~Announcer() override;

    void Announce(const QString& text);
    // The text of the last announcement, also while accessibility is off.
    QString Text() const { return m_text; }

private:
    void Show();

    QPointer<QWidget> m_window;
    QString m_text;
    QString m_shownText; // the name the notification was last shown with
    unsigned m_id = 0;   // QAccessible::Id of the notification, 0 until first shown
    bool m_pending = false;
};

} // namespace movira
