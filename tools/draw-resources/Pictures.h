// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's pictures, each drawn from scratch with QPainter. Each is
// drawn in its own pixels at scale 1; a scale of 1.5 or 2 draws the same
// picture with that many more pixels each way, for scaled desktops.

#include <QImage>
#include <QRect>

namespace movira::art {

// Header banner, 469 x 42: the invitation to buy on a blue gradient, the
// marketplace's mark on white.
QImage DrawBanner(double scale = 1);

// About picture, 414 x 328, on white. The page paints the version label and the
// site link over it, so those two areas stay blank.
QImage DrawAboutPicture(double scale = 1);
inline constexpr QRect kAboutVersionArea{223, 80, 159, 17};
inline constexpr QRect kAboutLinkArea{46, 297, 132, 17};

// Marks on magenta (255, 0, 255). The page keys out exactly that colour, so
// the mark's silhouette is hard-edged: no pixel is a blend with the background.
// At a scale above 1 the picture has size times scale pixels, rounded.
QImage DrawCrossMark(QSize size, double scale = 1);
QImage DrawTickMark(QSize size, double scale = 1);

// The main icon, a pocket adding machine with its paper roll, on a
// transparent background. Sizes 16, 24 and 48 are laid out on the pixel grid;
// any other size scales the 256 design. A scale above 1 draws the design of
// size with size times scale pixels.
QImage DrawIcon(int size, double scale = 1);

// The pixel size of a picture of size drawn at scale.
QSize ScaledSize(QSize size, double scale);

} // namespace movira::art
