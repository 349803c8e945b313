// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LazyPage.h"

#include <utility>

namespace movira {

TLazyPage::TLazyPage(QWidget* parent) : QWidget(parent) { }

void TLazyPage::SetBuilder(std::function<void()> build)
{
    m_build = std::move(build);
}

void TLazyPage::EnsureBuilt()
{
    if (m_built || !m_build)
        return;
    // Marked first: whatever the builder does to the page (a child shown, a
    // focus moved) must not build it again.
    m_built = true;
    const std::function<void()> build = std::exchange(m_build, nullptr);
    build();
}

void TLazyPage::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

} // namespace movira
