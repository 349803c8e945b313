// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility/PickListAccessibility.h"

#include "widgets/accessibility/LeafAccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace movira {

namespace {

// One entry of a pick-only list, for assistive technology only.
class ListEntryAccessible : public LeafAccessible {
public:
    ListEntryAccessible(QComboBox* list, int index) : LeafAccessible(list), m_index(index) { }

    bool isValid() const override { return List() && m_index < List()->count(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && List() ? List()->itemText(m_index) : QString();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QComboBox* const list = List();
        if (!list)
            return state;
        state.readOnly = true;
        state.focusable = true;
        state.selected = list->currentIndex() == m_index;
        state.focused = state.selected && list->hasFocus();
        return state;
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(Owner()); }

    int m_index;
};

// A drop-down list the user can only pick from, as a screen reader must
// hear it: its name followed by its value when it gets the focus, and the
// new value each time the choice changes. On Linux Qt names such a list by
// its current item and lets the label beside it speak for it, and screen
// readers then read the label alone; the list names itself here, and a
// change of item moves the screen reader's focus to the item now chosen.
class PickListAccessible : public QAccessibleWidget {
public:
    explicit PickListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [list](int index) {
            if (!QAccessible::isActive() || !list->hasFocus() || index < 0)
                return;
            if (auto* self = dynamic_cast<PickListAccessible*>(
                    QAccessible::queryAccessibleInterface(list))) {
                QAccessibleEvent focus(self->child(index), QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }

    ~PickListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_entryIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return widget()->accessibleName() + QStringLiteral(": ") + list()->currentText();
        case QAccessible::Value:
            return list()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The label beside the list is left out: a screen reader would read it
    // in place of the name, without the value.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        auto all = QAccessibleWidget::relations(match);
        all.removeIf([](const auto& relation) { return relation.second & QAccessible::Label; });
        return all;
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= list()->count())
            return nullptr;
        while (m_entryIds.size() <= index)
            m_entryIds.append(QAccessible::registerAccessibleInterface(
                new ListEntryAccessible(list(), static_cast<int>(m_entryIds.size()))));
        return QAccessible::accessibleInterface(m_entryIds.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < m_entryIds.size(); ++index) {
            if (QAccessible::accessibleInterface(m_entryIds.at(index)) == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

private:
    mutable QList<QAccessible::Id> m_entryIds;
};

} // namespace

QAccessibleInterface* PickListAccessibleFactory(const QString&, QObject* object)
{
    auto* list = qobject_cast<QComboBox*>(object);
    return list && !list->isEditable() ? new PickListAccessible(list) : nullptr;
}

} // namespace movira
