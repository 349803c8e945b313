// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LinkLabel.h"

#include "core/Errors.h"
#include "widgets/Handlers.h"
#include "widgets/UrlOpener.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include <algorithm>
#include <array>

namespace movira {

namespace {

bool HasKnownScheme(const QString& url)
{
    static const std::array<QString, 5> schemes{QStringLiteral("http://"), QStringLiteral("https://"),
                                                QStringLiteral("mailto"), QStringLiteral("file:"),
                                                QStringLiteral("ftp://")};
    return std::any_of(schemes.begin(), schemes.end(),
                       [&](const QString& scheme) { return url.startsWith(scheme, Qt::CaseInsensitive); });
}

std::string Quoted(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

} // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : TLinkLabel(QString(), parent) {}

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    highlightFont_ = {underlined, palette().color(QPalette::Link)};
    SetCaption(caption);
}

void TLinkLabel::SetCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
}

QString TLinkLabel::URL() const
{
    return captionIsUrl_ ? text() : url_;
}

void TLinkLabel::SetURL(const QString& url)
{
    if (loaded_ && validateUrl_ && !url.isEmpty() && !HasKnownScheme(url))
        throw Exception("Protocol not recognised for URL " + Quoted(url));
    if (captionIsUrl_)
        SetCaption(url);
    else
        url_ = url;
}

void TLinkLabel::SetCaptionIsURL(bool on)
{
    captionIsUrl_ = on;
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
    highlightFont_ = spec;
    if (highlighted_)
        ApplyFont(highlightFont_);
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
    if (highlightUrl_ && !highlighted_) {
        savedFont_ = LinkFont();
        highlighted_ = true;
        ApplyFont(highlightFont_);
    }
}

void TLinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (highlighted_) {
        highlighted_ = false;
        ApplyFont(savedFont_);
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
    if (isUrl_ && isEnabled()) {
        const QString address = URL();
        if (!address.isEmpty() && !OpenUrl(address))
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
