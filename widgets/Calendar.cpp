// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Calendar.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Errors.h"
#include "core/RegionalSettings.h"
#include "widgets/Colors.h"
#include "widgets/Handlers.h"
#include "widgets/PixelBox.h"
#include "widgets/accessibility/CalendarAccessibility.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <qdrawutil.h>

#include <algorithm>

namespace movira {

namespace {

// The advance widths of the cells' texts in one font, shared by every
// calendar: measuring a text means shaping it, which costs about as much as
// drawing it, and the same few dozen texts (day numbers, day names) come
// back in every month and on every calendar of the window.
QHash<QString, int>& TextWidths(const QFont& font, const QFontMetrics& metrics)
{
    static QHash<QString, QHash<QString, int>> byFont;
    // The key names the face, size, weight and rendering; the height tells
    // the resolutions of a font given in points apart.
    return byFont[font.key() + u'/' + QString::number(metrics.height())];
}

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
    return QString::fromStdString(CurrentRegionalSettings().longDayNames[weekday]);
}

} // namespace

TCalendar::TCalendar(QWidget* parent) : QWidget(parent)
{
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

int TCalendar::Day() const
{
    return DayNumber(m_displayDate);
}
int TCalendar::Month() const
{
    return MonthNumber(m_displayDate);
}
int TCalendar::Year() const
{
    return YearNumber(m_displayDate);
}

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

QColor TCalendar::Color() const
{
    return Resolve(m_color);
}
void TCalendar::SetColor(const QColor& color)
{
    Assign(m_color, color);
}
void TCalendar::SetColor(QPalette::ColorRole role)
{
    Assign(m_color, role);
}
QColor TCalendar::HeaderColor() const
{
    return Resolve(m_headerColor);
}
void TCalendar::SetHeaderColor(const QColor& color)
{
    Assign(m_headerColor, color);
}
void TCalendar::SetHeaderColor(QPalette::ColorRole role)
{
    Assign(m_headerColor, role);
}

QPalette TCalendar::ColorPalette() const
{
    QPalette result = palette();
    result.setCurrentColorGroup(QPalette::Active);
    return result;
}

bool TCalendar::Assign(ThemeColor& target, const ThemeColor& value)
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
    const int firstWeekday =
        DayOfWeek(EncodeDate(shown.year, shown.month, 1)) + 1; // 1 Sunday ... 7 Saturday
    const int before = (firstWeekday - m_startOfWeek + 7) % 7;
    // The 1st lands in column before - 1; before == 0 stands for the last
    // column of week row 1.
    m_firstCellDay = before == 0 ? -5 : 2 - before;
    const QPoint cell = CellOfDay(shown.day);
    SelectCell(cell.x(), cell.y());
    update();
    AccessibleContentChanged();
}

std::optional<int> TCalendar::DayOfCell(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 1 || row >= kRows)
        return std::nullopt;
    const int day = column + m_firstCellDay + kColumns * (row - 1);
    if (day < 1 || day > MonthLength(m_displayDate))
        return std::nullopt;
    return day;
}

QPoint TCalendar::CellOfDay(int day) const
{
    if (day < 1 || day > MonthLength(m_displayDate))
        return {-1, -1};
    const int offset = day - m_firstCellDay;
    return {offset % kColumns, offset / kColumns + 1};
}

QString TCalendar::CellCaption(int column, int row) const
{
    if (row == 0 && column >= 0 && column < kColumns) {
        const auto& names = CurrentRegionalSettings().shortDayNames;
        return QString::fromStdString(names[(m_startOfWeek + column) % 7]);
    }
    const std::optional<int> day = DayOfCell(column, row);
    return day ? QString::number(*day) : QString();
}

std::optional<TDateTime> TCalendar::CellDate(int column, int row) const
{
    const std::optional<int> day = DayOfCell(column, row);
    if (!day)
        return std::nullopt;
    return EncodeDate(Year(), Month(), *day);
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

int TCalendar::DevicePitch(int logical, qreal ratio)
{
    // A little slack, so that 28 at 1.5 is 42 and not 41.
    return qFloor(logical * ratio + 1e-6);
}

TCalendar::DeviceGrid TCalendar::GridOnDevice(qreal ratio, QPointF origin) const
{
    const QRect control = DevicePixelBox(origin, size(), ratio);
    DeviceGrid grid;
    grid.border = std::max(1, qRound(BorderWidth() * ratio));
    grid.client = control.adjusted(grid.border, grid.border, -grid.border, -grid.border);
    grid.line = m_gridLineWidth > 0 ? std::max(1, qRound(m_gridLineWidth * ratio)) : 0;
    // Scaled, seven cells and the six lines between them stay inside the
    // client area, whose edges were rounded on their own.
    const auto pitch = [&](int logical, int room) {
        const int scaled = DevicePitch(logical, ratio);
        return std::max(grid.line,
                        ratio == 1 ? scaled : std::min(scaled, (room + grid.line) / kColumns));
    };
    grid.columnPitch = pitch(ColumnWidth() + m_gridLineWidth, grid.client.width());
    grid.rowPitch = pitch(DefaultRowHeight() + m_gridLineWidth, grid.client.height());
    return grid;
}

TCalendar::DeviceGrid TCalendar::GridOnScreen() const
{
    // Widgets are painted into their window's backing store, whose top-left
    // pixel is the window's.
    const qreal ratio = devicePixelRatioF();
    return GridOnDevice(ratio, QPointF(mapTo(window(), QPoint(0, 0))) * ratio);
}

QPoint TCalendar::DevicePixel(const QMouseEvent* event) const
{
    const qreal ratio = devicePixelRatioF();
    const QPointF device = (event->position() + QPointF(mapTo(window(), QPoint(0, 0)))) * ratio;
    // The pixel that holds the point; a pointer on the screen is on a whole
    // pixel, which the division by the ratio may have moved a hair down.
    return {qFloor(device.x() + 1e-4), qFloor(device.y() + 1e-4)};
}

QRect TCalendar::DeviceGrid::Cell(int column, int row) const
{
    return QRect(client.left() + column * columnPitch, client.top() + row * rowPitch,
                 columnPitch - line, rowPitch - line);
}

QPoint TCalendar::DeviceGrid::CellAt(QPoint devicePixel) const
{
    const int x = devicePixel.x() - client.left();
    const int y = devicePixel.y() - client.top();
    if (x < 0 || y < 0 || columnPitch <= 0 || rowPitch <= 0)
        return {-1, -1};
    const int column = x / columnPitch;
    const int row = y / rowPitch;
    if (column >= kColumns || row >= kRows)
        return {-1, -1};
    return {column, row};
}

bool TCalendar::SelectCell(int column, int row)
{
    if (!m_updating && m_readOnly)
        return false;
    if (!DayOfCell(column, row))
        return false;
    const QPoint cell(column, row);
    m_readingCell = cell;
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
    if (const std::optional<int> day = DayOfCell(m_currentCell.x(), m_currentCell.y()))
        SetDay(*day);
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
    const QPoint cell = GridOnScreen().CellAt(DevicePixel(event));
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
    const QPoint cell = GridOnScreen().CellAt(DevicePixel(event));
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
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_readOnly && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        MoveReadingCell(step);
        return;
    }
    const QPoint target = m_currentCell + step;
    if (target.x() < 0 || target.x() >= kColumns || target.y() < 1 || target.y() >= kRows)
        return;
    RunGuarded([&] {
        SelectCell(target.x(), target.y());
        Click();
    });
}

void TCalendar::MoveReadingCell(QPoint step)
{
    // Left and Right run on across the week rows, as the days do.
    QPoint target = m_readingCell + step;
    if (target.x() < 0) {
        target += QPoint(kColumns, -1);
    } else if (target.x() >= kColumns) {
        target -= QPoint(kColumns, -1);
    }
    if (target.y() < 1 || target.y() >= kRows || CellCaption(target.x(), target.y()).isEmpty())
        return;
    m_readingCell = target;
    NotifyCalendarFocus(this);
}

void TCalendar::focusInEvent(QFocusEvent* event)
{
    m_readingCell = m_currentCell;
    QWidget::focusInEvent(event);
    // Qt announces the calendar itself once the focus has moved; the day
    // follows it.
    const auto notify = [this] { NotifyCalendarFocus(this); };
    QMetaObject::invokeMethod(this, notify, Qt::QueuedConnection);
}

void TCalendar::DrawCellText(CellCanvas& canvas, const QRect& rect, const QString& text) const
{
    QPainter& painter = canvas.painter;
    painter.fillRect(rect, canvas.background);
    if (text.isEmpty())
        return;
    const QFontMetrics& metrics = canvas.metrics;
    auto width = canvas.widths.constFind(text);
    if (width == canvas.widths.constEnd())
        width = canvas.widths.insert(text, metrics.horizontalAdvance(text));
    const int textWidth = qRound(*width * canvas.ratio);
    const int textHeight = qRound(metrics.height() * canvas.ratio);
    const int left = rect.left() + (rect.width() - textWidth) / 2;
    const int top = rect.top() + (rect.height() - textHeight) / 2;
    // Only the clip and the transform change for the text, and only they are
    // put back, rather than the whole painter saved and restored per cell.
    painter.setClipRect(rect.intersected(canvas.client), Qt::ReplaceClip);
    painter.setPen(canvas.text);
    // The text at its logical size, from the cell's device pixel on.
    painter.setWorldTransform(QTransform::fromScale(canvas.ratio, canvas.ratio)
                              * QTransform::fromTranslate(left, top) * canvas.deviceToPainter);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.setWorldTransform(canvas.deviceToPainter);
    painter.setClipRect(canvas.client, Qt::ReplaceClip);
}

void TCalendar::DrawCell(CellCanvas& canvas, int column, int row, const QRect& rect, CellState)
{
    DrawCellText(canvas, rect, CellCaption(column, row));
}

void TCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // From here on the painter draws in the device's own pixels.
    const QTransform toDevice = painter.deviceTransform();
    const QTransform deviceToPainter = toDevice.inverted();
    const DeviceGrid grid = GridOnDevice(ratio, toDevice.map(QPointF(0, 0)));
    DrawBorder(painter, grid);
    painter.setWorldTransform(deviceToPainter);

    const QRect client = grid.client;
    painter.setClipRect(client);
    // Day numbers of a few pixels blur when smoothed; drawn plain they stay
    // sharp, the way the desktop draws small control text. On a scaled
    // desktop they have the pixels to be smoothed.
    QFont cellFont = font();
    if (ratio == 1)
        cellFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(cellFont);

    const QPalette pal = ColorPalette();
    const QColor color = Color();
    const QColor headerColor = HeaderColor();
    const QColor windowText = colors::WindowText(pal);
    // The window background under the cells, as the desktop erases it.
    painter.fillRect(client, color);

    const QFontMetrics metrics(painter.font());
    CellCanvas canvas{painter,         color,  windowText, ratio,
                      deviceToPainter, client, metrics,    TextWidths(painter.font(), metrics)};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell = grid.Cell(column, row);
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
    DrawLines(painter, grid);
}

void TCalendar::DrawBorder(QPainter& painter, const DeviceGrid& grid) const
{
    const QPalette pal = ColorPalette();
    if (m_ctl3D) {
        qDrawWinPanel(&painter, rect(), pal, true);
        return;
    }
    // A plain line around the client area, in device pixels.
    const QTransform world = painter.worldTransform();
    DrawInDevicePixels(painter);
    const int line = grid.border;
    FillOutline(painter, grid.client.adjusted(-line, -line, line, line), line,
                colors::WindowText(pal));
    painter.setWorldTransform(world);
}

void TCalendar::DrawLines(QPainter& painter, const DeviceGrid& grid) const
{
    const int width = grid.line;
    if (m_gridLineWidth <= 0 || width <= 0)
        return;
    const int pitchX = grid.columnPitch;
    const int pitchY = grid.rowPitch;
    const int gridWidth = kColumns * pitchX;
    const int gridHeight = kRows * pitchY;
    const int headerHeight = pitchY - width;
    painter.save();
    painter.translate(grid.client.topLeft());
    const QColor background = Color();
    const QColor headerBackground = HeaderColor();
    const QColor weekLine = background == colors::Silver ? colors::Gray : colors::Silver;

    const auto columnLines = [&](int top, int bottom, const QColor& lineColor) {
        for (int column = 0; column < kColumns; ++column)
            painter.fillRect(QRect(column * pitchX + pitchX - width, top, width, bottom - top),
                             lineColor);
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
    painter.restore();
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
