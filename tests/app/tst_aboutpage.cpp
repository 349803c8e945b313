// SPDX-License-Identifier: GPL-3.0-or-later
// The About page and the two web links through the real window.

#include "FormFixture.h"

#include "app/BuildSettings.h"
#include "desktop/UrlOpener.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QTabWidget>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

// Records the addresses handed to the desktop, answering as told.
struct OpenerSpy {
    explicit OpenerSpy(bool succeeds)
    {
        SetUrlOpener([this, succeeds](const QString& address) {
            opened << address;
            return succeeds;
        });
    }
    ~OpenerSpy() { SetUrlOpener({}); }
    QStringList opened;
};

} // namespace

class TestAboutPage : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void versionFromTheRecord();
    void siteLink();
    void siteLinkThatCannotOpen();
    void banner_data();
    void banner();
};

void TestAboutPage::layout()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "TabSheet2"));
    QCOMPARE(Find<TPicture>(form, "Image3")->geometry(), QRect(8, 8, 417, 334));
    QCOMPARE(Find<TPicture>(form, "Image3")->Picture().size(), QSize(414, 328));
    QCOMPARE(Find<TPicture>(form, "Image3")->PictureRect(), QRect(1, 3, 414, 328));
    QCOMPARE(Find<TVersionLabel>(form, "VersionLbl")->geometry(), QRect(231, 88, 158, 16));
    QCOMPARE(Find<TVersionLabel>(form, "VersionLbl")->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(Find<TLinkLabel>(form, "SiteLinkLbl")->pos(), QPoint(55, 308));
    QCOMPARE(Find<TLinkLabel>(form, "SiteLinkLbl")->text(), QString::fromUtf8(build::kSiteCaption));
    QCOMPARE(Find<TLinkLabel>(form, "SiteLinkLbl")->URL(), QString::fromUtf8(build::kSiteUrl));
    QCOMPARE(Find<TLinkLabel>(form, "SiteLinkLbl")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Find<TLinkLabel>(form, "SiteLinkLbl")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(Find<TPicture>(form, "Image4")->cursor().shape(), Qt::PointingHandCursor);
    // Nothing on this page takes the focus.
    for (QWidget* w : Find<TPage>(form, "TabSheet2")->findChildren<QWidget*>())
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

// The label shows the version record of the running program, here the one
// the fixture puts in its place (1.3.0.1); atspi_imc reads the program's own
// from its file.
void TestAboutPage::versionFromTheRecord()
{
    FormFixture f;
    QVERIFY(f.ready);
    f.showPage(Find<TPage>(*f.form, "TabSheet2"));
    QCOMPARE(Find<TVersionLabel>(*f.form, "VersionLbl")->text(),
             QStringLiteral("Versión: 1.3.0.1"));
}

void TestAboutPage::siteLink()
{
    FormFixture f;
    QVERIFY(f.ready);
    OpenerSpy opener(true);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "TabSheet2"));
    const QString statusBefore = f.status();
    QWidget* focusBefore = QApplication::focusWidget();

    QTest::mouseClick(Find<TLinkLabel>(form, "SiteLinkLbl"), Qt::LeftButton);
    QCOMPARE(opener.opened, QStringList{QString::fromUtf8(build::kSiteUrl)});
    QVERIFY(f.boxes.empty());
    QCOMPARE(QApplication::focusWidget(), focusBefore);
    QCOMPARE(f.status(), statusBefore);
}

void TestAboutPage::siteLinkThatCannotOpen()
{
    FormFixture f;
    QVERIFY(f.ready);
    OpenerSpy opener(false);
    f.showPage(Find<TPage>(*f.form, "TabSheet2"));
    QTest::mouseClick(Find<TLinkLabel>(*f.form, "SiteLinkLbl"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
    // The default box bears the program's title: its file's name, all but
    // the first letter in lower case ("Movira" for the program, "tst_aboutpage"
    // for this test).
    QCOMPARE(f.boxes[0].caption, QStringLiteral("tst_aboutpage"));
    QCOMPARE(f.boxes[0].text,
             QStringLiteral("Can't access URL \"%1\"").arg(QString::fromUtf8(build::kSiteUrl)));
}

void TestAboutPage::banner_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("browser answers") << true;
    QTest::newRow("no browser") << false;
}

void TestAboutPage::banner()
{
    QFETCH(bool, opens);
    FormFixture f;
    QVERIFY(f.ready);
    OpenerSpy opener(opens);
    QTest::mouseClick(Find<TPicture>(*f.form, "Image4"), Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(opener.opened, QStringList{QString::fromUtf8(build::kBannerUrl)});
    // A failure is never reported, and the focus stays in the field.
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.focusName(), QStringLiteral("FUM1Edit"));

    // Without an address the banner does nothing at all.
    Find<BrowseUrlAction>(*f.form, "NavegarURL")->SetURL(QString());
    QTest::mouseClick(Find<TPicture>(*f.form, "Image4"), Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(opener.opened.size(), 1);
    QVERIFY(f.boxes.empty());
}

QTEST_MAIN(TestAboutPage)
#include "tst_aboutpage.moc"
