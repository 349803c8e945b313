// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DateEdit.h"

#include "core/Clock.h"
#include "core/RegionalSettings.h"
#include "widgets/Handlers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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

TDateTime FromQDate(QDate date)
{
    return static_cast<TDateTime>(kSerialEpoch.daysTo(date));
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
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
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

// A small wall calendar: rings, a red top band and two rows of days.
void DrawCalendarGlyph(QPainter& painter, const QRect& box, const QPalette& palette)
{
    const QColor ink = palette.color(QPalette::Text);
    const QRect body(box.center().x() - 6, box.center().y() - 5, 13, 12);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(body, palette.color(QPalette::Base));
    painter.fillRect(QRect(body.left(), body.top(), body.width(), 3), kGlyphBand);
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(body.adjusted(0, 0, -1, -1));
    for (const int x : {body.left() + 3, body.right() - 3})
        painter.drawLine(x, body.top() - 2, x, body.top() + 1);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.fillRect(QRect(body.left() + 2 + col * 3, body.top() + 4 + row * 2 + row / 2, 2, 1), ink);
    painter.restore();
}

// The month grid of the drop-down: a frame marks today.
class DayCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

    void SetToday(QDate today)
    {
        if (today_ != today) {
            today_ = today;
            updateCells();
        }
    }

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        QCalendarWidget::paintCell(painter, rect, date);
        if (date != today_)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(kGlyphBand, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
        painter->restore();
    }

private:
    QDate today_;
};

} // namespace

// The button inside the field. It never takes the focus, and it reacts on the
// press, as drop-down buttons do.
class DropDownButton : public QWidget {
public:
    explicit DropDownButton(TDateEdit* field)
        : QWidget(field)
        , field_(field)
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
        field_->ButtonPressed();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isEnabled() && (underMouse() || field_->IsPopupOpen())) {
            QColor hover = palette().color(QPalette::Highlight);
            hover.setAlpha(field_->IsPopupOpen() ? 70 : 40);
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
    TDateEdit* field_;
};

// The drop-down: a title band to move between months and years over a month
// grid. Nothing in it takes the keyboard focus, so its keys come here and go
// on to the field.
class DatePopup : public QFrame {
public:
    explicit DatePopup(TDateEdit* field)
        : QFrame(field, Qt::Popup)
        , field_(field)
    {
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

        caption_ = new QLabel(band);
        caption_->setAlignment(Qt::AlignCenter);
        QFont captionFont = caption_->font();
        captionFont.setBold(true);
        caption_->setFont(captionFont);

        calendar_ = new DayCalendar(this);
        calendar_->setFirstDayOfWeek(Qt::Sunday);
        calendar_->setNavigationBarVisible(false);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        calendar_->setGridVisible(false);
        calendar_->setDateEditEnabled(false);
        calendar_->setDateRange(QDate(kMinYear, 1, 1), QDate(kMaxYear, 12, 31));
        QTextCharFormat header = calendar_->headerTextFormat();
        header.setFontWeight(QFont::Bold);
        calendar_->setHeaderTextFormat(header);

        // The single angles are drawn small in most fonts, hence their larger size.
        auto* bandLayout = new QHBoxLayout(band);
        bandLayout->setContentsMargins(2, 2, 2, 2);
        bandLayout->setSpacing(0);
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u00AB"), QStringLiteral("Año anterior"), 1.15,
                                             [this] { calendar_->showPreviousYear(); }));
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u2039"), QStringLiteral("Mes anterior"), 1.5,
                                             [this] { calendar_->showPreviousMonth(); }));
        bandLayout->addWidget(caption_, 1);
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u203A"), QStringLiteral("Mes siguiente"), 1.5,
                                             [this] { calendar_->showNextMonth(); }));
        bandLayout->addWidget(MakeStepButton(band, QStringLiteral("\u00BB"), QStringLiteral("Año siguiente"), 1.15,
                                             [this] { calendar_->showNextYear(); }));

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        layout->addWidget(band);
        layout->addWidget(calendar_);

        for (QWidget* child : findChildren<QWidget*>())
            child->setFocusPolicy(Qt::NoFocus);
        if (auto* view = calendar_->findChild<QTableView*>())
            view->installEventFilter(this);

        // Moving to another month carries the picked day along, so that Enter
        // accepts a day that can be seen.
        connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
            ShowCaption(year, month);
            const QDate picked = calendar_->selectedDate();
            if (picked.year() != year || picked.month() != month) {
                const QDate first(year, month, 1);
                calendar_->setSelectedDate(QDate(year, month, std::min(picked.day(), first.daysInMonth())));
            }
        });
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) { field_->AcceptPicked(day); });
    }

    QCalendarWidget* Calendar() const { return calendar_; }

    void Start(QDate day, QDate today)
    {
        calendar_->setLocale(field_->locale());
        calendar_->SetToday(today);
        Select(day);
        ShowCaption(calendar_->yearShown(), calendar_->monthShown());
    }

    void Select(QDate day)
    {
        if (!day.isValid())
            return;
        day = std::clamp(day, calendar_->minimumDate(), calendar_->maximumDate());
        calendar_->setSelectedDate(day);
        calendar_->setCurrentPage(day.year(), day.month());
    }

protected:
    bool event(QEvent* event) override
    {
        // Tab included: nothing in here takes the focus, the field decides.
        if (event->type() == QEvent::KeyPress) {
            field_->ProcessKey(static_cast<QKeyEvent*>(event));
            return true;
        }
        return QFrame::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            field_->ProcessKey(static_cast<QKeyEvent*>(event));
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
        if (!rect().contains(event->position().toPoint()) && field_->IsOverButton(global)) {
            setAttribute(Qt::WA_NoMouseReplay);
            event->accept();
            field_->AcceptPicked(field_->SelectedDay());
            return;
        }
        QFrame::mousePressEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        field_->PopupButton()->update();
        QFrame::showEvent(event);
    }

    void hideEvent(QHideEvent* event) override
    {
        field_->PopupButton()->update();
        QFrame::hideEvent(event);
    }

private:
    template <class F>
    QToolButton* MakeStepButton(QWidget* band, const QString& text, const QString& tip, qreal scale, F step)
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
        QString name = calendar_->locale().standaloneMonthName(month, QLocale::LongFormat);
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        caption_->setText(name + u' ' + QString::number(year));
    }

    TDateEdit* field_;
    DayCalendar* calendar_ = nullptr;
    QLabel* caption_ = nullptr;
};

TDateEdit::TDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    button_ = new DropDownButton(this);
    ApplyLayout(DateFieldLayoutFor(CurrentRegionalSettings()));
    setText(QString());
}

TDateEdit::~TDateEdit() = default;

TDateTime TDateEdit::Date() const
{
    // displayText() keeps the blanks that text() drops, so each part stays
    // at its fixed place.
    return DateFromFieldText(displayText().toStdString(), layout_, YearNumber(Today()));
}

void TDateEdit::SetDate(TDateTime date)
{
    if (date == 0 || !IsInCalendarRange(date))
        setText(QString());
    else
        setText(QString::fromStdString(FieldTextFromDate(date, layout_)));
}

void TDateEdit::ApplyRegionalSettings()
{
    const DateFieldLayout layout = DateFieldLayoutFor(CurrentRegionalSettings());
    if (layout == layout_)
        return;
    const TDateTime date = Date();
    ApplyLayout(layout);
    SetDate(date);
}

void TDateEdit::SetOnAcceptDate(AcceptDateEvent handler)
{
    onAcceptDate_ = std::move(handler);
}

void TDateEdit::SetOnKeyDown(KeyDownEvent handler)
{
    onKeyDown_ = std::move(handler);
}

void TDateEdit::OpenPopup()
{
    if (IsPopupOpen() || !isEnabled() || isReadOnly() || !isVisible())
        return;
    if (!popup_)
        popup_ = new DatePopup(this);

    const TDateTime date = Date();
    const QDate today = ToQDate(Today());
    popup_->Start(date == 0 ? today : ToQDate(date), today);

    // Below the field, or above it when the screen ends first; never past
    // the screen's right edge.
    const QSize size = popup_->sizeHint();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        if (at.y() + size.height() > available.bottom() + 1)
            at.setY(std::max(available.top(), mapToGlobal(QPoint(0, 0)).y() - size.height()));
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
    }
    popup_->resize(size);
    popup_->move(at);
    popup_->show();
}

void TDateEdit::ClosePopup()
{
    if (IsPopupOpen())
        popup_->hide();
}

bool TDateEdit::IsPopupOpen() const
{
    return popup_ && popup_->isVisible();
}

QCalendarWidget* TDateEdit::PopupCalendar() const
{
    return popup_ ? popup_->Calendar() : nullptr;
}

QWidget* TDateEdit::PopupButton() const
{
    return button_;
}

QSize TDateEdit::sizeHint() const
{
    ensurePolished();
    const QSize base = QLineEdit::sizeHint();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    const int text = fontMetrics().horizontalAdvance(QString(layout_.textLength(), u'0'));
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
    // them; the key-down event comes first here too.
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
    ProcessKey(event);
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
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
    layout_ = layout;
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
    button_->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, buttonHeight);
    if (textMargins().right() != buttonWidth)
        setTextMargins(0, 0, buttonWidth, 0);
}

int TDateEdit::RaiseKeyDown(const QKeyEvent* event)
{
    int key = event->key();
    if (!onKeyDown_)
        return key;
    const Qt::KeyboardModifiers shift = event->modifiers();
    // A handler that raises ends the key's handling, as if it had swallowed it.
    if (!RunGuarded([&] { onKeyDown_(this, key, shift); }))
        return 0;
    return key;
}

void TDateEdit::ProcessKey(QKeyEvent* event)
{
    const QPointer<TDateEdit> alive(this);
    event->accept();

    // Enter takes the day picked when it is pressed. The drop-down closes
    // before the key-down handler runs, so that whatever the handler shows
    // (an error box) is not hidden behind a window that holds mouse and keys.
    QDate picked;
    if (IsPopupOpen() && IsEnterKey(event->key())) {
        picked = SelectedDay();
        ClosePopup();
    }

    const int key = RaiseKeyDown(event);
    if (!alive || key == 0)
        return;
    if (picked.isValid() && IsEnterKey(key)) {
        AcceptPicked(picked);
        return;
    }
    if (key == event->key()) {
        IsPopupOpen() ? HandlePopupKey(event) : HandleFieldKey(event);
        return;
    }
    QKeyEvent substitute(event->type(), key, event->modifiers(), TextOfKey(key, event->modifiers()));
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
        if (keypad && modifiers == Qt::NoModifier && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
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

    if (key == Qt::Key_Escape || ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::AltModifier)) {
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
    case Qt::Key_Left: next = day.addDays(-1); break;
    case Qt::Key_Right: next = day.addDays(1); break;
    case Qt::Key_Up: next = day.addDays(-7); break;
    case Qt::Key_Down: next = day.addDays(7); break;
    case Qt::Key_PageUp: next = modifiers & Qt::ControlModifier ? day.addYears(-1) : day.addMonths(-1); break;
    case Qt::Key_PageDown: next = modifiers & Qt::ControlModifier ? day.addYears(1) : day.addMonths(1); break;
    case Qt::Key_Home: next = QDate(day.year(), day.month(), 1); break;
    case Qt::Key_End: next = QDate(day.year(), day.month(), day.daysInMonth()); break;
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
        popup_->Select(next);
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
    return button_->isVisible() && button_->rect().contains(button_->mapFromGlobal(globalPos));
}

void TDateEdit::AcceptPicked(QDate picked)
{
    ClosePopup();
    if (!picked.isValid())
        return;
    TDateTime date = FromQDate(picked);
    bool action = true;
    const QPointer<TDateEdit> alive(this);
    const bool completed = !onAcceptDate_ || RunGuarded([&] { onAcceptDate_(this, date, action); });
    if (alive && completed && action)
        SetDate(date);
}

QDate TDateEdit::SelectedDay() const
{
    return popup_ ? popup_->Calendar()->selectedDate() : QDate();
}

} // namespace movira
