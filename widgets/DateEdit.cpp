// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DateEdit.h"

#include "core/Clock.h"
#include "core/RegionalSettings.h"
#include "desktop/PopupGrab.h"
#include "widgets/CalendarNames.h"
#include "widgets/Handlers.h"
#include "widgets/PixelBox.h"
#include "widgets/accessibility/DateEditAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace movira {

namespace {

const QDate kSerialEpoch(1899, 12, 30);
const QColor kGlyphBand(196, 43, 28); // the red top of the calendar glyph and today's frame

QDate ToQDate(TDateTime d)
{
    return kSerialEpoch.addDays(DayOf(d));
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsTabKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// The text a key types, for a key a key-down handler put in place of another.
QString TextOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde
        || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return {};
    const QChar c(key);
    return QString(modifiers & Qt::ShiftModifier ? c : c.toLower());
}

QString InputMaskFor(const DateFieldLayout& layout)
{
    static const QString kMaskMetaCharacters = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    QString mask;
    for (const char c : BlankFieldText(layout)) {
        if (c == ' ') {
            mask += u'0'; // a digit may be typed here; untyped it stays blank
        } else {
            if (kMaskMetaCharacters.contains(QLatin1Char(c)))
                mask += u'\\';
            mask += QLatin1Char(c);
        }
    }
    return mask + QStringLiteral("; ");
}

// A small wall calendar: rings, a red top band and two rows of days. Drawn
// on the device's pixels: on a scaled desktop every stroke is the same whole
// number of pixels wide and the band ends at the outline.
void DrawCalendarGlyph(QPainter& painter, const QRect& box, const QPalette& palette)
{
    const QColor ink = palette.color(QPalette::Text);
    const QRect body(box.center().x() - 6, box.center().y() - 5, 13, 12);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QTransform toDevice = painter.deviceTransform();
    DrawInDevicePixels(painter);
    // Whole pixels of the scale, rounded down: a stroke that grew to two
    // pixels at 150 % would close the gaps of a glyph this small.
    const int stroke = std::max(1, int(painter.device()->devicePixelRatioF()));
    const auto at = [&](int x, int y) { return toDevice.map(QPointF(x, y)).toPoint(); };
    // An area by its corners; a stroke from its start, one stroke wide.
    const auto area = [&](int x, int y, int w, int h) {
        return QRect(at(x, y), at(x + w, y + h) - QPoint(1, 1));
    };
    const auto across = [&](int x, int y, int w) {
        return QRect(at(x, y), QSize(at(x + w, y).x() - at(x, y).x(), stroke));
    };
    const auto down = [&](int x, int y, int h) {
        return QRect(at(x, y), QSize(stroke, at(x, y + h).y() - at(x, y).y()));
    };

    const QRect outer = area(body.left(), body.top(), body.width(), body.height());
    painter.fillRect(outer, palette.color(QPalette::Base));
    painter.fillRect(area(body.left(), body.top(), body.width(), 3), kGlyphBand);
    FillOutline(painter, outer, stroke, ink);
    for (const int x : {body.left() + 3, body.right() - 3})
        painter.fillRect(down(x, body.top() - 2, 4), ink);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.fillRect(
                across(body.left() + 2 + col * 3, body.top() + 4 + row * 2 + row / 2, 2), ink);
    painter.restore();
}

// The month grid of the drop-down: a frame marks today.
class TDayCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

    void SetToday(QDate today)
    {
        if (m_today != today) {
            m_today = today;
            updateCells();
        }
    }

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        QCalendarWidget::paintCell(painter, rect, date);
        if (date != m_today)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(kGlyphBand, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
        painter->restore();
    }

private:
    QDate m_today;
};

} // namespace

// The button inside the field. It never takes the focus, and it reacts on the
// press, as drop-down buttons do.
class TDropDownButton : public QWidget {
public:
    explicit TDropDownButton(TDateEdit* field) : QWidget(field), m_field(field)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        event->accept();
        m_field->ButtonPressed();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isEnabled() && (underMouse() || m_field->IsPopupOpen())) {
            QColor hover = palette().color(QPalette::Highlight);
            hover.setAlpha(m_field->IsPopupOpen() ? 70 : 40);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
        if (!isEnabled())
            painter.setOpacity(0.45);
        DrawCalendarGlyph(painter, rect(), palette());
    }

private:
    TDateEdit* m_field;
};

// The drop-down: a title band to move between months and years over a month
// grid. Nothing in it takes the keyboard focus, so its keys come here and go
// on to the field. Where a popup may not grab (Wayland), it is shown as
// tooltips are, without a grab; the field keeps the keyboard focus as it does
// anyway, and the drop-down closes itself on a press elsewhere in the
// program, and when the window is left.
class TDatePopup : public QFrame {
public:
    explicit TDatePopup(TDateEdit* field)
        : QFrame(field, PopupMayGrab() ? Qt::Popup : Qt::ToolTip),
          m_field(field)
    {
        setProperty(kDateDropDownProperty, true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setFocusPolicy(Qt::NoFocus);
        QPalette framePalette = palette();
        framePalette.setColor(QPalette::WindowText, framePalette.color(QPalette::Dark));
        setPalette(framePalette);

        auto* band = new QWidget(this);
        band->setAutoFillBackground(true);
        QPalette bandPalette = band->palette();
        const QColor bandText = bandPalette.color(QPalette::HighlightedText);
        bandPalette.setColor(QPalette::Window, bandPalette.color(QPalette::Highlight));
        bandPalette.setColor(QPalette::WindowText, bandText);
        bandPalette.setColor(QPalette::ButtonText, bandText);
        band->setPalette(bandPalette);

        m_caption = new QLabel(band);
        m_caption->setAlignment(Qt::AlignCenter);
        QFont captionFont = m_caption->font();
        captionFont.setBold(true);
        m_caption->setFont(captionFont);

        m_calendar = new TDayCalendar(this);
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setNavigationBarVisible(false);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        m_calendar->setGridVisible(false);
        m_calendar->setDateEditEnabled(false);
        m_calendar->setDateRange(QDate(kMinYear, 1, 1), QDate(kMaxYear, 12, 31));
        QTextCharFormat header = m_calendar->headerTextFormat();
        header.setFontWeight(QFont::Bold);
        m_calendar->setHeaderTextFormat(header);

        // The single angles are drawn small in most fonts, hence their larger size.
        auto* bandLayout = new QHBoxLayout(band);
        bandLayout->setContentsMargins(2, 2, 2, 2);
        bandLayout->setSpacing(0);
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u00AB"),
                                             QStringLiteral("Año anterior"), 1.15,
                                             [this] { m_calendar->showPreviousYear(); }));
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u2039"),
                                             QStringLiteral("Mes anterior"), 1.5,
                                             [this] { m_calendar->showPreviousMonth(); }));
        bandLayout->addWidget(m_caption, 1);
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u203A"),
                                             QStringLiteral("Mes siguiente"), 1.5,
                                             [this] { m_calendar->showNextMonth(); }));
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u00BB"),
                                             QStringLiteral("Año siguiente"), 1.15,
                                             [this] { m_calendar->showNextYear(); }));

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        layout->addWidget(band);
        layout->addWidget(m_calendar);

        for (QWidget* child : findChildren<QWidget*>())
            child->setFocusPolicy(Qt::NoFocus);
        m_view = m_calendar->findChild<QTableView*>();
        if (QTableView* view = m_view) {
            view->installEventFilter(this);
            m_grid = view;
            connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
                if (isVisible())
                    FocusPickedDay(m_calendar, m_grid);
            });
        }

        // Moving to another month carries the picked day along, so that Enter
        // accepts a day that can be seen.
        connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
                [this](int year, int month) {
                    ShowCaption(year, month);
                    const QDate picked = m_calendar->selectedDate();
                    if (picked.year() != year || picked.month() != month) {
                        const QDate first(year, month, 1);
                        m_calendar->setSelectedDate(
                            QDate(year, month, std::min(picked.day(), first.daysInMonth())));
                    }
                });
        connect(m_calendar, &QCalendarWidget::clicked, this,
                [this](QDate day) { m_field->AcceptPicked(day); });
    }

    QCalendarWidget* Calendar() const { return m_calendar; }

    void Start(QDate day, QDate today)
    {
        // The weekdays' heading row is Qt's own, drawn from a locale: the one
        // the regional settings, and so the caption and the spoken day, come
        // from, read anew each time, as the window reads the settings anew
        // when the locale changes. A change of locale puts the locale's first
        // weekday back in place.
        m_calendar->setLocale(CalendarNamesLocale(DateLocale()));
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->SetToday(today);
        Select(day);
        ShowCaption(m_calendar->yearShown(), m_calendar->monthShown());
    }

    void Select(QDate day)
    {
        if (!day.isValid())
            return;
        day = std::clamp(day, m_calendar->minimumDate(), m_calendar->maximumDate());
        m_calendar->setSelectedDate(day);
        m_calendar->setCurrentPage(day.year(), day.month());
    }

protected:
    bool event(QEvent* event) override
    {
        // Tab included: nothing in here takes the focus, the field decides.
        if (event->type() == QEvent::KeyPress) {
            m_field->ProcessKey(static_cast<QKeyEvent*>(event));
            return true;
        }
        return QFrame::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Without a grab: a press anywhere else in the program closes the
        // drop-down and then goes where it was aimed. The field's button
        // takes it as it does with a grab, and accepts the day.
        if (windowType() != Qt::Popup
            && (event->type() == QEvent::MouseButtonPress
                || event->type() == QEvent::NonClientAreaMouseButtonPress)) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() != this && widget != m_field->PopupButton())
                hide();
        }
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            m_field->ProcessKey(static_cast<QKeyEvent*>(event));
            return true;
        }
        return QFrame::eventFilter(watched, event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A press outside closes the drop-down (QWidget's popup handling)
        // unless it falls on the field's button, which accepts. That press
        // must not reach the button again, or it would open a new drop-down.
        const QPoint global = event->globalPosition().toPoint();
        if (!rect().contains(event->position().toPoint()) && m_field->IsOverButton(global)) {
            setAttribute(Qt::WA_NoMouseReplay);
            event->accept();
            m_field->AcceptPicked(m_field->SelectedDay());
            return;
        }
        QFrame::mousePressEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        if (windowType() != Qt::Popup)
            qApp->installEventFilter(this);
        m_field->PopupButton()->update();
        QFrame::showEvent(event);
        // Once the drop-down's window has been announced.
        QMetaObject::invokeMethod(
            this, [this] { FocusPickedDay(m_calendar, m_grid); }, Qt::QueuedConnection);
    }

    void hideEvent(QHideEvent* event) override
    {
        qApp->removeEventFilter(this);
        m_field->PopupButton()->update();
        QFrame::hideEvent(event);
        // A screen reader was on a day of the drop-down: it is led back to
        // the field, which reads its (possibly new) date, once the window
        // has been announced again and a picked day has been taken.
        QMetaObject::invokeMethod(
            m_field,
            [field = QPointer<TDateEdit>(m_field)] {
                if (field && field->hasFocus() && QAccessible::isActive()) {
                    QAccessibleEvent focus(field.data(), QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    }

private:
    template <class F>
    QToolButton* MakeStepButton(QWidget* band, const QString& text, const QString& tip, qreal scale,
                                F step)
    {
        auto* button = new QToolButton(band);
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * scale);
        button->setFont(font);
        button->setFixedSize(22, 20);
        connect(button, &QToolButton::clicked, this, step);
        return button;
    }

    void ShowCaption(int year, int month)
    {
        QString name = QString::fromStdString(CurrentRegionalSettings().longMonthNames[month - 1]);
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        m_caption->setText(name + u' ' + QString::number(year));
    }

    TDateEdit* m_field;
    TDayCalendar* m_calendar = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_caption = nullptr;
    QPointer<QWidget> m_grid; // the calendar's month grid
};

TDateTime FromQDate(QDate date)
{
    return static_cast<TDateTime>(kSerialEpoch.daysTo(date));
}

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    m_button = new TDropDownButton(this);
    ApplyLayout(DateFieldLayoutFor(CurrentRegionalSettings()));
    setText(QString());
}

TDateEdit::~TDateEdit() = default;

TDateTime TDateEdit::Date() const
{
    // displayText() keeps the blanks that text() drops, so each part stays
    // at its fixed place.
    return DateFromFieldText(displayText().toStdString(), m_layout, YearNumber(Today()));
}

void TDateEdit::SetDate(TDateTime date)
{
    if (date == 0 || !IsInCalendarRange(date))
        setText(QString());
    else
        setText(QString::fromStdString(FieldTextFromDate(date, m_layout)));
}

void TDateEdit::ApplyRegionalSettings()
{
    const DateFieldLayout layout = DateFieldLayoutFor(CurrentRegionalSettings());
    if (layout == m_layout)
        return;
    const TDateTime date = Date();
    ApplyLayout(layout);
    SetDate(date);
}

void TDateEdit::SetOnAcceptDate(AcceptDateEvent handler)
{
    m_onAcceptDate = std::move(handler);
}

void TDateEdit::SetOnKeyDown(KeyDownEvent handler)
{
    m_onKeyDown = std::move(handler);
}

void TDateEdit::OpenPopup()
{
    if (IsPopupOpen() || !isEnabled() || isReadOnly() || !isVisible())
        return;
    if (!m_popup)
        m_popup = new TDatePopup(this);
    // A window of its own, it would take the application's direction.
    m_popup->setLayoutDirection(layoutDirection());

    const TDateTime date = Date();
    const QDate today = ToQDate(Today());
    m_popup->Start(date == 0 ? today : ToQDate(date), today);

    // Below the field, or above it when the screen ends first; never past
    // the screen's right edge.
    const QSize size = m_popup->sizeHint();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        if (at.y() + size.height() > available.bottom() + 1)
            at.setY(std::max(available.top(), mapToGlobal(QPoint(0, 0)).y() - size.height()));
        at.setX(std::clamp(at.x(), available.left(),
                           std::max(available.left(), available.right() + 1 - size.width())));
    }
    m_popup->resize(size);
    m_popup->move(at);
    m_popup->show();
}

void TDateEdit::ClosePopup()
{
    if (IsPopupOpen())
        m_popup->hide();
}

bool TDateEdit::IsPopupOpen() const
{
    return m_popup && m_popup->isVisible();
}

QCalendarWidget* TDateEdit::PopupCalendar() const
{
    return m_popup ? m_popup->Calendar() : nullptr;
}

QWidget* TDateEdit::PopupButton() const
{
    return m_button;
}

QSize TDateEdit::sizeHint() const
{
    ensurePolished();
    const QSize base = QLineEdit::sizeHint();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    const int text = fontMetrics().horizontalAdvance(QString(m_layout.textLength(), u'0'));
    // 2 + 2 pixels of the line edit's own margins, 2 for the cursor.
    const QSize contents(text + 6 + margins.left() + margins.right(), base.height());
    const QSize hint = style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
    return {hint.width(), base.height()};
}

QSize TDateEdit::minimumSizeHint() const
{
    return sizeHint();
}

bool TDateEdit::event(QEvent* event)
{
    // QWidget moves the focus on Tab and Shift+Tab before keyPressEvent sees
    // them; the key-down hook comes first here too.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsTabKey(key->key()) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            ProcessKey(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TDateEdit::keyPressEvent(QKeyEvent* event)
{
    PlacePendingCursor();
    ProcessKey(event);
}

void TDateEdit::focusInEvent(QFocusEvent* event)
{
    // Tab puts the cursor on the first digit. Done inside this handler, the
    // move would be reported to assistive technology before Qt reports the
    // new focus; a screen reader then takes the caret move for the field's
    // arrival and the focus report for a repeat, and reads nothing. The
    // cursor moves once the focus has been reported (or before the next key).
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason) {
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        m_cursorToStartPending = true;
        m_pendingFrom = cursorPosition();
        const auto placeCursor = [this] { PlacePendingCursor(); };
        QMetaObject::invokeMethod(this, placeCursor, Qt::QueuedConnection);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void TDateEdit::PlacePendingCursor()
{
    if (!m_cursorToStartPending)
        return;
    m_cursorToStartPending = false;
    // Whatever placed the cursor or selected text meanwhile wins.
    if (hasFocus() && !hasSelectedText() && cursorPosition() == m_pendingFrom)
        setCursorPosition(0); // the first digit: every layout starts with one
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
    m_cursorToStartPending = false;
    // Opening the drop-down sends the field a focus-out of its own; any other
    // one means the field is left.
    if (event->reason() != Qt::PopupFocusReason)
        ClosePopup();
    QLineEdit::focusOutEvent(event);
}

void TDateEdit::hideEvent(QHideEvent* event)
{
    ClosePopup();
    QLineEdit::hideEvent(event);
}

void TDateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TDateEdit::ApplyLayout(const DateFieldLayout& layout)
{
    m_layout = layout;
    setInputMask(InputMaskFor(layout));
    PlaceButton();
    updateGeometry();
}

void TDateEdit::PlaceButton()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int buttonHeight = std::max(0, height() - 2 * frame);
    const int buttonWidth = std::max(17, std::min(buttonHeight, 22));
    m_button->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, buttonHeight);
    if (textMargins().right() != buttonWidth)
        setTextMargins(0, 0, buttonWidth, 0);
}

int TDateEdit::RaiseKeyDown(const QKeyEvent* event)
{
    int key = event->key();
    if (!m_onKeyDown)
        return key;
    const Qt::KeyboardModifiers shift = event->modifiers();
    // A hook that raises ends the key's handling, as if it had swallowed it.
    if (!RunGuarded([&] { m_onKeyDown(key, shift); }))
        return 0;
    return key;
}

void TDateEdit::ProcessKey(QKeyEvent* event)
{
    const QPointer<TDateEdit> alive(this);
    event->accept();

    // Enter takes the day picked when it is pressed. The drop-down closes
    // before the key-down hook and dateEntered's slots run, so that whatever
    // they show (an error box) is not hidden behind a window that holds mouse
    // and keys.
    QDate picked;
    if (IsPopupOpen() && IsEnterKey(event->key())) {
        picked = SelectedDay();
        ClosePopup();
    }

    const int key = RaiseKeyDown(event);
    if (!alive || key == 0)
        return;
    if (IsEnterKey(key)) {
        emit dateEntered(Date());
        if (!alive)
            return;
    }
    if (picked.isValid() && IsEnterKey(key)) {
        AcceptPicked(picked);
        return;
    }
    if (key == event->key()) {
        IsPopupOpen() ? HandlePopupKey(event) : HandleFieldKey(event);
        return;
    }
    QKeyEvent substitute(event->type(), key, event->modifiers(),
                         TextOfKey(key, event->modifiers()));
    IsPopupOpen() ? HandlePopupKey(&substitute) : HandleFieldKey(&substitute);
    event->setAccepted(substitute.isAccepted());
}

void TDateEdit::HandleFieldKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;

    // Escape belongs to the window's cancel button, Ctrl+Tab to the page control.
    if (key == Qt::Key_Escape || (IsTabKey(key) && (modifiers & Qt::ControlModifier))) {
        event->ignore();
        return;
    }
    if (IsTabKey(key) && !(modifiers & Qt::AltModifier)) {
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        if (!focusNextPrevChild(forward))
            event->ignore();
        return;
    }
    if (key == Qt::Key_Down && modifiers == Qt::AltModifier) {
        OpenPopup();
        return;
    }
    if (!isReadOnly()) {
        if (keypad && modifiers == Qt::NoModifier
            && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            StepDate(key == Qt::Key_Plus ? 1 : -1);
            return;
        }
        if (key == Qt::Key_T && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
            SetDate(Today());
            return;
        }
    }
    // Qt leaves the cursor at the end of a masked field that gets the focus
    // other than by Tab (as at start-up), where nothing can be typed: in a
    // blank field, typing from there starts at the first digit.
    const QString typed = event->text();
    const QString shown = displayText();
    if (typed.size() == 1 && typed.at(0).isDigit() && cursorPosition() == shown.size()
        && std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }))
        setCursorPosition(0);
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::HandlePopupKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    event->accept();

    if (key == Qt::Key_Escape
        || ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::AltModifier)) {
        ClosePopup();
        return;
    }
    if (IsEnterKey(key)) {
        AcceptPicked(SelectedDay());
        return;
    }
    if (IsTabKey(key)) {
        // The drop-down is a window of its own: the key goes on from the
        // field's parent, which moves the focus or switches the page.
        ClosePopup();
        if (modifiers & Qt::ControlModifier) {
            if (QWidget* parent = parentWidget()) {
                QKeyEvent again(event->type(), key, event->modifiers());
                QCoreApplication::sendEvent(parent, &again);
            }
        } else {
            focusNextPrevChild(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        }
        return;
    }

    const QDate day = SelectedDay();
    QDate next;
    switch (key) {
    case Qt::Key_Left:
        next = day.addDays(-1);
        break;
    case Qt::Key_Right:
        next = day.addDays(1);
        break;
    case Qt::Key_Up:
        next = day.addDays(-7);
        break;
    case Qt::Key_Down:
        next = day.addDays(7);
        break;
    case Qt::Key_PageUp:
        next = modifiers & Qt::ControlModifier ? day.addYears(-1) : day.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        next = modifiers & Qt::ControlModifier ? day.addYears(1) : day.addMonths(1);
        break;
    case Qt::Key_Home:
        next = QDate(day.year(), day.month(), 1);
        break;
    case Qt::Key_End:
        next = QDate(day.year(), day.month(), day.daysInMonth());
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (keypad && modifiers == Qt::NoModifier)
            next = day.addDays(key == Qt::Key_Plus ? 1 : -1);
        break;
    case Qt::Key_T:
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
            next = ToQDate(Today());
        break;
    default:
        break;
    }
    if (next.isValid() && next.year() >= kMinYear)
        m_popup->Select(next);
}

void TDateEdit::StepDate(int days)
{
    const TDateTime date = Date();
    const TDateTime next = AddDays(date == 0 ? Today() : date, days);
    if (IsInCalendarRange(next))
        SetDate(next);
}

void TDateEdit::ButtonPressed()
{
    if (IsPopupOpen()) {
        AcceptPicked(SelectedDay());
        return;
    }
    if (!isEnabled() || isReadOnly())
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    OpenPopup();
}

bool TDateEdit::IsOverButton(const QPoint& globalPos) const
{
    return m_button->isVisible() && m_button->rect().contains(m_button->mapFromGlobal(globalPos));
}

void TDateEdit::AcceptPicked(QDate picked)
{
    ClosePopup();
    if (!picked.isValid())
        return;
    TDateTime date = FromQDate(picked);
    bool action = true;
    const QPointer<TDateEdit> alive(this);
    const bool completed = !m_onAcceptDate || RunGuarded([&] { m_onAcceptDate(date, action); });
    if (alive && completed && action)
        SetDate(date);
}

QDate TDateEdit::SelectedDay() const
{
    return m_popup ? m_popup->Calendar()->selectedDate() : QDate();
}

} // namespace movira
