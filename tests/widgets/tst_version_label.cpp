// SPDX-License-Identifier: GPL-3.0-or-later
// The version label as the running program sees it. Each probe program
// carries its own record (see version.cmake) and prints the label's caption
// and the signals emitted; this test program carries none.

#include "core/Errors.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Handlers.h"
#include "widgets/VersionLabel.h"

#include <QProcess>
#include <QtTest>

#include <vector>

using movira::TVersionLabel;

class VersionLabelTest : public QObject {
    Q_OBJECT

private slots:
    void probe_data();
    void probe();
    void noRecordInThisProgram();
    void handlerErrorLeavesCaption();
};

void VersionLabelTest::probe_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("1.3.0.1") << "version_probe_1_3_0_1" << none
                             << "caption: Versión: 1.3.0.1\nevents: \n";
    QTest::newRow("several digits")
        << "version_probe_2_10_0_315" << none << "caption: Versión: 2.10.0.315\nevents: \n";
    QTest::newRow("largest numbers")
        << "version_probe_65535" << none << "caption: Versión: 65535.65535.65535.65535\nevents: \n";
    QTest::newRow("zeros written")
        << "version_probe_1_0_0_0" << none << "caption: Versión: 1.0.0.0\nevents: \n";
    QTest::newRow("each call appends") << "version_probe_1_3_0_1" << QStringList{"twice"}
                                       << "caption: Versión: 1.3.0.11.3.0.1\nevents: \n";
    QTest::newRow("no record") << "version_probe_none" << none
                               << "caption: Versión: \nevents: noInfoAvailable\n";
    QTest::newRow("look-alike owner is no record")
        << "version_probe_other_owner" << none << "caption: Versión: \nevents: noInfoAvailable\n";
    QTest::newRow("three numbers")
        << "version_probe_short" << none << "caption: Versión: \nevents: errorOccurred\n";
    QTest::newRow("five numbers") << "version_probe_long" << none
                                  << "caption: Versión: \nevents: errorOccurred\n";
    QTest::newRow("other note type")
        << "version_probe_type" << none << "caption: Versión: \nevents: errorOccurred\n";
    QTest::newRow("errorOccurred handler raises") << "version_probe_short" << QStringList{"throw"}
                                                  << "caption: Versión: \nevents: errorOccurred\n"
                                                     "box: errorOccurred handler failed.\n";
    QTest::newRow("noInfoAvailable handler raises")
        << "version_probe_none" << QStringList{"throw"}
        << "caption: Versión: \nevents: noInfoAvailable\n"
           "box: noInfoAvailable handler failed.\n";
}

void VersionLabelTest::probe()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERSION_PROBE_DIR "/") + program, arguments);
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), expected);
}

void VersionLabelTest::noRecordInThisProgram()
{
    TVersionLabel label(QStringLiteral("Versión: "), "Movira");
    int noInfo = 0;
    int errors = 0;
    connect(&label, &TVersionLabel::noInfoAvailable, this, [&] { ++noInfo; });
    connect(&label, &TVersionLabel::errorOccurred, this, [&] { ++errors; });

    QCOMPARE(label.VersionText(), QString());
    QCOMPARE(noInfo, 1);

    // Without handlers the label still answers nothing, silently.
    TVersionLabel bare(QStringLiteral("Versión: "), "Movira");
    bare.ShowVersion();
    QCOMPARE(bare.text(), QStringLiteral("Versión: "));
    QCOMPARE(errors, 0);
}

void VersionLabelTest::handlerErrorLeavesCaption()
{
    std::vector<movira::BoxRecord> boxes;
    movira::SetBoxObserver([&](const movira::BoxRecord& box) { boxes.push_back(box); });
    TVersionLabel label(QStringLiteral("Versión: "), "Movira");
    // Connected as a page connects its handlers: the error ends in the
    // default box, not in ShowVersion's caller.
    connect(&label, &TVersionLabel::noInfoAvailable, this,
            movira::Guarded([] { throw movira::EConvertError("no version"); }));
    label.ShowVersion();
    movira::SetBoxObserver({});
    QCOMPARE(label.text(), QStringLiteral("Versión: "));
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].kind, movira::BoxKind::DefaultError);
    QCOMPARE(boxes[0].text, QStringLiteral("no version."));
}

QTEST_MAIN(VersionLabelTest)
#include "tst_version_label.moc"
