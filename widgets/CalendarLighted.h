// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TCalendarLighted: a month calendar that colours a set of lit days and the
// weekend days, and signals presses and double clicks on days together with
// their date (datePressed, dateDoubleClicked). The pages drive it through
// DisplayDate, ClearLightDays, AddLightDay and DefaultDrawing.

#include "widgets/Calendar.h"
#include "widgets/LightDay.h"
#include "widgets/ListDates.h"

namespace movira {

class TCalendarLighted : public TCalendar {
    Q_OBJECT
    Q_PROPERTY(QColor ColorLight READ ColorLight WRITE SetColorLight)
    Q_PROPERTY(QColor ColorLightSelect READ ColorLightSelect WRITE SetColorLightSelect)
    Q_PROPERTY(QColor ColorLightSunday READ ColorLightSunday WRITE SetColorLightSunday)
    Q_PROPERTY(QColor ColorSunday READ ColorSunday WRITE SetColorSunday)
    Q_PROPERTY(movira::LightDay WeekEnd READ WeekEnd WRITE SetWeekEnd)
    Q_PROPERTY(QString LitDayDescription READ LitDayDescription WRITE SetLitDayDescription)
    Q_PROPERTY(QString CurrentLitDayDescription READ CurrentLitDayDescription WRITE
                   SetCurrentLitDayDescription)

public:
    explicit TCalendarLighted(QWidget* parent = nullptr);

    // Empties the lit days; no repaint and no changed().
    void ClearLightDays();
    // Lights the day of date and raises changed(); the repaint comes with the
    // next DisplayDate.
    void AddLightDay(TDateTime date);
    // Days before 1899-12-31 are never lit.
    bool IsLightDay(TDateTime date) const;
    const ListDates& LightDays() const { return m_lightDays; }

    QColor ColorLight() const { return Resolve(m_colorLight); }
    void SetColorLight(const QColor& color) { Assign(m_colorLight, color); }
    void SetColorLight(QPalette::ColorRole role) { Assign(m_colorLight, role); }
    QColor ColorLightSelect() const { return Resolve(m_colorLightSelect); }
    void SetColorLightSelect(const QColor& color) { Assign(m_colorLightSelect, color); }
    void SetColorLightSelect(QPalette::ColorRole role) { Assign(m_colorLightSelect, role); }
    QColor ColorLightSunday() const { return Resolve(m_colorLightSunday); }
    void SetColorLightSunday(const QColor& color) { Assign(m_colorLightSunday, color); }
    void SetColorLightSunday(QPalette::ColorRole role) { Assign(m_colorLightSunday, role); }
    QColor ColorSunday() const { return Resolve(m_colorSunday); }
    void SetColorSunday(const QColor& color) { Assign(m_colorSunday, color); }
    void SetColorSunday(QPalette::ColorRole role) { Assign(m_colorSunday, role); }

    LightDay WeekEnd() const { return m_weekEnd; }
    void SetWeekEnd(LightDay days);

    // What a lit day means, for screen readers: appended to the day's text
    // ("día fértil"). The lit current day, painted in ColorLightSelect, reads
    // CurrentLitDayDescription when that is set ("ovulación").
    QString LitDayDescription() const { return m_litDayDescription; }
    void SetLitDayDescription(const QString& text);
    QString CurrentLitDayDescription() const { return m_currentLitDayDescription; }
    void SetCurrentLitDayDescription(const QString& text);
    // The day's text followed by what it means when it is lit.
    QString AccessibleCellText(int column, int row) const override;

signals:
    // A press on a day (also the second press of a double click), with its
    // date and the button.
    void datePressed(TDateTime date, Qt::MouseButton button);
    // A double click on a day, with DisplayDate (the pressed day only when
    // the calendar is editable).
    void dateDoubleClicked(TDateTime date);

protected:
    void DrawCell(CellCanvas& canvas, int column, int row, const QRect& rect,
                  CellState state) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event, bool doublePress);
    void CalendarDblClick();

    // The cell of the last press inside the border (x column, y row; (-1, -1)
    // between the grid and the border), for the double click that follows it.
    QPoint m_pressedCell{-1, -1};
    LightDay m_weekEnd;
    ListDates m_lightDays;
    QString m_litDayDescription;
    QString m_currentLitDayDescription;
    ThemeColor m_colorLight{QColor(255, 255, 0)};
    ThemeColor m_colorLightSelect{QColor(0, 255, 0)};
    ThemeColor m_colorLightSunday{QColor(255, 0, 0)};
    ThemeColor m_colorSunday{QColor(252, 137, 206)};
};

// The settings a month calendar on a page takes, every one alike: 197 x 106
// with a one-pixel border (cells of 27 x 14 with one-pixel lines fill the
// client area exactly), weeks from Sunday, lit current day red, no weekend
// colouring, read only, focus by click only, no pre-paint until the first
// computation.
void SetUpPageCalendar(TCalendarLighted& calendar, const QColor& colorLight, bool useCurrentDate);

} // namespace movira
