// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told about the window, and the helpers with which
// each page describes its own controls (declared in PageBuilder.h).
//
// - Input controls: a name (the label beside the control stands for it as
//   its buddy) and, as description, the hint that the status bar shows.
// - Result labels and month captions keep no name of their own: a fixed
//   name would hide their changing text, which is what a screen reader must
//   read. What they show goes into the description.
// - Calendars: what a lit day means on each of them; the calendars describe
//   themselves as tables (widgets/CalendarAccessibility).
// - The link label and the banner answer to the mouse only; for assistive
//   technology they are a link and a button that can be pressed
//   (widgets/ClickableAccessibility).
// - The stack of pages inside the page control is only layout: a client
//   area (a filler on AT-SPI), which screen readers pass over, not the
//   unnamed layered pane they would read out whenever the focus enters it.
// - Results: each computation is spoken once, through a notification, while
//   the focus stays where it is.

#include "app/Accessibility.h"

#include "app/PageBuilder.h"
#include "app/rtMain.h"

#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/PageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QWindow>

#include <optional>

namespace movira {

namespace {

// One entry of a pick-only list, for assistive technology only.
class ListEntryAccessible : public QAccessibleInterface {
public:
    ListEntryAccessible(QComboBox* list, int index) : m_list(list), m_index(index) { }

    bool isValid() const override { return !m_list.isNull() && m_index < m_list->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_list ? m_list->itemText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_list)
            return state;
        state.readOnly = true;
        state.focusable = true;
        state.selected = m_list->currentIndex() == m_index;
        state.focused = state.selected && m_list->hasFocus();
        return state;
    }

private:
    QPointer<QComboBox> m_list;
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

// The role that this window's factory gives a widget. A plain QWidget
// window would reach screen readers as a filler, and they announce and track
// frames.
std::optional<QAccessible::Role> RoleFor(QObject* object)
{
    if (qobject_cast<TMoviraForm*>(object))
        return QAccessible::Window;
    auto* stack = qobject_cast<QStackedWidget*>(object);
    if (stack && qobject_cast<TPageControl*>(stack->parentWidget()))
        return QAccessible::Client;
    return std::nullopt;
}

QAccessibleInterface* WindowFactory(const QString&, QObject* object)
{
    if (auto* list = qobject_cast<QComboBox*>(object))
        return list->isEditable() ? nullptr : new PickListAccessible(list);
    const std::optional<QAccessible::Role> role = RoleFor(object);
    if (!role)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), *role);
}

} // namespace

// An input control: its name, the label that stands for it and its hint.
void DescribeInput(QWidget* control, QLabel* label, const QString& name)
{
    if (label)
        label->setBuddy(control);
    if (!name.isEmpty())
        control->setAccessibleName(name);
    control->setAccessibleDescription(Hint(control));
}

void DescribeDateField(TDateEdit* field, QLabel* label, const QString& name)
{
    DescribeInput(field, label, name);
    QWidget* button = field->PopupButton();
    button->setAccessibleName(QStringLiteral("Abrir el calendario"));
    button->setAccessibleDescription(
        QStringLiteral("Alt+Flecha abajo lo abre desde el campo de fecha"));
}

// A label whose text is a result: described, never named.
void DescribeResult(QLabel* label, const QString& meaning)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(meaning);
}

void DescribeCalendar(TCalendarLighted* calendar, const QString& description, const QString& litDay,
                      const QString& currentLitDay)
{
    calendar->setAccessibleDescription(description);
    calendar->SetLitDayDescription(litDay);
    calendar->SetCurrentLitDayDescription(currentLitDay);
}

void InstallAccessibility()
{
    QAccessible::installFactory(WindowFactory);
}

} // namespace movira
