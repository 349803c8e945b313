// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The part every accessible item without a QObject of its own shares: a day
// of a calendar, the picked day of the drop-down, an entry of a list, a
// notification. It belongs to a widget (its parent for assistive
// technology), has no children, and its text cannot be set; it lives as long
// as that widget. A subclass gives its role, state and text, and its place
// on the screen where it has one.

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace movira {

class LeafAccessible : public QAccessibleInterface {
public:
    explicit LeafAccessible(QWidget* owner) : m_owner(owner) { }

    bool isValid() const override { return !m_owner.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_owner ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return {}; }

protected:
    // Null once the widget is gone.
    QWidget* Owner() const { return m_owner.data(); }

private:
    QPointer<QWidget> m_owner;
};

} // namespace movira
