// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImcPage.h"

#include "app/PageBuilder.h"

#include "core/BodyMass.h"
#include "core/NumberText.h"
#include "core/RegionalSettings.h"
#include "widgets/Colors.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Fonts.h"
#include "widgets/Handlers.h"
#include "widgets/PageControl.h"
#include "widgets/Picture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace movira {

namespace {

TPicture* AddMark(QWidget* page, const char* name, const QString& resource, const QPoint& at)
{
    auto* picture = new TPicture(page);
    picture->setObjectName(QString::fromLatin1(name));
    picture->SetPictureFile(resource, "bmp");
    picture->SetTransparent(true);
    picture->move(at);
    picture->SizeToPicture();
    return picture;
}

QLineEdit* AddNumberField(QWidget* page, const char* name, const QRect& box, const QString& hint)
{
    auto* field = new QLineEdit(QStringLiteral("0"), page);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(box);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    SetHint(field, hint);
    return field;
}

} // namespace

TImcPage::TImcPage(QWidget* parent) : TPage(parent) { }

void TImcPage::Build()
{
    const PageFonts fonts = PageFonts::Make();
    const QFont& windowFont = fonts.window;
    const QFont& heading = fonts.heading;
    const QFont& result = fonts.result;
    const QFont& title = fonts.title;
    const QFont legendBold = PixelFont(QStringLiteral("MS Sans Serif"), 11, true);
    const QFont legend = PixelFont(QStringLiteral("MS Sans Serif"), 11);
    using enum LabelOption;
    // Every label of this page is transparent.
    const LabelOptions plain = AutoSize | Transparent;
    const LabelOptions centred = Centred | Transparent;

    AddFrame(this, "Shape17", {20, 250, 395, 70});
    AddFrame(this, "Shape13", {20, 147, 395, 25});
    AddTitleBar(this, "Shape14");
    FieldLabels labels;
    labels.weight =
        AddLabel(this, "Label12", QStringLiteral("Peso:"), {20, 54, 27, 13}, windowFont, plain);
    IMCLbl = AddLabel(this, "IMCLbl", QStringLiteral("0.0"), {19, 182, 198, 19}, result, centred,
                      colors::Red);
    AddLabel(this, "Label16", QStringLiteral("IMC"), {46, 151, 144, 16}, heading, centred);
    AddLabel(this, "Label17", QStringLiteral("Indice de Masa Corporal"), {24, 11, 388, 19}, title,
             centred | OnBand, colors::White);
    AddLabel(this, "Label22", QStringLiteral("Resultado"), {246, 151, 144, 16}, heading, centred);
    ResLbl = AddLabel(this, "ResLbl", QStringLiteral("Ninguno"), {233, 182, 170, 19}, result,
                      centred, colors::Red);
    labels.height =
        AddLabel(this, "Label24", QStringLiteral("Altura:"), {238, 54, 30, 13}, windowFont, plain);
    AddLabel(this, "Label18", QStringLiteral("Kilogramos"), {120, 74, 51, 13}, windowFont, plain);
    AddLabel(this, "Label19", QStringLiteral("Centímetros"), {337, 75, 57, 13}, windowFont, plain);
    AddLabel(this, "Label20", QStringLiteral("Normal"), {240, 112, 33, 13}, windowFont, plain);
    AddLabel(this, "Label21", QStringLiteral("Anormal"), {360, 112, 38, 13}, windowFont, plain);
    AddLabel(this, "Label25", QStringLiteral("Peso bajo"), {57, 264, 57, 13}, legendBold, plain);
    AddLabel(this, "Label26", QStringLiteral("Ideal"), {194, 264, 29, 13}, legendBold, plain);
    AddLabel(this, "Label27", QStringLiteral("Sobrepeso"), {306, 264, 61, 13}, legendBold, plain);
    AddLabel(this, "Label28", QStringLiteral("Menos de 19"), {55, 288, 62, 13}, legend, plain,
             colors::Maroon);
    AddLabel(this, "Label29", QStringLiteral("19 a 28"), {189, 288, 36, 13}, legend, plain,
             colors::Maroon);
    AddLabel(this, "Label31", QStringLiteral("Más de 28"), {310, 288, 50, 13}, legend, plain,
             colors::Maroon);

    BadImg = AddMark(this, "BadImg", QStringLiteral(":/bad.bmp"), {204, 180});
    BadImg->hide();
    Marks legendMarks;
    legendMarks.normal = AddMark(this, "Image2", QStringLiteral(":/legend-tick.bmp"), {219, 111});
    GoodImg = AddMark(this, "GoodImg", QStringLiteral(":/good.bmp"), {203, 180});
    GoodImg->hide();
    legendMarks.abnormal =
        AddMark(this, "Image1", QStringLiteral(":/legend-cross.bmp"), {339, 111});

    PesoEdit = AddNumberField(this, "PesoEdit", {19, 71, 95, 21},
                              QStringLiteral("Indique el Peso en kilogramos"));
    AlturaEdit = AddNumberField(this, "AlturaEdit", {236, 71, 95, 21},
                                QStringLiteral("Escriba la Talla o Altura en centímetros"));
    CalcIMCBtn = new QPushButton(QStringLiteral("Calcular"), this);
    CalcIMCBtn->setObjectName(QStringLiteral("CalcIMCBtn"));
    CalcIMCBtn->setGeometry(19, 107, 75, 25);
    SetHint(CalcIMCBtn, QStringLiteral("Inicia el cálculo del Indice de Masa Corporal"));
    connect(CalcIMCBtn, &QPushButton::clicked, this, Guarded(this, &TImcPage::CalcIMCBtnClick));

    RaiseAbove({PesoEdit, AlturaEdit, CalcIMCBtn});

    SetTabStops({PesoEdit, AlturaEdit, CalcIMCBtn});
    for (QLineEdit* field : {PesoEdit, AlturaEdit})
        field->installEventFilter(this);
    Describe(labels, legendMarks);
}

void TImcPage::Describe(const FieldLabels& labels, const Marks& legend)
{
    setAccessibleName(QStringLiteral("Indice de Masa Corporal"));
    // The labels beside the fields leave out the unit; the names say it.
    DescribeInput(PesoEdit, labels.weight, QStringLiteral("Peso en kilogramos"));
    DescribeInput(AlturaEdit, labels.height, QStringLiteral("Altura en centímetros"));
    DescribeInput(CalcIMCBtn, nullptr, QString()); // named by its caption
    DescribeResult(IMCLbl, QStringLiteral("Índice de masa corporal"));
    DescribeResult(ResLbl, QStringLiteral("Clasificación del índice de masa corporal"));
    GoodImg->setAccessibleName(QStringLiteral("Resultado normal"));
    BadImg->setAccessibleName(QStringLiteral("Resultado anormal"));
    legend.normal->setAccessibleName(QStringLiteral("Marca de normal"));
    legend.abnormal->setAccessibleName(QStringLiteral("Marca de anormal"));
}

bool TImcPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != PesoEdit && watched != AlturaEdit))
        return TPage::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.isEmpty())
        return false; // not a character: arrows, Delete, Home ...
    QChar typed = text.size() == 1 ? text.at(0) : QChar(u'\0');
    if (typed != u'\0') {
        RunGuarded([&] {
            if (watched == PesoEdit)
                PesoEditKeyPress(typed);
            else
                AlturaEditKeyPress(typed);
        });
    }
    return typed == u'\0'; // a discarded key never reaches the field
}

void TImcPage::NumericKeyFilter(QChar& key) const
{
    // Digits, the full stop, the locale's own decimal separator (without it
    // no decimals could be typed under a comma locale) and control
    // characters (Backspace, Ctrl+V ...) pass; anything else is dropped.
    const char16_t code = key.unicode();
    const bool passes = code < 32 || code == u'.' || (code >= u'0' && code <= u'9')
        || code == static_cast<unsigned char>(CurrentRegionalSettings().decimalSeparator);
    if (!passes)
        key = QChar(u'\0');
}

void TImcPage::PesoEditKeyPress(QChar& key)
{
    NumericKeyFilter(key);
}

void TImcPage::AlturaEditKeyPress(QChar& key)
{
    NumericKeyFilter(key);
}

void TImcPage::CalcIMCBtnClick()
{
    const long double weight = StrToFloat(PesoEdit->text().toStdString());
    const long double height = StrToFloat(AlturaEdit->text().toStdString());
    if (height == 0) {
        ShowErrorMessage(window(), QStringLiteral("La Altura no puede ser cero"));
        AlturaEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The key filters keep "-" out, but a pasted value gets through: a
    // negative height would give the index of its absolute value, and a
    // negative weight a negative index classed as underweight.
    if (height < 0) {
        ShowErrorMessage(window(), QStringLiteral("La Altura no puede ser negativa"));
        AlturaEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (weight < 0) {
        ShowErrorMessage(window(), QStringLiteral("El Peso no puede ser negativo"));
        PesoEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const double index = BodyMassIndex(weight, height);

    IMCLbl->setText(QString::fromStdString(FloatToStr(index)));
    const BodyMassClass bodyMassClass = ClassifyBodyMass(index);
    ResLbl->setText(QString::fromUtf8(BodyMassClassText(bodyMassClass)));
    TPicture* const shown = bodyMassClass == BodyMassClass::Ideal ? GoodImg : BadImg;
    TPicture* const hidden = shown == GoodImg ? BadImg : GoodImg;
    hidden->hide();
    shown->show();

    TellResult(
        QStringLiteral("Índice de masa corporal: %1, %2.").arg(IMCLbl->text(), ResLbl->text()),
        Asked::ByUser);
}

} // namespace movira
