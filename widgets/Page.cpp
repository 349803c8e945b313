// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Page.h"

#include <utility>

namespace movira {

TPage::TPage(QWidget* parent) : QWidget(parent) { }

void TPage::EnsureBuilt()
{
    if (m_built)
        return;
    // Marked first: whatever building does to the page (a child shown, a
    // focus moved) must not build it again.
    m_built = true;
    Build();
    emit built();
}

QWidget* TPage::FirstStop()
{
    EnsureBuilt();
    return m_tabStops.empty() ? this : m_tabStops.front();
}

void TPage::ControlLeft(QWidget*) { }

void TPage::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

void TPage::SetTabStops(std::vector<QWidget*> stops)
{
    m_tabStops = std::move(stops);
}

void TPage::TellResult(const QString& text, Asked asked)
{
    if (asked == Asked::ByPage && text == m_toldResult)
        return;
    m_toldResult = text;
    emit resultShown(text);
}

} // namespace movira
