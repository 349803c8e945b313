// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Colors.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace movira::colors {

namespace {

double Luminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
        + 0.0722 * channel(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ContrastingText(const QColor& background)
{
    return ContrastRatio(Black, background) >= ContrastRatio(White, background) ? Black : White;
}

QColor ReadableOn(const QColor& color, const QColor& background)
{
    constexpr double kEnough = 3.0;
    if (ContrastRatio(color, background) >= kEnough)
        return color;
    // Move the lightness away from the background's, keeping the hue.
    const bool lighten = Luminance(background) < 0.18;
    QColor shade = color.toHsl();
    for (int step = 0; step < 20 && ContrastRatio(shade, background) < kEnough; ++step) {
        const int lightness = shade.lightness() + (lighten ? 12 : -12);
        shade.setHsl(shade.hslHue(), shade.hslSaturation(), std::clamp(lightness, 0, 255));
    }
    return shade.toRgb();
}

} // namespace movira::colors

namespace movira {

namespace {

// Gives its widget's text a colour again after every palette change.
class TextColorKeeper : public QObject {
public:
    TextColorKeeper(QWidget* widget, const ThemeColor& color, bool readableOnParent)
        : QObject(widget),
          m_color(color),
          m_readableOnParent(readableOnParent)
    {
        Apply(widget);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A new desktop palette reaches a widget with a palette of its own as
        // an application palette change, before its own palette is merged.
        if (event->type() == QEvent::PaletteChange
            || event->type() == QEvent::ApplicationPaletteChange)
            Apply(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void Apply(QWidget* widget) const
    {
        // System colours come from the application's palette: the widget's
        // own has not heard of the new one yet.
        QColor wanted = m_color.Resolve(QApplication::palette(widget));
        if (m_readableOnParent) {
            const QWidget* parent = widget->parentWidget();
            const QColor window = (parent ? parent->palette() : QApplication::palette(widget))
                                      .color(QPalette::Window);
            wanted = colors::ReadableOn(wanted, window);
        }
        QPalette palette = widget->palette();
        if (palette.color(QPalette::WindowText) == wanted)
            return; // also ends the change event that setting it sends
        palette.setColor(QPalette::WindowText, wanted);
        widget->setPalette(palette);
    }

    ThemeColor m_color;
    bool m_readableOnParent;
};

} // namespace

void KeepTextColor(QWidget* widget, const ThemeColor& color, bool readableOnParent)
{
    new TextColorKeeper(widget, color, readableOnParent);
}

} // namespace movira
