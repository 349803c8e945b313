// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window on the offscreen platform with a fixed clock, version 1.3.0.1,
// the Spanish fallbacks replaced by the test locale, and every box recorded
// instead of shown.

#include "app/RegionalSettingsReader.h"
#include "app/rtMain.h"
#include "core/Clock.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/LineEditAccessibility.h"
#include "widgets/VersionRecord.h"

#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace movira::test {

class FormFixture {
public:
    explicit FormFixture(TDateTime today = EncodeDate(2025, 12, 15)) : m_clock(today)
    {
        // As the program does at start-up, before the first widget.
        InstallLineEditAccessibility();
        SetVersionRecord(MakeVersionRecord(1, 3, 0, 1));
        ReadRegionalSettings();
        SetBoxObserver([this](const BoxRecord& box) { boxes.push_back(box); });
        form = std::make_unique<TMoviraForm>();
        form->show();
        form->activateWindow();
        ready = QTest::qWaitForWindowActive(form.get());
    }
    ~FormFixture()
    {
        SetBoxObserver({});
        SetVersionRecord(std::nullopt);
    }

    // Brings a page into view as a click on its tab does: the controls of a
    // page other than the first exist from its first view on.
    void showPage(QWidget* page) const { form->PageControl1->setCurrentWidget(page); }
    // Clicks through every tab and comes back to the first page, as a user
    // looking round the window does.
    void visitEveryPage() const
    {
        for (int index = 1; index < form->PageControl1->count(); ++index)
            showPage(form->PageControl1->widget(index));
        showPage(form->PageControl1->widget(0));
    }
    QString status() const { return form->BarraEstado->currentMessage(); }
    QString focusName() const
    {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    }

    FixedClock m_clock;
    std::unique_ptr<TMoviraForm> form;
    std::vector<BoxRecord> boxes;
    bool ready = false;
};

} // namespace movira::test
