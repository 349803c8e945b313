// SPDX-License-Identifier: GPL-3.0-or-later
// What opening the window costs beyond its own controls: the pictures are
// read through the readers of their own formats, and no other image plugin
// (SVG's, with the SVG library behind it) is loaded on the way.

#include "FormFixture.h"

#include "widgets/Picture.h"

#include <QTabWidget>

#include <link.h>

#include <algorithm>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

QStringList LoadedObjects()
{
    QStringList names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

bool IsLoaded(const QStringList& objects, const QString& file)
{
    return std::any_of(objects.begin(), objects.end(),
                       [&](const QString& path) { return path.endsWith(QLatin1Char('/') + file); });
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void readImage_data();
    void readImage();
    void onlyTheImageReadersInUseAreLoaded();
};

void TestStartup::readImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("banner") << ":/banner.jpg" << QByteArray("jpg") << QSize(469, 42);
    QTest::newRow("about picture") << ":/about.jpg" << QByteArray("jpeg") << QSize(414, 328);
    QTest::newRow("icon") << ":/icon-48.png" << QByteArray("png") << QSize(48, 48);
    QTest::newRow("format named in capitals")
        << ":/icon-16.png" << QByteArray("PNG") << QSize(16, 16);
    QTest::newRow("wrong format") << ":/banner.jpg" << QByteArray("png") << QSize();
    QTest::newRow("unknown format") << ":/banner.jpg" << QByteArray("xyz") << QSize();
    QTest::newRow("missing file") << ":/nothing.jpg" << QByteArray("jpg") << QSize();
}

void TestStartup::readImage()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    const QImage image = ReadImage(path, format);
    QCOMPARE(image.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

void TestStartup::onlyTheImageReadersInUseAreLoaded()
{
    FormFixture f;
    QVERIFY(f.ready);
    // The About picture is read when its page is first shown.
    Find<TPageControl>(*f.form, "PageControl1")
        ->setCurrentWidget(Find<TPage>(*f.form, "TabSheet2"));
    QTRY_VERIFY(!Find<TPicture>(*f.form, "Image3")->Picture().isNull());
    QVERIFY(!Find<TPicture>(*f.form, "Image4")->Picture().isNull());

    const QStringList loaded = LoadedObjects();
    QVERIFY2(IsLoaded(loaded, QStringLiteral("libqjpeg.so")), qPrintable(loaded.join(u'\n')));
    for (const char* unused : {"libqsvg.so", "libQt6Svg.so.6", "libqgif.so", "libqico.so"})
        QVERIFY2(!IsLoaded(loaded, QString::fromLatin1(unused)), unused);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
