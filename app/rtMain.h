// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: the frame around the pages.
//
// TMoviraForm holds the banner, the tab control with the four pages, the
// close button and the status bar, and does what concerns the whole window:
// its place on the desktop, its keys (Escape closes it), the hints in the
// status bar, speaking the pages' results, and new regional settings. Each
// page is a class of its own that owns its controls (FppPage, FertilPage,
// ImcPage, AboutPage); the frame knows them only as TPages. Switching pages,
// building a page the first time it comes into view, the focus and the Tab
// cycle are the page control's (widgets/PageControl).
//
// Data flows one way: a control's event reaches one handler of its page
// (always through movira::Guarded, so errors end in the default error box),
// the handler reads the page's controls, calls one computation of core/, and
// writes the result into labels and calendars.

#include <QWidget>

class QPushButton;
class QStatusBar;

namespace movira {

class Announcer;
class BrowseUrlAction;
class TPageControl;
class TPicture;

// Top-left corner that centres a window of outerSize on a desktop of
// desktopSize (never negative).
QPoint CentredPosition(const QSize& desktopSize, const QSize& outerSize);

class TMoviraForm : public QWidget {
    Q_OBJECT
public:
    explicit TMoviraForm(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateFrame();
    // Adds the four pages; the one on view is built now, each other the
    // first time it comes into view.
    void FormCreate();
    // What screen readers are told of the frame.
    void Describe();

    void CerrarBtnClick();
    // The hint of the control the focus entered.
    void BarraMensaje(QWidget* control);
    void BarraLimpia();
    void Image4Click();

    TPicture* Image4 = nullptr;
    TPageControl* PageControl1 = nullptr;
    QPushButton* CerrarBtn = nullptr;
    QStatusBar* BarraEstado = nullptr;
    BrowseUrlAction* NavegarURL = nullptr;
    Announcer* m_announcer = nullptr;
    bool m_positioned = false;
};

} // namespace movira
