// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The body-mass-index page "IMC": weight in kilograms and height in
// centimetres give the index, rounded to one decimal, and its class. The two
// fields take digits and the decimal separators only.

#include "widgets/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace movira {

class TPicture;

class TImcPage : public TPage {
    Q_OBJECT
public:
    explicit TImcPage(QWidget* parent = nullptr);

protected:
    void Build() override;
    // A typed character reaches the weight or height field only when its
    // key handler lets it pass.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Marks {
        TPicture* normal;
        TPicture* abnormal;
    };
    struct FieldLabels {
        QLabel* weight;
        QLabel* height;
    };
    void Describe(const FieldLabels& labels, const Marks& legend);
    // Shared by both key handlers.
    void NumericKeyFilter(QChar& key) const;
    // The key handlers are hooks of eventFilter, not slots: each may drop
    // the typed character (set it to '\0') or change it, and a signal could
    // hand nothing back to the filter.
    void PesoEditKeyPress(QChar& key);
    void AlturaEditKeyPress(QChar& key);
    void CalcIMCBtnClick();

    QLineEdit* PesoEdit = nullptr;
    QLineEdit* AlturaEdit = nullptr;
    QPushButton* CalcIMCBtn = nullptr;
    QLabel* IMCLbl = nullptr;
    QLabel* ResLbl = nullptr;
    TPicture* GoodImg = nullptr;
    TPicture* BadImg = nullptr;
};

} // namespace movira
