// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility/CalendarAccessibility.h"

#include "core/DateFormat.h"
#include "widgets/Calendar.h"
#include "widgets/accessibility/LeafAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>

namespace movira {

namespace {

constexpr int kColumns = 7;
constexpr int kGridRows = 7; // the header row and six week rows
constexpr int kWeekRows = kGridRows - 1;
constexpr int kCells = kColumns * kGridRows;

// A place on the grid, named as the calendar names its cell. Child index,
// grid position and identity stay fixed for the calendar's life; only the
// text changes with the month, so a screen reader may keep hold of it.
class CalendarPlaceAccessible : public LeafAccessible {
public:
    CalendarPlaceAccessible(TCalendar* calendar, int index)
        : LeafAccessible(calendar),
          m_column(index % kColumns),
          m_row(index / kColumns)
    {
    }

    // Null once the calendar is gone.
    TCalendar* calendar() const { return static_cast<TCalendar*>(Owner()); }
    int index() const { return m_row * kColumns + m_column; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !calendar())
            return {};
        return calendar()->AccessibleCellText(m_column, m_row);
    }
    QRect rect() const override
    {
        if (!calendar() || !calendar()->isVisible())
            return {};
        const QRect cell = calendar()->CellRect(m_column, m_row);
        return QRect(calendar()->mapToGlobal(cell.topLeft()), cell.size());
    }

protected:
    int m_column;
    int m_row;
};

// One cell of the grid, header cells included.
class CalendarCellAccessible : public CalendarPlaceAccessible,
                               public QAccessibleTableCellInterface {
public:
    using CalendarPlaceAccessible::CalendarPlaceAccessible;

    QAccessible::Role role() const override
    {
        return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!calendar())
            return state;
        state.readOnly = true;
        state.invisible = !calendar()->isVisible();
        state.offscreen = state.invisible;
        state.disabled = !calendar()->isEnabled();
        if (m_row > 0) {
            state.selectable = calendar()->DayOfCell(m_column, m_row).has_value();
            state.selected = isSelected();
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && m_row > 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface: rows count the week rows only.
    bool isSelected() const override
    {
        return calendar() && calendar()->CurrentCell() == QPoint(m_column, m_row);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }
};

// The day under a read-only calendar's reading position, as a screen reader
// is led to it. It is not one of the table's cells: screen readers read a
// whole week, and the weekday's header, whenever the focus changes row or
// column in a table, and only the day is wanted here. Named like its cell.
class CalendarDayAccessible : public CalendarPlaceAccessible {
public:
    using CalendarPlaceAccessible::CalendarPlaceAccessible;

    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!calendar())
            return state;
        state.readOnly = true;
        state.focusable = true;
        state.invisible = !calendar()->isVisible();
        state.focused =
            calendar()->hasFocus() && calendar()->ReadingCell() == QPoint(m_column, m_row);
        return state;
    }
};

// The calendar as a table. Its cells have no QObject of their own: they are
// registered with Qt's accessibility cache when first asked for and removed
// from it when the calendar's interface goes, as Qt's item views do.
class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CalendarAccessible(TCalendar* calendar)
        : QAccessibleWidget(calendar, QAccessible::Table)
    {
    }

    ~CalendarAccessible() override
    {
        for (const auto* ids : {&m_cellIds, &m_dayIds}) {
            for (const QAccessible::Id id : *ids) {
                if (id != 0)
                    QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    TCalendar* calendar() const { return static_cast<TCalendar*>(widget()); }

    QAccessibleInterface* cell(int index) const
    {
        if (index < 0 || index >= kCells)
            return nullptr;
        QAccessible::Id& id = m_cellIds[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new CalendarCellAccessible(calendar(), index));
        return QAccessible::accessibleInterface(id);
    }

    int childCount() const override { return kCells; }
    QAccessibleInterface* child(int index) const override { return cell(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const auto* cell = dynamic_cast<const CalendarCellAccessible*>(child))
            return cell->calendar() == calendar() ? cell->index() : -1;
        // A day the reading position is on stands in its cell's place.
        if (const auto* day = dynamic_cast<const CalendarDayAccessible*>(child))
            return day->calendar() == calendar() ? day->index() : -1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = calendar()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < kCells; ++index) {
            if (calendar()->CellRect(index % kColumns, index / kColumns).contains(local))
                return cell(index);
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return calendar()->hasFocus() ? readingDay() : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && calendar()->accessibleName().isEmpty())
            return QString::fromStdString(
                FormatDate(kMonthCaptionPattern, calendar()->DisplayDate()));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = calendar()->ReadOnly();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface, over the six week rows.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= kWeekRows || column < 0 || column >= kColumns)
            return nullptr;
        return cell((row + 1) * kColumns + column);
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override { return {currentCell()}; }
    QString columnDescription(int column) const override
    {
        return calendar()->AccessibleCellText(column, 0);
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kWeekRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Read only: whole rows or columns are never selected.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

    void FocusReadingCell()
    {
        QAccessibleEvent focus(readingDay(), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }

    // The table's name is its month and every day cell may have a new text;
    // the selection (and the focus, when the calendar has it) moves to the
    // new current day.
    void ContentChanged()
    {
        QAccessibleEvent tableName(calendar(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&tableName);
        for (int index = kColumns; index < kCells; ++index) {
            if (m_cellIds[static_cast<std::size_t>(index)] == 0)
                continue; // never handed out: nobody holds an old text
            QAccessibleEvent cellName(cell(index), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&cellName);
        }
        const int current = currentIndex();
        if (current != m_notifiedCurrent) {
            if (m_notifiedCurrent >= 0) {
                QAccessibleEvent removed(cell(m_notifiedCurrent), QAccessible::SelectionRemove);
                QAccessible::updateAccessibility(&removed);
            }
            QAccessibleEvent added(cell(current), QAccessible::SelectionAdd);
            QAccessible::updateAccessibility(&added);
            m_notifiedCurrent = current;
            if (calendar()->hasFocus())
                FocusReadingCell();
        }
    }

private:
    int currentIndex() const
    {
        const QPoint current = calendar()->CurrentCell();
        return current.y() * kColumns + current.x();
    }
    QAccessibleInterface* currentCell() const { return cell(currentIndex()); }
    QAccessibleInterface* readingDay() const
    {
        const QPoint reading = calendar()->ReadingCell();
        QAccessible::Id& id =
            m_dayIds[static_cast<std::size_t>(reading.y() * kColumns + reading.x())];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new CalendarDayAccessible(calendar(), reading.y() * kColumns + reading.x()));
        return QAccessible::accessibleInterface(id);
    }

    mutable std::array<QAccessible::Id, kCells> m_cellIds{};
    mutable std::array<QAccessible::Id, kCells> m_dayIds{};
    int m_notifiedCurrent = -1;
};

QList<QAccessibleInterface*> CalendarCellAccessible::columnHeaderCells() const
{
    auto* table = dynamic_cast<CalendarAccessible*>(parent());
    if (!table)
        return {};
    return {table->cell(m_column)};
}

} // namespace

QAccessibleInterface* CalendarAccessibleFactory(const QString&, QObject* object)
{
    // Every kind of calendar (TCalendarLighted too) is the same table.
    if (auto* calendar = qobject_cast<TCalendar*>(object))
        return new CalendarAccessible(calendar);
    return nullptr;
}

void NotifyCalendarContentChanged(TCalendar* calendar)
{
    if (!calendar || !QAccessible::isActive())
        return;
    if (auto* table =
            dynamic_cast<CalendarAccessible*>(QAccessible::queryAccessibleInterface(calendar)))
        table->ContentChanged();
}

void NotifyCalendarFocus(TCalendar* calendar)
{
    if (!calendar || !calendar->hasFocus() || !QAccessible::isActive())
        return;
    if (auto* table =
            dynamic_cast<CalendarAccessible*>(QAccessible::queryAccessibleInterface(calendar)))
        table->FocusReadingCell();
}

} // namespace movira
