// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What assistive technology is shown of an announcer (Announcer): a
// notification of the window, named by the text last announced. It has no
// widget of its own, so no factory makes it: the announcer registers it the
// first time it shows it, and removes it when it goes.

#include "widgets/Announcer.h"
#include "widgets/accessibility/LeafAccessible.h"

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace movira {

class NotificationAccessible : public LeafAccessible {
public:
    explicit NotificationAccessible(Announcer* announcer, QWidget* window)
        : LeafAccessible(window),
          m_announcer(announcer)
    {
    }

    bool isValid() const override { return LeafAccessible::isValid() && !m_announcer.isNull(); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_announcer ? m_announcer->Text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QPointer<Announcer> m_announcer;
};

} // namespace movira
