// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Announcer.h"

#include "widgets/accessibility/NotificationAccessible.h"

#include <QAccessible>

namespace movira {

Announcer::Announcer(QWidget* window) : QObject(window), m_window(window) { }

Announcer::~Announcer()
{
    if (m_id != 0)
        QAccessible::deleteAccessibleInterface(m_id);
}

void Announcer::Announce(const QString& text)
{
    m_text = text;
    if (m_pending || !QAccessible::isActive())
        return;
    m_pending = true;
    const auto show = [this] { Show(); };
    QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
}

void Announcer::Show()
{
    m_pending = false;
    if (!m_window || m_text.isEmpty() || !QAccessible::isActive())
        return;
    if (m_id == 0) {
        m_id = QAccessible::registerAccessibleInterface(new NotificationAccessible(this, m_window));
    } else if (m_text != m_shownText) {
        // Screen readers keep the names they have read (Orca 48 through
        // AT-SPI's cache) until told that one has changed: without this the
        // next result would be read with the first one's text.
        QAccessibleEvent renamed(QAccessible::accessibleInterface(m_id), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    m_shownText = m_text;
    QAccessibleEvent shown(QAccessible::accessibleInterface(m_id), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace movira
