// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CalendarLighted.h"

#include "widgets/Colors.h"
#include "widgets/Handlers.h"

#include <QMouseEvent>

#include <optional>

namespace movira {

TCalendarLighted::TCalendarLighted(QWidget* parent) : TCalendar(parent)
{
    m_colorLight = colors::Yellow;
    m_colorLightSelect = colors::Lime;
    m_colorLightSunday = colors::Red;
    m_colorSunday = colors::Pink;
    m_weekEnd = {TDayOfWeek::Sunday, TDayOfWeek::Saturday};
    // A lit day is never silent, even where nobody said what it means.
    m_litDayDescription = QStringLiteral("día resaltado");
    SetLines(GridLine::HeaderRow);
    SetHeaderColor(QPalette::Base);
    SetDefaultDrawing(false);
    resize(122, 115);
    connect(this, &TCalendar::doubleClicked, this, &TCalendarLighted::CalendarDblClick);
}

void TCalendarLighted::ClearLightDays()
{
    m_lightDays.ClearDates();
    AccessibleContentChanged();
}

void TCalendarLighted::AddLightDay(TDateTime date)
{
    m_lightDays.AddDate(date);
    AccessibleContentChanged();
    emit changed();
}

bool TCalendarLighted::IsLightDay(TDateTime date) const
{
    return date >= 1.0 && m_lightDays.ContainsDate(date);
}

void TCalendarLighted::SetWeekEnd(LightDay days)
{
    if (days == m_weekEnd)
        return;
    m_weekEnd = days;
    update();
}

void TCalendarLighted::SetLitDayDescription(const QString& text)
{
    if (text == m_litDayDescription)
        return;
    m_litDayDescription = text;
    AccessibleContentChanged();
}

void TCalendarLighted::SetCurrentLitDayDescription(const QString& text)
{
    if (text == m_currentLitDayDescription)
        return;
    m_currentLitDayDescription = text;
    AccessibleContentChanged();
}

QString TCalendarLighted::AccessibleCellText(int column, int row) const
{
    const QString text = TCalendar::AccessibleCellText(column, row);
    const std::optional<TDateTime> date = CellDate(column, row);
    if (!date || !IsLightDay(*date))
        return text;
    // The same rule as the painting: the lit current day is the one drawn
    // in ColorLightSelect.
    const bool current = CurrentCell() == QPoint(column, row);
    const QString& meaning = current && !m_currentLitDayDescription.isEmpty()
        ? m_currentLitDayDescription
        : m_litDayDescription;
    return meaning.isEmpty() ? text : text + QStringLiteral(", ") + meaning;
}

void TCalendarLighted::DrawCell(CellCanvas& canvas, int column, int row, const QRect& rect,
                                CellState state)
{
    const std::optional<TDateTime> cellDate = CellDate(column, row);
    if (!cellDate) {
        // Header row or empty cell: drawn as any calendar draws it. A day's
        // cell is drawn once, below, in the colours of what it means.
        TCalendar::DrawCell(canvas, column, row, rect, state);
        return;
    }

    const TDateTime date = *cellDate;
    const bool weekEnd = m_weekEnd.Contains(DayOfWeek(date));
    const bool lit = IsLightDay(date);

    // Without a choice the cell keeps the background it has: the selection
    // colour of the pre-paint, or what the cell before left on the canvas.
    std::optional<QColor> background;
    if (weekEnd && !isEnabled()) {
        // A disabled calendar does not colour its weekend days.
    } else if (state.selected) {
        if (lit)
            background = ColorLightSelect();
    } else if (lit) {
        background = weekEnd ? ColorLightSunday() : ColorLight();
    } else {
        background = weekEnd ? ColorSunday() : Color();
    }
    if (background) {
        canvas.background = *background;
        // The fixed colours of lit days are light: on a dark desktop the
        // palette's text would vanish on them.
        if (colors::ContrastRatio(canvas.text, canvas.background) < 3.0)
            canvas.text = colors::ContrastingText(canvas.background);
    }
    DrawCellText(canvas, rect, CellCaption(column, row));
}

void TCalendarLighted::mousePressEvent(QMouseEvent* event)
{
    Press(event, false);
}

void TCalendarLighted::mouseDoubleClickEvent(QMouseEvent* event)
{
    Press(event, true);
}

void TCalendarLighted::Press(QMouseEvent* event, bool doublePress)
{
    // The border is not part of the grid: presses on it reach nothing.
    const DeviceGrid grid = GridOnScreen();
    const QPoint pixel = DevicePixel(event);
    if (!grid.client.contains(pixel))
        return;
    RunGuarded([&] {
        // The cell drawn under the pointer, by the grid the painting lays;
        // kept for the double click that may follow.
        m_pressedCell = grid.CellAt(pixel);

        if (doublePress)
            TCalendar::mouseDoubleClickEvent(event);
        else
            TCalendar::mousePressEvent(event);

        const std::optional<TDateTime> date = CellDate(m_pressedCell.x(), m_pressedCell.y());
        if (!date)
            return;
        emit datePressed(*date, event->button());
        update();
    });
}

void TCalendarLighted::CalendarDblClick()
{
    RunGuarded([&] {
        if (DayOfCell(m_pressedCell.x(), m_pressedCell.y()))
            emit dateDoubleClicked(DisplayDate());
    });
}

void SetUpPageCalendar(TCalendarLighted& calendar, const QColor& colorLight, bool useCurrentDate)
{
    calendar.resize(197, 106);
    calendar.SetCtl3D(false);
    calendar.setFocusPolicy(Qt::ClickFocus);
    calendar.SetReadOnly(true);
    calendar.SetStartOfWeek(0);
    calendar.SetColorLight(colorLight);
    calendar.SetColorLightSelect(colors::Red);
    calendar.SetColorSunday(QPalette::Base);
    calendar.SetWeekEnd({});
    calendar.SetDefaultDrawing(false);
    calendar.SetUseCurrentDate(useCurrentDate);
}

} // namespace movira
