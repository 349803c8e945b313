// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility/DateEditAccessibility.h"

#include "core/DateFormat.h"
#include "core/RegionalSettings.h"
#include "widgets/DateEdit.h"
#include "widgets/accessibility/LeafAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QDate>
#include <QHash>

namespace movira {

namespace {

// The day picked in the drop-down.
class PopupDayAccessible : public LeafAccessible {
public:
    PopupDayAccessible(QWidget* grid, QDate day) : LeafAccessible(grid), m_day(day) { }

    QDate day() const { return m_day; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        // Qt numbers the weekdays 1 (Monday) ... 7 (Sunday); the settings' start on Sunday.
        const std::string& day = CurrentRegionalSettings().longDayNames[m_day.dayOfWeek() % 7];
        return QString::fromStdString(day + ' ' + FormatDate(kLongDatePattern, FromQDate(m_day)));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.focusable = true;
        state.selectable = true;
        QWidget* grid = Owner();
        auto* calendar = grid ? qobject_cast<QCalendarWidget*>(grid->parentWidget()) : nullptr;
        state.selected = calendar && calendar->selectedDate() == m_day;
        state.focused = state.selected && grid->isVisible();
        state.invisible = !grid || !grid->isVisible();
        return state;
    }

private:
    QDate m_day;
};

// The month grid, as a list that hands out its picked day only.
class PopupGridAccessible : public QAccessibleWidget {
public:
    explicit PopupGridAccessible(QWidget* grid) : QAccessibleWidget(grid, QAccessible::List) { }

    ~PopupGridAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_days))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (auto* calendar = qobject_cast<QCalendarWidget*>(widget()->parentWidget())) {
                const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
                return QString::fromStdString(FormatDate(kMonthCaptionPattern, FromQDate(first)));
            }
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    // A day is placed by its number, though the list hands out only the day
    // picked, through focusChild().
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* day = dynamic_cast<const PopupDayAccessible*>(child);
        return day ? day->day().day() - 1 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override
    {
        auto* calendar = qobject_cast<QCalendarWidget*>(widget()->parentWidget());
        return calendar && widget()->isVisible() ? Day(calendar->selectedDate()) : nullptr;
    }

    QAccessibleInterface* Day(QDate day) const
    {
        QAccessible::Id& id = m_days[day];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new PopupDayAccessible(widget(), day));
        return QAccessible::accessibleInterface(id);
    }

private:
    mutable QHash<QDate, QAccessible::Id> m_days;
};

} // namespace

QAccessibleInterface* DateEditAccessibleFactory(const QString&, QObject* object)
{
    // The month grid is the item view inside the drop-down's calendar.
    auto* grid = qobject_cast<QAbstractItemView*>(object);
    QObject* calendar = grid ? grid->parent() : nullptr;
    if (calendar && qobject_cast<QCalendarWidget*>(calendar) && calendar->parent()
        && calendar->parent()->property(kDateDropDownProperty).toBool())
        return new PopupGridAccessible(grid);
    return nullptr;
}

void FocusPickedDay(QCalendarWidget* calendar, QWidget* grid)
{
    if (!QAccessible::isActive() || !grid || !grid->isVisible())
        return;
    if (auto* list =
            dynamic_cast<PopupGridAccessible*>(QAccessible::queryAccessibleInterface(grid))) {
        QAccessibleEvent focus(list->Day(calendar->selectedDate()), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace movira
