// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window on the offscreen platform with a fixed clock, the Spanish
// fallbacks replaced by the test locale, and every box recorded instead of
// shown.

#include "app/RegionalSettingsReader.h"
#include "app/rtMain.h"
#include "core/Clock.h"
#include "widgets/ErrorBoxes.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <vector>

namespace movira::test {

class FormFixture {
public:
    explicit FormFixture(TDateTime today = EncodeDate(2025, 12, 15))
        : clock_(today)
    {
        ReadRegionalSettings();
        SetBoxObserver([this](const BoxRecord& box) { boxes.push_back(box); });
        form = std::make_unique<TMoviraForm>();
        form->show();
        form->activateWindow();
        ready = QTest::qWaitForWindowActive(form.get());
    }
    ~FormFixture() { SetBoxObserver({}); }

    QString status() const { return form->BarraEstado->currentMessage(); }
    QString focusName() const
    {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    }

    FixedClock clock_;
    std::unique_ptr<TMoviraForm> form;
    std::vector<BoxRecord> boxes;
    bool ready = false;
};

} // namespace movira::test
