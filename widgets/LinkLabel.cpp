// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LinkLabel.h"

#include "core/Errors.h"
#include "desktop/UrlOpener.h"
#include "widgets/Handlers.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <array>

namespace movira {

namespace {

bool HasKnownScheme(const QString& url)
{
    static const std::array<QString, 5> schemes{
        QStringLiteral("http://"), QStringLiteral("https://"), QStringLiteral("mailto"),
        QStringLiteral("file:"), QStringLiteral("ftp://")};
    return std::any_of(schemes.begin(), schemes.end(), [&](const QString& scheme) {
        return url.startsWith(scheme, Qt::CaseInsensitive);
    });
}

std::string Quoted(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

} // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : TLinkLabel(QString(), parent) { }

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    m_highlightFont = {underlined, palette().color(QPalette::Link)};
    SetCaption(caption);
}

void TLinkLabel::SetCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
}

QString TLinkLabel::URL() const
{
    return m_captionIsUrl ? text() : m_url;
}

void TLinkLabel::SetURL(const QString& url)
{
    if (m_loaded && m_validateUrl && !url.isEmpty() && !HasKnownScheme(url))
        throw Exception("Protocol not recognised for URL " + Quoted(url));
    if (m_captionIsUrl)
        SetCaption(url);
    else
        m_url = url;
}

void TLinkLabel::SetCaptionIsURL(bool on)
{
    m_captionIsUrl = on;
}

FontSpec TLinkLabel::LinkFont() const
{
    return {font(), palette().color(foregroundRole())};
}

void TLinkLabel::SetLinkFont(const FontSpec& spec)
{
    ApplyFont(spec);
}

void TLinkLabel::SetHighlightFont(const FontSpec& spec)
{
    m_highlightFont = spec;
    if (m_highlighted)
        ApplyFont(m_highlightFont);
}

void TLinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

void TLinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (m_highlightUrl && !m_highlighted) {
        m_savedFont = LinkFont();
        m_highlighted = true;
        ApplyFont(m_highlightFont);
    }
}

void TLinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (m_highlighted) {
        m_highlighted = false;
        ApplyFont(m_savedFont);
    }
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    event->accept();
    RunGuarded([this] { Click(); });
}

void TLinkLabel::Click()
{
    if (m_isUrl && isEnabled()) {
        const QString address = URL();
        // The desktop's opener may report its failure only later; the
        // window goes on meanwhile, and the report takes the same box.
        const QPointer<TLinkLabel> self(this);
        const auto failedLater = [self, address] {
            if (self)
                RunGuarded([&] { throw Exception("Can't access URL " + Quoted(address)); });
        };
        // The shell's messages, where it shows any, belong to the window.
        if (!address.isEmpty() && !OpenUrl(address, failedLater, {window(), false}))
            throw Exception("Can't access URL " + Quoted(address));
    }
    emit clicked();
}

void TLinkLabel::ApplyFont(const FontSpec& spec)
{
    setFont(spec.font);
    QPalette colours = palette();
    colours.setColor(foregroundRole(), spec.color);
    setPalette(colours);
}

} // namespace movira
