// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FertilPage.h"

#include "app/CalendarPage.h"
#include "app/PageBuilder.h"

#include "core/DateFormat.h"
#include "core/Fertility.h"
#include "widgets/CalendarLighted.h"
#include "widgets/Colors.h"
#include "widgets/DateEdit.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Handlers.h"
#include "widgets/PageControl.h"

#include <QComboBox>
#include <QPushButton>

namespace movira {

namespace {

QComboBox* AddCycleList(QWidget* page, const char* name, const QRect& box, const QString& hint)
{
    auto* list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false); // pick only
    for (int days = kShortestCycle; days <= kLongestCycle; ++days)
        list->addItem(QString::number(days));
    list->setCurrentIndex(28 - kShortestCycle);
    list->setMaxVisibleItems(kLongestCycle - kShortestCycle + 1);
    list->setGeometry(box);
    SetHint(list, hint);
    return list;
}

} // namespace

TFertilPage::TFertilPage(TDateTime startDay, QWidget* parent) : TPage(parent), m_startDay(startDay)
{
}

void TFertilPage::Build()
{
    const PageFonts fonts = PageFonts::Make();
    using enum LabelOption;

    AddFrame(this, "Shape3", {20, 142, 395, 25});
    AddLabel(this, "Label2", QStringLiteral("Fertilidad"), {118, 146, 201, 16}, fonts.heading,
             Centred);
    FieldLabels labels;
    labels.shortest = AddLabel(this, "Label3", QStringLiteral("Ciclo Mínimo:"), {220, 53, 64, 13},
                               fonts.window, AutoSize);
    labels.longest = AddLabel(this, "Label4", QStringLiteral("Ciclo Máximo:"), {345, 53, 65, 13},
                              fonts.window, AutoSize);
    labels.lastPeriod = AddLabel(this, "Label5", QStringLiteral("Fec. Ult. Menstruación:"),
                                 {19, 53, 110, 13}, fonts.window, AutoSize);
    AddTitleBar(this, "Shape1");
    AddLabel(this, "Label7", QStringLiteral("Días Fértiles"), {30, 11, 377, 19}, fonts.title,
             Centred | Transparent | OnBand, colors::White);
    Fer1Lbl = AddCalendarHeading(this, "Shape9", "Fer1Lbl", fonts.caption, true);
    Fer2Lbl = AddCalendarHeading(this, "Shape10", "Fer2Lbl", fonts.caption, false);
    AddSwatch(this, "Shape11", {197, 112}, colors::Red);
    AddLabel(this, "Label13", QStringLiteral("Ovulación"), {215, 112, 48, 13}, fonts.window,
             AutoSize);
    AddSwatch(this, "Shape12", {337, 112}, colors::Lime);
    AddLabel(this, "Label14", QStringLiteral("Días fértiles"), {355, 112, 56, 13}, fonts.window,
             AutoSize);

    MinimoCB = AddCycleList(this, "MinimoCB", {219, 70, 73, 21},
                            QStringLiteral("Número de días del Ciclo Menstrual más corto"));
    MaximoCB = AddCycleList(this, "MaximoCB", {342, 70, 73, 21},
                            QStringLiteral("Número de días del Ciclo Menstrual más largo"));

    FUM2Edit = new TDateEdit(this);
    FUM2Edit->setObjectName(QStringLiteral("FUM2Edit"));
    FUM2Edit->setGeometry(19, 70, 121, 21);
    SetHint(FUM2Edit, QStringLiteral("Escriba la Fecha de inicio de la Ultima Menstruación"));

    CalendarF1 = AddPageCalendar(this, "CalendarF1", colors::Lime, true);
    CalendarF2 = AddPageCalendar(this, "CalendarF2", colors::Lime, false);

    CalcularBtn = new QPushButton(QStringLiteral("Calcular"), this);
    CalcularBtn->setObjectName(QStringLiteral("CalcularBtn"));
    CalcularBtn->setGeometry(19, 104, 75, 25);
    SetHint(CalcularBtn, QStringLiteral("Inicia el cálculo de los días fértiles"));
    connect(CalcularBtn, &QPushButton::clicked, this,
            Guarded(this, &TFertilPage::CalcularBtnClick));

    RaiseAbove({MinimoCB, MaximoCB, FUM2Edit, CalendarF1, CalendarF2, CalcularBtn});

    SetTabStops({FUM2Edit, MinimoCB, MaximoCB, CalcularBtn});
    Describe(labels);
    ShowStartMonths(m_startDay, CalendarF1, Fer1Lbl, CalendarF2, Fer2Lbl);
}

void TFertilPage::Describe(const FieldLabels& labels)
{
    setAccessibleName(QStringLiteral("Días Fértiles"));
    // A pick-only list says its value after its name.
    DescribeDateField(FUM2Edit, labels.lastPeriod,
                      QStringLiteral("Fecha de inicio de la última menstruación"));
    DescribeInput(MinimoCB, labels.shortest, QStringLiteral("Ciclo mínimo"));
    DescribeInput(MaximoCB, labels.longest, QStringLiteral("Ciclo máximo"));
    DescribeInput(CalcularBtn, nullptr, QString()); // named by its caption
    DescribeResult(Fer1Lbl, QStringLiteral("Mes del primer calendario de los días fértiles"));
    DescribeResult(Fer2Lbl, QStringLiteral("Mes del segundo calendario de los días fértiles"));
    const QString fertile = QStringLiteral("día fértil");
    const QString ovulation = QStringLiteral("ovulación");
    DescribeCalendar(CalendarF1, QStringLiteral("Primer mes de los días fértiles"), fertile,
                     ovulation);
    DescribeCalendar(CalendarF2, QStringLiteral("Segundo mes de los días fértiles"), fertile,
                     ovulation);
}

bool TFertilPage::ValidaCiclos()
{
    const int minimum = MinimoCB->currentText().toInt();
    const int maximum = MaximoCB->currentText().toInt();
    if (maximum < minimum) {
        ShowErrorMessage(
            window(),
            QStringLiteral("El valor del Ciclo Mínimo no puede ser mayor que el Ciclo Máximo"));
        MinimoCB->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TFertilPage::CalcularBtnClick()
{
    if (!ValidaCiclos())
        return;
    const TDateTime lastPeriod = FUM2Edit->Date();
    if (lastPeriod <= 0)
        return;
    // Computed in full before anything is shown: a date whose run leaves the
    // calendar's years changes nothing on the page.
    const FertilityResult result = ComputeFertileDays(lastPeriod, MinimoCB->currentText().toInt(),
                                                      MaximoCB->currentText().toInt());

    PrepareForResult(CalendarF1, CalendarF2);
    ShowCalendarPair(result.calendars, CalendarF1, Fer1Lbl, CalendarF2, Fer2Lbl);

    const auto longDate = [](TDateTime date) {
        return QString::fromStdString(FormatDate(kLongDatePattern, date));
    };
    TellResult(QStringLiteral("Días fértiles: del %1 al %2. Ovulación: %3.")
                   .arg(longDate(result.start), longDate(result.end), longDate(result.ovulation)),
               Asked::ByUser);
}

} // namespace movira
