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
        : QObject(window),
          m_window(window),
          m_page(page),
          m_setUp(std::move(setUp))
    {
        m_window->installEventFilter(this);
        m_page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool due = (watched == m_page && event->type() == QEvent::Show)
            || (watched == m_window && event->type() == QEvent::WindowActivate);
        if (due && m_setUp) {
            m_window->removeEventFilter(this);
            m_page->removeEventFilter(this);
            const std::function<void()> setUp = std::move(m_setUp);
            m_setUp = nullptr;
            RunGuarded(setUp);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    QWidget* m_page;
    std::function<void()> m_setUp;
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
        Image3->SetPictureFile(QStringLiteral(":/about.jpg"), "jpg");
        const QFont linkFont = PixelFont(QStringLiteral("Verdana"), 13, true);
        SiteLinkLbl->SetLinkFont({linkFont, colors::Green});
        SiteLinkLbl->SetHighlightFont({linkFont, colors::Red});
        SiteLinkLbl->adjustSize();
    });

    NavegarURL->SetURL(QString::fromUtf8(build::kBannerUrl));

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

void TMoviraForm::Image4Click(QObject*)
{
    NavegarURL->Execute();
}

} // namespace movira
