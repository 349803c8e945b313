// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutPage.h"

#include "app/BuildSettings.h"
#include "app/PageBuilder.h"

#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

namespace movira {

TAboutPage::TAboutPage(QWidget* parent) : TPage(parent) { }

void TAboutPage::Build()
{
    auto* picture = new TPicture(this);
    picture->setObjectName(QStringLiteral("Image3"));
    picture->setGeometry(8, 8, 417, 334);
    picture->SetCenter(true);
    picture->SetPictureFile(QStringLiteral(":/about.jpg"), "jpg");

    auto* version = new TVersionLabel(QStringLiteral("Versión: "), build::kVersionNoteOwner, this);
    version->setObjectName(QStringLiteral("VersionLbl"));
    version->setGeometry(231, 88, 158, 16);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    version->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    QPalette versionPalette = version->palette();
    versionPalette.setColor(QPalette::WindowText, colors::Red);
    version->setPalette(versionPalette);

    auto* site = new TLinkLabel(this);
    site->setObjectName(QStringLiteral("SiteLinkLbl"));
    site->move(55, 308);
    site->setText(QString::fromUtf8(build::kSiteCaption));
    site->SetURL(QString::fromUtf8(build::kSiteUrl));
    // From here on a new address is checked before it is taken.
    site->SetLoaded();
    const QFont linkFont = PixelFont(QStringLiteral("Verdana"), 13, true);
    site->SetLinkFont({linkFont, colors::Green});
    site->SetHighlightFont({linkFont, colors::Red});
    site->adjustSize();

    setAccessibleName(QStringLiteral("Acerca"));
    DescribeResult(version, QStringLiteral("Versión del programa"));
    site->setAccessibleDescription(QStringLiteral("Abre en el navegador la página del fabricante"));
    picture->setAccessibleName(QStringLiteral("Logotipos del producto y del fabricante"));

    version->ShowVersion();
}

} // namespace movira
