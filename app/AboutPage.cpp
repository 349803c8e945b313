// SPDX-License-Identifier: GPL-3.0-or-later
// The About page "Acerca" and the two web links: the header banner and the
// maker's site.

#include "app/BuildSettings.h"
#include "app/PageBuilder.h"
#include "app/rtMain.h"

#include "widgets/BrowseUrlAction.h"
#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/Handlers.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

namespace movira {

void TMoviraForm::createAboutPage()
{
    QWidget* const page = TabSheet2;

    Image3 = new TPicture(page);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(8, 8, 417, 334);
    Image3->SetCenter(true);
    Image3->SetPictureFile(QStringLiteral(":/about.jpg"), "jpg");

    VersionLbl = new TVersionLabel(QStringLiteral("Versión: "), page);
    VersionLbl->setObjectName(QStringLiteral("VersionLbl"));
    VersionLbl->setGeometry(231, 88, 158, 16);
    VersionLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    VersionLbl->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    QPalette versionPalette = VersionLbl->palette();
    versionPalette.setColor(QPalette::WindowText, colors::Red);
    VersionLbl->setPalette(versionPalette);

    SiteLinkLbl = new TLinkLabel(page);
    SiteLinkLbl->setObjectName(QStringLiteral("SiteLinkLbl"));
    SiteLinkLbl->move(55, 308);
    SiteLinkLbl->setText(QString::fromUtf8(build::kSiteCaption));
    SiteLinkLbl->SetURL(QString::fromUtf8(build::kSiteUrl));
    // From here on a new address is checked before it is taken.
    SiteLinkLbl->SetLoaded();
    const QFont linkFont = PixelFont(QStringLiteral("Verdana"), 13, true);
    SiteLinkLbl->SetLinkFont({linkFont, colors::Green});
    SiteLinkLbl->SetHighlightFont({linkFont, colors::Red});
    SiteLinkLbl->adjustSize();

    AddCreationStep([this] { VersionLbl->ShowVersion(); });
    describeAboutPage();
}

void TMoviraForm::describeAboutPage()
{
    TabSheet2->setAccessibleName(QStringLiteral("Acerca"));
    DescribeResult(VersionLbl, QStringLiteral("Versión del programa"));
    SiteLinkLbl->setAccessibleDescription(
        QStringLiteral("Abre en el navegador la página del fabricante"));
    Image3->setAccessibleName(QStringLiteral("Logotipos del producto y del fabricante"));
}

void TMoviraForm::createBannerLink()
{
    NavegarURL->SetURL(QString::fromUtf8(build::kBannerUrl));
}

void TMoviraForm::Image4Click(QObject*)
{
    NavegarURL->Execute();
}

} // namespace movira
