// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fertile-days page "Fertilidad": from the first day of the last period
// and the shortest and longest cycles, the fertile days and the probable
// ovulation day on two month calendars.

#include "core/DateTime.h"
#include "widgets/Page.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace movira {

class TCalendarLighted;
class TDateEdit;

class TFertilPage : public TPage {
    Q_OBJECT
public:
    // startDay: the day the window was created; the calendars start on its
    // month, whenever the page is built.
    explicit TFertilPage(TDateTime startDay, QWidget* parent = nullptr);

protected:
    void Build() override;

private:
    struct FieldLabels {
        QLabel* lastPeriod;
        QLabel* shortest;
        QLabel* longest;
    };
    void Describe(const FieldLabels& labels);
    bool ValidaCiclos();
    void CalcularBtnClick();

    const TDateTime m_startDay;
    TDateEdit* FUM2Edit = nullptr;
    QComboBox* MinimoCB = nullptr;
    QComboBox* MaximoCB = nullptr;
    QPushButton* CalcularBtn = nullptr;
    QLabel* Fer1Lbl = nullptr;
    QLabel* Fer2Lbl = nullptr;
    TCalendarLighted* CalendarF1 = nullptr;
    TCalendarLighted* CalendarF2 = nullptr;
};

} // namespace movira
