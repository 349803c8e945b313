// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The due-date page "FPP": from the first day of the last menstrual period,
// the probable delivery date, the gestational age and the thirteen days of
// high probability on two month calendars. The date is computed when it is
// picked in the drop-down calendar, on Enter in the field, and when the field
// is left for another control; leaving it tells screen readers only a result
// that differs from the one they were told last.

#include "core/DateTime.h"
#include "widgets/Page.h"

class QLabel;

namespace movira {

class TCalendarLighted;
class TDateEdit;

class TFppPage : public TPage {
    Q_OBJECT
public:
    // startDay: the day the window was created; the calendars start on its
    // month, whenever the page is built.
    explicit TFppPage(TDateTime startDay, QWidget* parent = nullptr);

    void ControlLeft(QWidget* control) override;

protected:
    void Build() override;

private:
    void Describe(QLabel* fieldLabel);
    // The day picked in the drop-down; raising refuses it (the field keeps
    // its text).
    void FUM1EditAcceptDate(TDateTime date);
    // Enter in the field; a blank or unreadable field (0) computes nothing.
    void FUM1EditDateEntered(TDateTime date);
    // Computes and shows everything the page shows for a last period, and
    // tells screen readers the result as TellResult() decides.
    void ShowDueDate(TDateTime lastPeriod, Asked asked);

    const TDateTime m_startDay;
    TDateEdit* FUM1Edit = nullptr;
    QLabel* FPPLbl = nullptr;
    QLabel* EALbl = nullptr;
    QLabel* Cal1Lbl = nullptr;
    QLabel* Cal2Lbl = nullptr;
    TCalendarLighted* CalendarL1 = nullptr;
    TCalendarLighted* CalendarL2 = nullptr;
};

} // namespace movira
