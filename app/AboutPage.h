// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About page "Acerca": a picture, the program's version and a link to
// the maker's site. It has no Tab stops: the page itself takes the focus.

#include "widgets/Page.h"

namespace movira {

class TAboutPage : public TPage {
    Q_OBJECT
public:
    explicit TAboutPage(QWidget* parent = nullptr);

protected:
    void Build() override;
};

} // namespace movira
