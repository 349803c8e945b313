// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A rectangle or rounded rectangle with a fill and a one-pixel outline. The
// rounded corners use an ellipse a quarter of the shorter side wide and high.
// Colours may be fixed or follow the palette (system colours).

#include "widgets/Colors.h"

#include <QWidget>

#include <optional>

namespace movira {

class TShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundRect };

    explicit TShape(Kind kind, QWidget* parent = nullptr);

    // No fill: only the outline is drawn.
    void SetNoFill();
    void SetFill(const ThemeColor& color);
    void SetOutline(const ThemeColor& color);

    bool HasFill() const { return m_fill.has_value(); }
    QColor FillColor() const;
    QColor OutlineColor() const;
    // Diameter of the corner ellipse (0 for a plain rectangle).
    int CornerEllipse() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    std::optional<ThemeColor> m_fill = ThemeColor(Qt::white);
    ThemeColor m_outline = ThemeColor(Qt::black);
};

} // namespace movira
