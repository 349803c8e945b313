// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window and everything on it.
//
// TMoviraForm owns every control as a named field, built page by page by the
// create...() helpers (one source file per page: FppPage.cpp, FertilPage.cpp,
// ImcPage.cpp, AboutPage.cpp; the frame lives in rtMain.cpp). Every control
// has its layout name as objectName.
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

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace movira {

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
    QWidget* FPPpg = nullptr;
    QWidget* FertilPg = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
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
    void createFppPage();
    void createFertilPage();
    void createImcPage();
    void createAboutPage();
    void connectFocusAndKeys();
    // Names and descriptions for screen readers (Accessibility.cpp).
    void describeForAssistiveTechnology();

    // Creation steps of the pages, run by FormCreate in this order.
    void SetUpFppCalendars();
    void SetUpFertilCalendars();
    // Exit step of the due-date page, run by BarraLimpia.
    void FppExitStep(QObject* sender);

    void PageChanged();
    // The status bar writes in the button-text colour of the current palette.
    void ShowStatusInButtonText();
    // Shared by both key filters of the IMC page.
    void NumericKeyFilter(QChar& key) const;

    bool positioned_ = false;
};

} // namespace movira
