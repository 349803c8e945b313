// SPDX-License-Identifier: GPL-3.0-or-later
// The link label: its address test, the highlight while the pointer is over
// it, and its click, with the desktop's opener replaced by a recorder.

#include "widgets/ErrorBoxes.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/accessibility/WidgetAccessibility.h"

#include "core/Errors.h"
#include "desktop/UrlOpener.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

using movira::FontSpec;
using movira::TLinkLabel;

namespace {

const QColor Green{0, 128, 0};
const QColor Red{255, 0, 0};
const QString SiteUrl = QStringLiteral("http://www.example.com/");

QFont LinkFace()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void SendEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &enter);
}

void SendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

QColor CaptionColour(const TLinkLabel& label)
{
    return label.palette().color(label.foregroundRole());
}

// Counts the pixels of one colour in what the label draws.
int PixelsOf(TLinkLabel& label, const QColor& colour)
{
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { movira::InstallWidgetAccessibility(); }
    void init();
    void cleanup();

    void addressTest_data();
    void addressTest();
    void captionIsUrl();
    void highlight();
    void highlightOff();
    void failingOpenerShowsDefaultErrorBox();
    void clickWithoutOpening_data();
    void clickWithoutOpening();
    void clickOpens();
    void defaultOpenerRefusesMalformedAddresses_data();
    void defaultOpenerRefusesMalformedAddresses();
    void linkAndPictureForScreenReaders();

private:
    // The site link as the About page sets it up.
    std::unique_ptr<TLinkLabel> MakeSiteLink();

    QStringList m_opened;
    bool m_openerAnswer = true;
    QList<movira::BoxRecord> m_boxes;
};

void LinkLabelTest::init()
{
    m_opened.clear();
    m_boxes.clear();
    m_openerAnswer = true;
    movira::SetUrlOpener([this](const QString& address) {
        m_opened << address;
        return m_openerAnswer;
    });
    movira::SetBoxObserver([this](const movira::BoxRecord& box) { m_boxes << box; });
}

void LinkLabelTest::cleanup()
{
    movira::SetUrlOpener({});
    movira::SetBoxObserver({});
}

std::unique_ptr<TLinkLabel> LinkLabelTest::MakeSiteLink()
{
    auto label = std::make_unique<TLinkLabel>();
    label->SetCaption(QStringLiteral("www.example.com"));
    label->SetURL(SiteUrl);
    label->SetLinkFont({LinkFace(), Green});
    label->SetHighlightFont({LinkFace(), Red});
    label->SetLoaded();
    label->show();
    return label;
}

void LinkLabelTest::addressTest_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("validate");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("capital HTTP") << "HTTP://WWW.EXAMPLE.COM/" << true << true << true;
    QTest::newRow("https") << "https://example.com/a?b=c" << true << true << true;
    QTest::newRow("mailto") << "mailto:nadie@example.com" << true << true << true;
    QTest::newRow("mailto without colon") << "MailToX" << true << true << true;
    QTest::newRow("file") << "file:///tmp/x.html" << true << true << true;
    QTest::newRow("ftp") << "Ftp://example.com/" << true << true << true;
    QTest::newRow("empty") << "" << true << true << true;
    QTest::newRow("bare host name") << "www.example.com" << true << true << false;
    QTest::newRow("scheme one slash short") << "http:/example.com" << true << true << false;
    QTest::newRow("ftp one slash short") << "ftp:/example.com" << true << true << false;
    QTest::newRow("leading blank") << " http://example.com" << true << true << false;
    QTest::newRow("other scheme") << "gopher://example.com" << true << true << false;
    QTest::newRow("prefix cut short") << "http:" << true << true << false;
    QTest::newRow("before loading") << "www.example.com" << false << true << true;
    QTest::newRow("test switched off") << "www.example.com" << true << false << true;
}

void LinkLabelTest::addressTest()
{
    QFETCH(QString, address);
    QFETCH(bool, loaded);
    QFETCH(bool, validate);
    QFETCH(bool, accepted);

    TLinkLabel label;
    QVERIFY(label.ValidateURL());
    label.SetURL(SiteUrl);
    label.SetValidateURL(validate);
    if (loaded)
        label.SetLoaded();

    if (accepted) {
        label.SetURL(address);
        QCOMPARE(label.URL(), address);
    } else {
        try {
            label.SetURL(address);
            QFAIL("the address was taken");
        } catch (const movira::Exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Protocol not recognised for URL \"%1\"").arg(address));
        }
        QCOMPARE(label.URL(), SiteUrl);
    }
}

void LinkLabelTest::captionIsUrl()
{
    TLinkLabel label;
    label.SetCaption(QStringLiteral("www.example.com"));
    label.SetURL(SiteUrl);
    QCOMPARE(label.text(), QStringLiteral("www.example.com"));

    label.SetCaptionIsURL(true);
    QCOMPARE(label.URL(), QStringLiteral("www.example.com"));
    label.SetURL(QStringLiteral("https://example.org/a-much-longer-address"));
    QCOMPARE(label.text(), QStringLiteral("https://example.org/a-much-longer-address"));
    // Sized to the new caption.
    QCOMPARE(label.size(), label.sizeHint());
}

void LinkLabelTest::highlight()
{
    auto label = MakeSiteLink();
    const QSize size = label->size();
    QCOMPARE(size, label->sizeHint());
    QVERIFY(PixelsOf(*label, Green) > 0);

    SendEnter(label.get());
    QCOMPARE(CaptionColour(*label), Red);
    QCOMPARE(label->font(), LinkFace());
    QCOMPARE(label->size(), size);
    QVERIFY(PixelsOf(*label, Red) > 0);
    QCOMPARE(PixelsOf(*label, Green), 0);

    // A second enter without a leave must not take the highlight for the
    // font to come back to.
    SendEnter(label.get());
    SendLeave(label.get());
    QCOMPARE(CaptionColour(*label), Green);
    QCOMPARE(label->size(), size);
    QVERIFY(PixelsOf(*label, Green) > 0);
    QCOMPARE(PixelsOf(*label, Red), 0);

    // A click in between changes neither look.
    m_openerAnswer = true;
    SendEnter(label.get());
    QTest::mouseClick(label.get(), Qt::LeftButton);
    QCOMPARE(CaptionColour(*label), Red);
    SendLeave(label.get());
    QCOMPARE(CaptionColour(*label), Green);
}

void LinkLabelTest::highlightOff()
{
    auto label = MakeSiteLink();
    label->SetHighlightURL(false);
    SendEnter(label.get());
    QCOMPARE(CaptionColour(*label), Green);
    SendLeave(label.get());
    QCOMPARE(CaptionColour(*label), Green);
}

void LinkLabelTest::failingOpenerShowsDefaultErrorBox()
{
    auto label = MakeSiteLink();
    QSignalSpy clicks(label.get(), &TLinkLabel::clicked);
    m_openerAnswer = false;

    QTest::mouseClick(label.get(), Qt::LeftButton);

    QCOMPARE(m_opened, QStringList{SiteUrl});
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].kind, movira::BoxKind::DefaultError);
    // The default box bears the program's title: its file's name, all but
    // the first letter in lower case ("Movira" for the program, "tst_link_label"
    // for this test).
    QCOMPARE(m_boxes[0].caption, QStringLiteral("tst_link_label"));
    QCOMPARE(m_boxes[0].text, QStringLiteral("Can't access URL \"http://www.example.com/\""));
    QCOMPARE(clicks.count(), 0);
}

void LinkLabelTest::clickWithoutOpening_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("IsURL off") << "IsURL off";
    QTest::newRow("empty address") << "empty address";
    QTest::newRow("disabled") << "disabled";
    QTest::newRow("right button") << "right button";
    QTest::newRow("released outside") << "released outside";
}

void LinkLabelTest::clickWithoutOpening()
{
    QFETCH(QString, setting);
    auto label = MakeSiteLink();
    m_openerAnswer = false;

    if (setting == "IsURL off")
        label->SetIsURL(false);
    else if (setting == "empty address")
        label->SetURL(QString());
    else if (setting == "disabled")
        label->setEnabled(false);

    if (setting == "right button") {
        QTest::mouseClick(label.get(), Qt::RightButton);
    } else if (setting == "released outside") {
        QTest::mousePress(label.get(), Qt::LeftButton);
        QTest::mouseRelease(label.get(), Qt::LeftButton, {}, QPoint(label->width() + 5, 2));
    } else {
        QTest::mouseClick(label.get(), Qt::LeftButton);
    }

    QCOMPARE(m_opened, QStringList());
    QCOMPARE(m_boxes.size(), 0);
}

void LinkLabelTest::clickOpens()
{
    auto label = MakeSiteLink();
    QSignalSpy clicks(label.get(), &TLinkLabel::clicked);
    QTest::mouseClick(label.get(), Qt::LeftButton);
    QCOMPARE(m_opened, QStringList{SiteUrl});
    QCOMPARE(m_boxes.size(), 0);
    QCOMPARE(clicks.count(), 1);
}

void LinkLabelTest::defaultOpenerRefusesMalformedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("blank in host") << "http://www.exa mple.com/";
    QTest::newRow("bad port") << "http://example.com:99999999/";
}

void LinkLabelTest::defaultOpenerRefusesMalformedAddresses()
{
    QFETCH(QString, address);
    movira::SetUrlOpener({});
    QVERIFY(!movira::OpenUrl(address));
}

// A link label is a link that can be pressed; a picture is a graphic until
// it is made pressable, and from then on a button, also for an interface Qt
// made before.
void LinkLabelTest::linkAndPictureForScreenReaders()
{
    const std::unique_ptr<TLinkLabel> link = MakeSiteLink();
    QAccessibleInterface* linkInterface = QAccessible::queryAccessibleInterface(link.get());
    QVERIFY(linkInterface);
    QCOMPARE(linkInterface->role(), QAccessible::Link);
    QVERIFY(linkInterface->state().linked);
    QCOMPARE(linkInterface->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});

    movira::TPicture picture;
    QAccessibleInterface* pictureInterface = QAccessible::queryAccessibleInterface(&picture);
    QVERIFY(pictureInterface);
    QCOMPARE(pictureInterface->role(), QAccessible::Graphic);
    QVERIFY(pictureInterface->actionInterface()->actionNames().isEmpty());
    picture.SetPressable(true);
    pictureInterface = QAccessible::queryAccessibleInterface(&picture);
    QCOMPARE(pictureInterface->role(), QAccessible::Button);
    QCOMPARE(pictureInterface->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
}

QTEST_MAIN(LinkLabelTest)
#include "tst_link_label.moc"
