// SPDX-License-Identifier: GPL-3.0-or-later
// The About page "Acerca" and the two web links: the header banner and the
// maker's site.

#include "app/BuildSettings.h"
#include "app/rtMain.h"

#include "widgets/BrowseUrlAction.h"
#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/Handlers.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QEvent>

#include <functional>

namespace movira {

namespace {

// Decoding the page's picture and loading the link's font face take a good
// part of the start-up, and nothing of this page is seen before it is shown.
// They are done when the page is first shown or when the window is first
// activated, whichever comes first; a window manager activates a new window
// once it is on the screen, so this runs after the first paint and, in tests,
// before the fixture hands the window over.
class DeferredPageSetUp : public QObject {
public:
    DeferredPageSetUp(QWidget* window, QWidget* page, std::function<void()> setUp)
        : QObject(window), window_(window), page_(page), setUp_(std::move(setUp))
    {
        window_->installEventFilter(this);
        page_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool due = (watched == page_ && event->type() == QEvent::Show)
                         || (watched == window_ && event->type() == QEvent::WindowActivate);
        if (due && setUp_) {
            window_->removeEventFilter(this);
            page_->removeEventFilter(this);
            const std::function<void()> setUp = std::move(setUp_);
            setUp_ = nullptr;
            RunGuarded(setUp);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    QWidget* page_;
    std::function<void()> setUp_;
};

} // namespace

void TMoviraForm::createAboutPage()
{
    QWidget* const page = TabSheet2;

    Image3 = new TPicture(page);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(8, 8, 417, 334);
    Image3->SetCenter(true);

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

    new DeferredPageSetUp(this, page, [this] {
        Image3->SetPicture(ReadImage(QStringLiteral(":/about.jpg"), "jpg"));
        const QFont linkFont = PixelFont(QStringLiteral("Verdana"), 13, true);
        SiteLinkLbl->SetLinkFont({linkFont, colors::Green});
        SiteLinkLbl->SetHighlightFont({linkFont, colors::Red});
        SiteLinkLbl->adjustSize();
    });

    NavegarURL->SetURL(QString::fromUtf8(build::kBannerUrl));
}

void TMoviraForm::Image4Click(QObject*)
{
    NavegarURL->Execute();
}

} // namespace movira
