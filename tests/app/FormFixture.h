// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window on the offscreen platform with a fixed clock, version 1.3.0.1,
// the Spanish fallbacks replaced by the test locale, and every box recorded
// instead of shown.

#include "app/BuildSettings.h"
#include "app/RegionalSettingsReader.h"
#include "app/WindowAccessibility.h"
#include "app/rtMain.h"
#include "core/Clock.h"
#include "desktop/VersionRecord.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Page.h"
#include "widgets/PageControl.h"

#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace movira::test {

// A control of the window by its layout name, found as users' tools find it.
template <class T> T* Find(const QObject& window, const char* name)
{
    T* const control = window.findChild<T*>(QLatin1String(name));
    if (!control)
        qFatal("The window has no %s named %s", T::staticMetaObject.className(), name);
    return control;
}

class FormFixture {
public:
    explicit FormFixture(TDateTime today = EncodeDate(2025, 12, 15)) : m_clock(today)
    {
        // As the program does at start-up, before the first widget.
        InstallAccessibility();
        SetVersionRecord(MakeVersionRecord(build::kVersionNoteOwner, 1, 3, 0, 1));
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

    TPageControl* pages() const { return Find<TPageControl>(*form, "PageControl1"); }
    // A page by its layout name.
    TPage* page(const char* name) const { return Find<TPage>(*form, name); }
    // Brings a page into view as a click on its tab does: the controls of a
    // page other than the first exist from its first view on.
    void showPage(QWidget* page) const { pages()->setCurrentWidget(page); }
    void showPage(const char* name) const { showPage(page(name)); }
    // Clicks through every tab and comes back to the first page, as a user
    // looking round the window does.
    void visitEveryPage() const
    {
        for (int index = 1; index < pages()->count(); ++index)
            showPage(pages()->widget(index));
        showPage(pages()->widget(0));
    }
    QString status() const { return Find<QStatusBar>(*form, "BarraEstado")->currentMessage(); }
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
