// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A rectangle or rounded rectangle with a fill and a one-pixel outline. The
// rounded corners use an ellipse a quarter of the shorter side wide and high.
// Colours may be fixed or follow the palette (system colours).

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>

namespace movira {

class TShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundRect };
    using ColorSource = std::function<QColor(const QPalette&)>;

    explicit TShape(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // No fill: only the outline is drawn.
    void SetNoFill();
    void SetFill(const QColor& color);
    void SetFill(ColorSource source);
    void SetOutline(const QColor& color);
    void SetOutline(ColorSource source);

    bool HasFill() const { return static_cast<bool>(fill_); }
    QColor FillColor() const;
    QColor OutlineColor() const;
    // Diameter of the corner ellipse (0 for a plain rectangle).
    int CornerEllipse() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    ColorSource fill_;
    ColorSource outline_;
};

} // namespace movira
