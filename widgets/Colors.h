// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Named colours. Fixed colours are fixed values; system colours come from the
// palette, so the window follows the desktop's light or dark scheme.

#include <QColor>
#include <QPalette>

class QWidget;

namespace movira {

// A colour given either as a fixed value or as a system colour: a palette
// role, read from the palette each time it is used, so that it follows the
// desktop's light or dark scheme. A system colour may be darkened by a factor
// (QColor::darker), as the hot-tracking colour is from the selection colour.
class ThemeColor {
public:
    ThemeColor(const QColor& fixed) : m_fixed(fixed) { }
    ThemeColor(Qt::GlobalColor fixed) : m_fixed(fixed) { }
    ThemeColor(QPalette::ColorRole role, int darker = 100) : m_role(role), m_darker(darker) { }

    bool IsSystem() const { return m_role != QPalette::NoRole; }
    // A system colour is the desktop's, the same whether the window is
    // active or not: Windows' palette greys the highlight of an inactive
    // window (behind a box), which would leave white text unreadable on it.
    QColor Resolve(const QPalette& palette) const
    {
        return IsSystem() ? palette.color(QPalette::Active, m_role).darker(m_darker) : m_fixed;
    }
    bool operator==(const ThemeColor&) const = default;

private:
    QColor m_fixed;
    QPalette::ColorRole m_role = QPalette::NoRole;
    int m_darker = 100;
};

// Keeps widget's text (its WindowText) in color, read again whenever the
// desktop palette changes. With readableOnParent the colour is moved just far
// enough from the parent's window colour to read well on it (ReadableOn).
void KeepTextColor(QWidget* widget, const ThemeColor& color, bool readableOnParent = false);

} // namespace movira

namespace movira::colors {

inline const QColor Red{255, 0, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Lime{0, 255, 0};
inline const QColor White{255, 255, 255};
inline const QColor Black{0, 0, 0};
inline const QColor Silver{192, 192, 192};
inline const QColor Gray{128, 128, 128};
inline const QColor Maroon{128, 0, 0};
inline const QColor Green{0, 128, 0};
inline const QColor Pink{252, 137, 206}; // weekend colour of a lit calendar

// WCAG contrast ratio of two colours, 1 ... 21.
double ContrastRatio(const QColor& a, const QColor& b);

// color where it reads well enough on background (a ratio of 3 or more),
// otherwise the nearest shade of it, lighter or darker, that does. A fixed
// colour meant for a light window (maroon text, yellow cells) thus stays
// readable on a dark desktop and is left alone on a light one.
QColor ReadableOn(const QColor& color, const QColor& background);

// Black or white, whichever reads better on background.
QColor ContrastingText(const QColor& background);

// System colours.
inline QColor ButtonFace(const QPalette& p)
{
    return p.color(QPalette::Window);
}
inline QColor ButtonText(const QPalette& p)
{
    return p.color(QPalette::ButtonText);
}
inline QColor WindowBackground(const QPalette& p)
{
    return p.color(QPalette::Base);
}
inline QColor WindowText(const QPalette& p)
{
    return p.color(QPalette::Text);
}
inline QColor Highlight(const QPalette& p)
{
    return p.color(QPalette::Highlight);
}
inline QColor HighlightText(const QPalette& p)
{
    return p.color(QPalette::HighlightedText);
}

} // namespace movira::colors
