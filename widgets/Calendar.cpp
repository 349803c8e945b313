// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Calendar.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Errors.h"
#include "core/RegionalSettings.h"
#include "widgets/CalendarAccessibility.h"
#include "widgets/Colors.h"
#include "widgets/Handlers.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace movira {

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 7;

// Sets the flag for the lifetime of the scope, also when it is left by an
// exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

// The locale's long name of a weekday numbered 0 (Sunday) ... 6 (Saturday).
QString LongDayName(int weekday)
{
    return QLocale::system().dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat);
}

} // namespace

QColor TCalendar::ColorSetting::Resolve(const QPalette& palette) const
{
    return m_system ? palette.color(m_role) : m_fixed;
}

TCalendar::TCalendar(QWidget* parent) : QWidget(parent)
{
    InstallCalendarAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_displayDate = Today();
    LayOutMonth();
}

void TCalendar::SetDisplayDate(TDateTime date)
{
    if (!IsInCalendarRange(date))
        throw EDateEncodeError();
    m_displayDate = date;
    LayOutMonth();
    emit changed();
}

void TCalendar::SetStartOfWeek(int weekday)
{
    if (weekday < 0 || weekday > 6 || weekday == m_startOfWeek)
        return;
    m_startOfWeek = weekday;
    LayOutMonth();
}

void TCalendar::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void TCalendar::SetUseCurrentDate(bool use)
{
    if (use == m_useCurrentDate)
        return;
    m_useCurrentDate = use;
    if (use) {
        m_displayDate = Today();
        LayOutMonth();
    }
}

int TCalendar::Day() const { return DayNumber(m_displayDate); }
int TCalendar::Month() const { return MonthNumber(m_displayDate); }
int TCalendar::Year() const { return YearNumber(m_displayDate); }

void TCalendar::SetDay(int day)
{
    if (day < 1 || day > MonthLength(m_displayDate) || day == Day())
        return;
    ChangeDate(Year(), Month(), day);
}

void TCalendar::SetMonth(int month)
{
    if (month < 1 || month > 12 || month == Month())
        return;
    ChangeDate(Year(), month, Day());
}

void TCalendar::SetYear(int year)
{
    if (year < 1 || year == Year())
        return;
    ChangeDate(year, Month(), Day());
}

void TCalendar::ChangeDate(int year, int month, int day)
{
    const TDateTime date = EncodeDate(year, month, day); // throws before anything changes
    m_displayDate = date;
    m_useCurrentDate = false;
    LayOutMonth();
    emit changed();
}

QColor TCalendar::Color() const { return Resolve(m_color); }
void TCalendar::SetColor(const QColor& color) { Assign(m_color, color); }
void TCalendar::SetColor(QPalette::ColorRole role) { Assign(m_color, role); }
QColor TCalendar::HeaderColor() const { return Resolve(m_headerColor); }
void TCalendar::SetHeaderColor(const QColor& color) { Assign(m_headerColor, color); }
void TCalendar::SetHeaderColor(QPalette::ColorRole role) { Assign(m_headerColor, role); }

QPalette TCalendar::ColorPalette() const
{
    QPalette result = palette();
    result.setCurrentColorGroup(QPalette::Active);
    return result;
}

bool TCalendar::Assign(ColorSetting& target, const ColorSetting& value)
{
    if (target == value)
        return false;
    target = value;
    update();
    return true;
}

void TCalendar::SetGridLineWidth(int width)
{
    if (width < 0 || width == m_gridLineWidth)
        return;
    m_gridLineWidth = width;
    m_sizedFor = QSize(-1, -1);
    update();
}

void TCalendar::SyncCellSizes() const
{
    const QSize client = ClientRect().size();
    if (client == m_sizedFor)
        return;
    m_sizedFor = client;
    const int lines = (kColumns - 1) * m_gridLineWidth;
    m_columnWidth = std::max(0, (client.width() - lines) / kColumns);
    m_rowHeight = std::max(0, (client.height() - lines) / kRows);
}

int TCalendar::ColumnWidth() const
{
    SyncCellSizes();
    return m_columnWidth;
}

int TCalendar::DefaultRowHeight() const
{
    SyncCellSizes();
    return m_rowHeight;
}

void TCalendar::SetDefaultRowHeight(int height)
{
    SyncCellSizes();
    if (height < 0 || height == m_rowHeight)
        return;
    m_rowHeight = height;
    update();
}

void TCalendar::SetLines(GridLines lines)
{
    if (lines == m_lines)
        return;
    m_lines = lines;
    update();
}

void TCalendar::SetDefaultDrawing(bool on)
{
    if (on == m_defaultDrawing)
        return;
    m_defaultDrawing = on;
    update();
}

void TCalendar::SetCtl3D(bool on)
{
    if (on == m_ctl3D)
        return;
    m_ctl3D = on;
    update();
}

void TCalendar::LayOutMonth()
{
    const FlagScope updating(m_updating);
    const CivilDate shown = DecodeDate(m_displayDate);
    const int firstWeekday = DayOfWeek(EncodeDate(shown.year, shown.month, 1)) + 1; // 1 Sunday ... 7 Saturday
    const int before = (firstWeekday - m_startOfWeek + 7) % 7;
    // The 1st lands in column before - 1; before == 0 stands for the last
    // column of week row 1.
    m_firstCellDay = before == 0 ? -5 : 2 - before;
    const int offset = shown.day - m_firstCellDay;
    SelectCell(offset % kColumns, offset / kColumns + 1);
    update();
    AccessibleContentChanged();
}

QString TCalendar::CellCaption(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return {};
    if (row == 0) {
        const auto& names = CurrentRegionalSettings().shortDayNames;
        return QString::fromStdString(names[(m_startOfWeek + column) % 7]);
    }
    const int day = column + m_firstCellDay + 7 * (row - 1);
    if (day < 1 || day > MonthLength(m_displayDate))
        return {};
    return QString::number(day);
}

std::optional<TDateTime> TCalendar::CellDate(int column, int row) const
{
    bool isDay = false;
    const int day = CellCaption(column, row).toInt(&isDay);
    if (row < 1 || !isDay)
        return std::nullopt;
    return EncodeDate(Year(), Month(), day);
}

QString TCalendar::AccessibleCellText(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return {};
    if (row == 0)
        return LongDayName((m_startOfWeek + column) % 7);
    const std::optional<TDateTime> date = CellDate(column, row);
    if (!date)
        return {};
    return LongDayName(DayOfWeek(*date)) + u' '
           + QString::fromStdString(FormatDate(kLongDatePattern, *date));
}

void TCalendar::AccessibleContentChanged()
{
    // A computation changes the month and a dozen lit days in one go: one
    // notification after it is enough, and none while nobody listens.
    if (m_accessibleUpdatePending || !QAccessible::isActive())
        return;
    m_accessibleUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_accessibleUpdatePending = false;
            NotifyCalendarContentChanged(this);
        },
        Qt::QueuedConnection);
}

QRect TCalendar::ClientRect() const
{
    const int border = BorderWidth();
    return rect().adjusted(border, border, -border, -border);
}

QRect TCalendar::CellClientRect(int column, int row) const
{
    const int pitchX = ColumnWidth() + m_gridLineWidth;
    const int pitchY = DefaultRowHeight() + m_gridLineWidth;
    return QRect(column * pitchX, row * pitchY, ColumnWidth(), DefaultRowHeight());
}

QRect TCalendar::CellRect(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return {};
    return CellClientRect(column, row).translated(ClientRect().topLeft());
}

QPoint TCalendar::CellAt(QPoint clientPos) const
{
    const int pitchX = ColumnWidth() + m_gridLineWidth;
    const int pitchY = DefaultRowHeight() + m_gridLineWidth;
    if (clientPos.x() < 0 || clientPos.y() < 0 || pitchX <= 0 || pitchY <= 0)
        return {-1, -1};
    const int column = clientPos.x() / pitchX;
    const int row = clientPos.y() / pitchY;
    if (column >= kColumns || row >= kRows)
        return {-1, -1};
    return {column, row};
}

bool TCalendar::SelectCell(int column, int row)
{
    if (!m_updating && m_readOnly)
        return false;
    if (row < 1 || CellCaption(column, row).isEmpty())
        return false;
    const QPoint cell(column, row);
    if (cell != m_currentCell) {
        m_currentCell = cell;
        update();
        if (!m_updating)
            AccessibleContentChanged(); // LayOutMonth notifies by itself
    }
    return true;
}

void TCalendar::Click()
{
    emit clicked();
    const QString caption = CellCaption(m_currentCell.x(), m_currentCell.y());
    if (!caption.isEmpty())
        SetDay(caption.toInt());
}

void TCalendar::DblClick()
{
    emit doubleClicked();
}

QPoint TCalendar::ClientPos(const QMouseEvent* event) const
{
    return event->position().toPoint() - ClientRect().topLeft();
}

void TCalendar::GridPress(QMouseEvent* event, bool doublePress)
{
    m_selecting = false;
    if (event->button() != Qt::LeftButton)
        return;
    if (doublePress) {
        DblClick();
        return;
    }
    const QPoint cell = CellAt(ClientPos(event));
    if (cell.y() < 1)
        return; // the header row and the area outside the cells select nothing
    m_selecting = true;
    SelectCell(cell.x(), cell.y());
}

void TCalendar::mousePressEvent(QMouseEvent* event)
{
    RunGuarded([&] { GridPress(event, false); });
}

void TCalendar::mouseDoubleClickEvent(QMouseEvent* event)
{
    RunGuarded([&] { GridPress(event, true); });
}

void TCalendar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting)
        return;
    const QPoint cell = CellAt(ClientPos(event));
    if (cell.y() >= 1)
        SelectCell(cell.x(), cell.y());
}

void TCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    RunGuarded([&] { Click(); });
}

void TCalendar::keyPressEvent(QKeyEvent* event)
{
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    default: QWidget::keyPressEvent(event); return;
    }
    const QPoint target = m_currentCell + step;
    if (target.x() < 0 || target.x() >= kColumns || target.y() < 1 || target.y() >= kRows)
        return;
    RunGuarded([&] {
        SelectCell(target.x(), target.y());
        Click();
    });
}

void TCalendar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Qt announces the calendar itself once the focus has moved; the day
    // follows it.
    QMetaObject::invokeMethod(
        this, [this] { NotifyCalendarFocus(this); }, Qt::QueuedConnection);
}

void TCalendar::DrawCellText(CellCanvas& canvas, const QRect& rect, const QString& text) const
{
    QPainter& painter = canvas.painter;
    painter.fillRect(rect, canvas.background);
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    const int left = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
    const int top = rect.top() + (rect.height() - metrics.height()) / 2;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(canvas.text);
    painter.drawText(left, top + metrics.ascent(), text);
    painter.restore();
}

void TCalendar::DrawCell(CellCanvas& canvas, int column, int row, const QRect& rect, CellState)
{
    DrawCellText(canvas, rect, CellCaption(column, row));
}

void TCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBorder(painter);

    const QRect client = ClientRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    // Day numbers of a few pixels blur when smoothed; drawn plain they stay
    // sharp, the way the desktop draws small control text.
    QFont cellFont = font();
    cellFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(cellFont);

    const QPalette pal = ColorPalette();
    const QColor color = Color();
    const QColor headerColor = HeaderColor();
    const QColor windowText = colors::WindowText(pal);
    // The window background under the cells, as the desktop erases it.
    painter.fillRect(QRect(QPoint(0, 0), client.size()), color);

    CellCanvas canvas{painter, color, windowText};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell = CellClientRect(column, row);
            CellState state;
            state.fixed = row == 0;
            state.selected = !state.fixed && QPoint(column, row) == m_currentCell;
            state.focused = state.selected && hasFocus();
            if (m_defaultDrawing) {
                canvas.text = windowText;
                if (state.selected || state.focused) {
                    canvas.background = colors::Highlight(pal);
                    canvas.text = colors::HighlightText(pal);
                } else {
                    canvas.background = state.fixed ? headerColor : color;
                }
                painter.fillRect(cell, canvas.background);
            }
            DrawCell(canvas, column, row, cell, state);
            if (m_defaultDrawing && state.focused)
                DrawFocusRect(painter, cell, canvas.text);
            if (m_defaultDrawing && state.fixed && m_ctl3D)
                DrawHeaderEdge(painter, cell);
        }
    }
    DrawLines(painter);
}

void TCalendar::DrawBorder(QPainter& painter) const
{
    const QPalette pal = ColorPalette();
    if (m_ctl3D) {
        qDrawWinPanel(&painter, rect(), pal, true);
    } else {
        painter.setPen(colors::WindowText(pal));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TCalendar::DrawLines(QPainter& painter) const
{
    const int width = m_gridLineWidth;
    if (width <= 0)
        return;
    const int pitchX = ColumnWidth() + width;
    const int pitchY = DefaultRowHeight() + width;
    const int gridWidth = kColumns * pitchX;
    const int gridHeight = kRows * pitchY;
    const int headerHeight = DefaultRowHeight();
    const QColor background = Color();
    const QColor headerBackground = HeaderColor();
    const QColor weekLine = background == colors::Silver ? colors::Gray : colors::Silver;

    const auto columnLines = [&](int top, int bottom, const QColor& lineColor) {
        for (int column = 0; column < kColumns; ++column)
            painter.fillRect(QRect(column * pitchX + ColumnWidth(), top, width, bottom - top), lineColor);
    };
    const auto rowLines = [&](int firstRow, int lastRow, const QColor& lineColor) {
        for (int row = firstRow; row <= lastRow; ++row)
            painter.fillRect(QRect(0, row * pitchY + headerHeight, gridWidth, width), lineColor);
    };

    // Lines that are switched off take the background of their area first, so
    // that a line that is on wins where the two cross.
    if (!m_lines.testFlag(GridLine::HeaderColumns))
        columnLines(0, headerHeight, headerBackground);
    if (!m_lines.testFlag(GridLine::HeaderRow))
        rowLines(0, 0, headerBackground);
    if (!m_lines.testFlag(GridLine::WeekColumns))
        columnLines(pitchY, gridHeight, background);
    if (!m_lines.testFlag(GridLine::WeekRows))
        rowLines(1, kRows - 1, background);

    if (m_lines.testFlag(GridLine::HeaderColumns))
        columnLines(0, headerHeight, colors::Black);
    if (m_lines.testFlag(GridLine::WeekColumns))
        columnLines(pitchY, gridHeight, weekLine);
    if (m_lines.testFlag(GridLine::WeekRows))
        rowLines(1, kRows - 1, weekLine);
    if (m_lines.testFlag(GridLine::HeaderRow))
        rowLines(0, 0, colors::Black);
}

void TCalendar::DrawHeaderEdge(QPainter& painter, const QRect& rect) const
{
    // A raised inner edge on the sides that have a line.
    const QPalette pal = ColorPalette();
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    QRect edge = rect;
    if (!m_lines.testFlag(GridLine::HeaderColumns))
        edge.setRight(edge.right() + m_gridLineWidth);
    if (m_lines.testFlag(GridLine::HeaderRow)) {
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), light);
        painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), dark);
    }
    if (m_lines.testFlag(GridLine::HeaderColumns)) {
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), light);
        painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), dark);
    }
}

void TCalendar::DrawFocusRect(QPainter& painter, const QRect& rect, const QColor& color) const
{
    painter.save();
    QPen pen(color, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace movira
