// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TCalendar: a month shown as a grid of 7 x 7 cells. Row 0 holds the short
// weekday names, rows 1 to 6 the weeks; column 0 is the weekday StartOfWeek.
// DisplayDate's month is the month shown and its day the current cell.
//
// Painting runs cell by cell, header row first: an optional pre-paint
// (DefaultDrawing), the cell painting (DrawCell, which subclasses extend),
// the focus rectangle, then the lines between cells. The background and
// text colour left by one cell carry over to the next, like a shared canvas;
// a subclass that keeps a cell's background relies on that.
//
// Sizes and positions are device-independent pixels. On a scaled desktop the
// grid is laid on the device's own pixels (DeviceGrid): at 150 % a logical
// pixel is a pixel and a half, and rounding each edge on its own would give
// cells and lines of uneven width. Painting and the mouse use the same grid.

#include "core/DateTime.h"
#include "widgets/Colors.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <optional>

class QPainter;

namespace movira {

class TCalendar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double DisplayDate READ DisplayDate WRITE SetDisplayDate)
    Q_PROPERTY(int StartOfWeek READ StartOfWeek WRITE SetStartOfWeek)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool UseCurrentDate READ UseCurrentDate WRITE SetUseCurrentDate)
    Q_PROPERTY(int Day READ Day WRITE SetDay STORED false)
    Q_PROPERTY(int Month READ Month WRITE SetMonth STORED false)
    Q_PROPERTY(int Year READ Year WRITE SetYear STORED false)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor HeaderColor READ HeaderColor WRITE SetHeaderColor)
    Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int ColumnWidth READ ColumnWidth)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(int FirstCellDay READ FirstCellDay)

public:
    // The four switchable sets of lines between cells.
    enum class GridLine {
        HeaderColumns = 0x1, // between the header cells
        HeaderRow = 0x2,     // under the header row
        WeekColumns = 0x4,   // between the columns of the week rows
        WeekRows = 0x8,      // between the week rows
    };
    Q_DECLARE_FLAGS(GridLines, GridLine)

    explicit TCalendar(QWidget* parent = nullptr);

    TDateTime DisplayDate() const { return m_displayDate; }
    // Stores date, lays the month out and raises changed(), also when date
    // is the date already shown. EDateEncodeError (and nothing changes) when
    // date lies outside years 1 ... 9999.
    void SetDisplayDate(TDateTime date);

    int StartOfWeek() const { return m_startOfWeek; }
    void SetStartOfWeek(int weekday); // 0 Sunday ... 6 Saturday; others ignored

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    bool UseCurrentDate() const { return m_useCurrentDate; }
    void SetUseCurrentDate(bool use);

    // Views of DisplayDate. The setters ignore values below 1, a month above
    // 12, a day above the shown month's length and the current value; a day
    // that the new month or year lacks raises EDateEncodeError.
    int Day() const;
    int Month() const;
    int Year() const;
    void SetDay(int day);
    void SetMonth(int month);
    void SetYear(int year);

    // Background of the week rows and of the header row. A colour given as a
    // palette role follows the palette (the desktop's light or dark scheme).
    QColor Color() const;
    void SetColor(const QColor& color);
    void SetColor(QPalette::ColorRole role);
    QColor HeaderColor() const;
    void SetHeaderColor(const QColor& color);
    void SetHeaderColor(QPalette::ColorRole role);

    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);

    // Computed from the client area whenever its size changes; a row height
    // set by hand holds until then.
    int ColumnWidth() const;
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    GridLines Lines() const { return m_lines; }
    void SetLines(GridLines lines);

    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool on);

    // On: a sunken two-pixel edge around the client area; off: a plain
    // one-pixel line.
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool on);

    int FirstCellDay() const { return m_firstCellDay; }
    QPoint CurrentCell() const { return m_currentCell; } // x column, y row
    // The day that a screen reader is on: the current cell, unless the arrow
    // keys have moved on from it in a read-only calendar, where they cannot
    // move the current cell. It is never painted.
    QPoint ReadingCell() const { return m_readingCell; }

    // Recomputes FirstCellDay and the current cell from DisplayDate and
    // StartOfWeek, and schedules a repaint.
    void LayOutMonth();

    // The one mapping between the days of the month on view and the cells,
    // used by painting, the mouse, the keyboard, Click and assistive
    // technology alike: the day in a cell (none for the header row, a cell
    // outside the month or outside the grid), and the cell of a day of the
    // month ((-1, -1) for a day it does not have). Which cell lies under a
    // point is the DeviceGrid's answer, for the painting and for every press
    // (the lit calendar's too); assistive technology places the cells by
    // CellRect, their logical rectangles.
    std::optional<int> DayOfCell(int column, int row) const;
    QPoint CellOfDay(int day) const;

    // Row 0: the short weekday name; rows 1-6: the day number, or "" for a
    // cell outside the month (and for a cell outside the grid).
    QString CellCaption(int column, int row) const;

    // What a screen reader reads for a cell: the long weekday name in the
    // header row, the weekday and the full date of a day ("miércoles 8 de
    // octubre de 2025"), "" for an empty cell or one outside the grid.
    virtual QString AccessibleCellText(int column, int row) const;
    // The date of the day in a cell; none for the header row and empty cells.
    std::optional<TDateTime> CellDate(int column, int row) const;

    // Client area and cells in widget coordinates (the border lies outside);
    // a cell outside the grid gives an empty rectangle.
    int BorderWidth() const { return m_ctl3D ? 2 : 1; }
    QRect ClientRect() const;
    QRect CellRect(int column, int row) const;

signals:
    void changed();
    void clicked();
    void doubleClicked();

protected:
    struct CellState {
        bool fixed = false;    // header row
        bool focused = false;  // current cell of a calendar with the focus
        bool selected = false; // current cell
    };

    // What the previous cell's painting left behind. The painter draws in
    // device pixels; text is drawn at the font's logical size.
    struct CellCanvas {
        QPainter& painter;
        QColor background;
        QColor text;
        qreal ratio = 1;            // device pixels per logical pixel
        QTransform deviceToPainter; // world transform that draws in device pixels
        QRect client;               // the painter's clip, in device pixels
        QFontMetrics metrics;       // of the painter's font, for every cell
        // Advance widths of the texts drawn so far in the painter's font, by
        // every calendar (TextWidths).
        QHash<QString, int>& widths;
    };

    // The grid in whole device pixels: the column and row pitches and the
    // line width are the logical ones times the device pixel ratio, rounded
    // down (the line to the nearest, at least one pixel), so that all cells
    // are equal and the grid stays inside the client area. At ratio 1 it is
    // the logical grid itself.
    struct DeviceGrid {
        QRect client;        // the client area in device pixels
        int border = 0;      // the border's width around it
        int columnPitch = 0; // cell width plus line width
        int rowPitch = 0;
        int line = 0;
        QRect Cell(int column, int row) const;
        // The cell under a device pixel, or (-1, -1); a line belongs to the
        // cell before it.
        QPoint CellAt(QPoint devicePixel) const;
    };
    // The grid for a control whose top-left corner lies at origin (device
    // pixels, possibly between two) on a device of the ratio given.
    DeviceGrid GridOnDevice(qreal ratio, QPointF origin) const;
    // The grid as the control is painted in its window, and the device pixel
    // under a mouse event on that grid.
    DeviceGrid GridOnScreen() const;
    QPoint DevicePixel(const QMouseEvent* event) const;
    // A logical length in whole device pixels as the grid rounds a pitch.
    static int DevicePitch(int logical, qreal ratio);

    // The calendar's palette in the active group: the colours do not change
    // with focus or with the enabled state.
    QPalette ColorPalette() const;
    QColor Resolve(const ThemeColor& color) const { return color.Resolve(ColorPalette()); }
    // Stores value and repaints; false when nothing changed.
    bool Assign(ThemeColor& target, const ThemeColor& value);

    // Paints one cell with rect in device pixels: the caption, centred
    // and opaque on the canvas's background.
    virtual void DrawCell(CellCanvas& canvas, int column, int row, const QRect& rect,
                          CellState state);
    // Fills rect with the canvas's background and draws text centred on it,
    // clipped to rect.
    void DrawCellText(CellCanvas& canvas, const QRect& rect, const QString& text) const;

    // Makes the cell current when the calendar is laying out or not read
    // only, and the cell holds a day. Answers whether it did.
    bool SelectCell(int column, int row);

    virtual void Click();
    virtual void DblClick();

    // Tells assistive technology, once the current event has been handled,
    // that the month, the current day or what a day means has changed.
    void AccessibleContentChanged();

    // Client coordinates of a mouse event.
    QPoint ClientPos(const QMouseEvent* event) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ChangeDate(int year, int month, int day);
    // Moves the reading cell by step (columns, rows) when a day lies there.
    void MoveReadingCell(QPoint step);
    void SyncCellSizes() const;
    QRect CellClientRect(int column, int row) const;
    void GridPress(QMouseEvent* event, bool doublePress);
    void DrawBorder(QPainter& painter, const DeviceGrid& grid) const;
    void DrawLines(QPainter& painter, const DeviceGrid& grid) const;
    void DrawHeaderEdge(QPainter& painter, const QRect& rect) const;
    void DrawFocusRect(QPainter& painter, const QRect& rect, const QColor& color) const;

    TDateTime m_displayDate = 0;
    int m_startOfWeek = 0;
    int m_firstCellDay = 1;
    QPoint m_currentCell{0, 1};
    QPoint m_readingCell{0, 1};
    bool m_readOnly = false;
    bool m_useCurrentDate = true;
    bool m_updating = false;  // LayOutMonth is moving the current cell
    bool m_selecting = false; // a left press in a week row awaits its release
    bool m_accessibleUpdatePending = false;
    ThemeColor m_color{QPalette::Base};
    ThemeColor m_headerColor{QPalette::Window};
    int m_gridLineWidth = 1;
    GridLines m_lines = GridLines(GridLine::HeaderColumns) | GridLine::HeaderRow
        | GridLine::WeekColumns | GridLine::WeekRows;
    bool m_defaultDrawing = true;
    bool m_ctl3D = true;
    mutable QSize m_sizedFor{-1, -1}; // client size the cell sizes belong to
    mutable int m_columnWidth = 0;
    mutable int m_rowHeight = 24;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCalendar::GridLines)

} // namespace movira
