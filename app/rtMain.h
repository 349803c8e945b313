// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window and everything on it.
//
// TMoviraForm owns every control as a named field, built page by page by the
// create...() helpers (one source file per page: FppPage.cpp, FertilPage.cpp,
// ImcPage.cpp, AboutPage.cpp; the frame lives in rtMain.cpp). Every control
// has its layout name as objectName. The frame and the page on view are
// built with the window; each other page the first time it comes into view
// (TLazyPage), and until then its fields are null.
//
// Data flows one way: a control's event reaches one handler of the window
// (always through movira::Guarded, so errors end in the default error box),
// the handler reads its page's controls, calls one computation of core/, and
// writes the result into labels and calendars. No page touches another page's
// controls.
//
// Focus and hints: the nine input controls carry a hint (shown in the status
// bar while they have the focus, never as a tooltip) and a tag; BarraMensaje
// and BarraLimpia relay them. Leaving the last-period field of the due-date
// page (tag 10) with a date recomputes that page.

#include "core/DateTime.h"
#include "widgets/LazyPage.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace movira {

class TAnnouncer;
class TBrowseUrlAction;
class TCalendarLighted;
class TDateEdit;
class TLinkLabel;
class TPicture;
class TShape;
class TVersionLabel;

// The hint and tag of a control, kept as Qt properties.
void SetHint(QWidget* control, const QString& hint);
QString Hint(const QObject* control);
void SetTag(QWidget* control, int tag);
int Tag(const QObject* control);

// Top-left corner that centres a window of outerSize on a desktop of
// desktopSize (never negative).
QPoint CentredPosition(const QSize& desktopSize, const QSize& outerSize);

class TMoviraForm : public QWidget {
    Q_OBJECT
public:
    explicit TMoviraForm(QWidget* parent = nullptr);
    ~TMoviraForm() override;

    // Frame
    TPicture* Image4 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // The page on view at start-up is built with the window, each of the
    // others the first time it comes into view.
    TLazyPage* FPPpg = nullptr;
    TLazyPage* FertilPg = nullptr;
    TLazyPage* TabSheet1 = nullptr;
    TLazyPage* TabSheet2 = nullptr;
    QPushButton* CerrarBtn = nullptr;
    QStatusBar* BarraEstado = nullptr;
    TBrowseUrlAction* NavegarURL = nullptr;

    // Due-date page "FPP"
    TShape* Shape4 = nullptr;
    TShape* Shape2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* FPPLbl = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;
    TShape* Shape5 = nullptr;
    QLabel* Cal1Lbl = nullptr;
    TShape* Shape6 = nullptr;
    QLabel* Cal2Lbl = nullptr;
    TShape* Shape7 = nullptr;
    QLabel* Label9 = nullptr;
    TShape* Shape8 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* EALbl = nullptr;
    TDateEdit* FUM1Edit = nullptr;
    TCalendarLighted* CalendarL1 = nullptr;
    TCalendarLighted* CalendarL2 = nullptr;

    // Fertile-days page "Fertilidad"
    TShape* Shape3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    TShape* Shape1 = nullptr;
    QLabel* Label7 = nullptr;
    TShape* Shape9 = nullptr;
    QLabel* Fer1Lbl = nullptr;
    TShape* Shape10 = nullptr;
    QLabel* Fer2Lbl = nullptr;
    TShape* Shape11 = nullptr;
    QLabel* Label13 = nullptr;
    TShape* Shape12 = nullptr;
    QLabel* Label14 = nullptr;
    QComboBox* MinimoCB = nullptr;
    QComboBox* MaximoCB = nullptr;
    TDateEdit* FUM2Edit = nullptr;
    TCalendarLighted* CalendarF1 = nullptr;
    TCalendarLighted* CalendarF2 = nullptr;
    QPushButton* CalcularBtn = nullptr;

    // Body-mass-index page "IMC"
    TShape* Shape17 = nullptr;
    TShape* Shape13 = nullptr;
    TShape* Shape14 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* IMCLbl = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* ResLbl = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label31 = nullptr;
    TPicture* BadImg = nullptr;
    TPicture* Image2 = nullptr;
    TPicture* GoodImg = nullptr;
    TPicture* Image1 = nullptr;
    QLineEdit* PesoEdit = nullptr;
    QLineEdit* AlturaEdit = nullptr;
    QPushButton* CalcIMCBtn = nullptr;

    // About page "Acerca"
    TPicture* Image3 = nullptr;
    TVersionLabel* VersionLbl = nullptr;
    TLinkLabel* SiteLinkLbl = nullptr;

    // Handlers
    void FormCreate();
    void CerrarBtnClick(QObject* sender);
    void BarraMensaje(QObject* sender);
    void BarraLimpia(QObject* sender);
    void FUM1EditAcceptDate(QObject* sender, TDateTime& aDate, bool& action);
    void FUM1EditKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    void CalcularBtnClick(QObject* sender);
    bool ValidaCiclos();
    void PesoEditKeyPress(QObject* sender, QChar& key);
    void AlturaEditKeyPress(QObject* sender, QChar& key);
    void CalcIMCBtnClick(QObject* sender);
    void Image4Click(QObject* sender);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createFrame();
    // The banner's link (AboutPage.cpp, with the other web link).
    void createBannerLink();
    void createFppPage();
    void createFertilPage();
    void createImcPage();
    void createAboutPage();
    // Builds a page's controls with its createXxxPage(), threads its stops
    // into the Tab cycle and runs its creation step once the window has run
    // its own.
    void buildPage(void (TMoviraForm::*create)());
    // One Tab cycle through the pages built so far, the page keys and the
    // push buttons' Enter.
    void threadTabStops();
    void runCreationSteps();
    // What screen readers are told of the frame (Accessibility.cpp); each
    // page tells its own in its describeXxxPage().
    void describeFrame();
    void describeFppPage();
    void describeFertilPage();
    void describeImcPage();
    void describeAboutPage();
    // Has screen readers speak a result just shown, the focus staying where
    // it is (Accessibility.cpp).
    void announceResult(const QString& text);

    // What a page adds to the frame, from its createXxxPage(): its tab stops
    // in their order (the first takes the focus when the page comes into
    // view), a creation step (run by FormCreate in the order the pages are
    // built, or when a page is built after it) and an exit step of
    // BarraLimpia.
    void AddTabStops(QWidget* page, std::initializer_list<QWidget*> stops);
    void AddCreationStep(std::function<void()> step);
    void AddExitStep(std::function<void(QObject* sender)> step);
    // A filter of the key presses that reach a control of the page; true
    // keeps the key from the control.
    void AddKeyFilter(QWidget* control, std::function<bool(QObject*, QKeyEvent*)> filter);

    // Creation steps of the pages.
    void SetUpFppCalendars();
    void SetUpFertilCalendars();
    // Exit step of the due-date page.
    void FppExitStep(QObject* sender);

    void PageChanged();
    // Runs the exit handler of the control the focus left and the enter
    // handler of the one it reached, when it moved within this window.
    void FocusMoved(QWidget* now);
    // A page going out of view: the focus on it moves to the new page.
    void PageHiding(QWidget* page);
    // The control that the focus goes to when the page comes into view; the
    // page is built first when it has not been.
    QWidget* FirstStop(QWidget* page);
    // Shared by both key filters of the IMC page.
    void NumericKeyFilter(QChar& key) const;
    // The IMC page's key filter: a typed character reaches the weight or
    // height field only when its handler lets it pass.
    bool FilterImcKey(QObject* field, QKeyEvent* event);

    bool m_positioned = false;
    // The control whose enter handler ran last and whose exit handler has
    // not run yet.
    QPointer<QWidget> m_entered;
    std::vector<std::pair<QWidget*, std::vector<QWidget*>>> m_tabStops; // page, its stops
    std::vector<std::function<void()>> m_creationSteps;
    std::size_t m_creationStepsRun = 0;
    bool m_created = false; // FormCreate has run
    // The day the window was created: pages built later start their
    // calendars on its month, as if they had been built with the window.
    TDateTime m_startDay = 0;
    std::vector<std::function<void(QObject*)>> m_exitSteps;
    std::vector<std::pair<QObject*, std::function<bool(QObject*, QKeyEvent*)>>> m_keyFilters;
    bool m_sizeLimitChecked = false; // the first paint: who draws the title bar is known
    bool m_focusToNewPage = false;   // set while a page without stops comes into view
    TAnnouncer* m_announcer = nullptr;
};

} // namespace movira
