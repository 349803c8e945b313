// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Named colours. Fixed colours are fixed values; system colours come from the
// palette, so the window follows the desktop's light or dark scheme.

#include <QColor>
#include <QPalette>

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
inline const QColor Magenta{255, 0, 255};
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
inline QColor ButtonFace(const QPalette& p) { return p.color(QPalette::Window); }
inline QColor ButtonText(const QPalette& p) { return p.color(QPalette::ButtonText); }
inline QColor WindowBackground(const QPalette& p) { return p.color(QPalette::Base); }
inline QColor WindowText(const QPalette& p) { return p.color(QPalette::Text); }
inline QColor Highlight(const QPalette& p) { return p.color(QPalette::Highlight); }
inline QColor HighlightText(const QPalette& p) { return p.color(QPalette::HighlightedText); }
// Title bands of the pages: the desktop has no title-bar colour to offer, the
// selection colour is the nearest the palette has.
inline QColor ActiveTitleBar(const QPalette& p) { return p.color(QPalette::Highlight); }
inline QColor HotTrack(const QPalette& p) { return p.color(QPalette::Highlight).darker(125); }

} // namespace movira::colors
