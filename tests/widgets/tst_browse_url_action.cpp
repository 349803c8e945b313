// SPDX-License-Identifier: GPL-3.0-or-later
// The banner's browse action, with the desktop's opener replaced by a
// recorder.

#include "desktop/UrlOpener.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/ErrorBoxes.h"

#include <QtTest>

using movira::BrowseUrlAction;

class BrowseUrlActionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyAddressDoesNothing();
    void failureIsNotReported();
    void clearedAddressDisablesAgain();

private:
    void Record(BrowseUrlAction& action);

    QStringList m_log;
    bool m_openerAnswer = true;
    int m_boxes = 0;
};

void BrowseUrlActionTest::init()
{
    m_log.clear();
    m_boxes = 0;
    m_openerAnswer = true;
    movira::SetUrlOpener([this](const QString& address) {
        m_log << QStringLiteral("open ") + address;
        return m_openerAnswer;
    });
    movira::SetBoxObserver([this](const movira::BoxRecord&) { ++m_boxes; });
}

void BrowseUrlActionTest::cleanup()
{
    movira::SetUrlOpener({});
    movira::SetBoxObserver({});
}

void BrowseUrlActionTest::Record(BrowseUrlAction& action)
{
    connect(&action, &BrowseUrlAction::aboutToBrowse, this,
            [this] { m_log << QStringLiteral("before"); });
    connect(&action, &BrowseUrlAction::browsed, this, [this] { m_log << QStringLiteral("after"); });
}

void BrowseUrlActionTest::emptyAddressDoesNothing()
{
    BrowseUrlAction action;
    Record(action);
    action.setEnabled(true);
    action.Execute();
    QVERIFY(!action.isEnabled());
    QCOMPARE(m_log, QStringList());
    QCOMPARE(m_boxes, 0);
}

void BrowseUrlActionTest::failureIsNotReported()
{
    BrowseUrlAction action;
    Record(action);
    action.SetURL(QStringLiteral("http://marketplace.example.com/redirect?tool=4711&go=x"));
    m_openerAnswer = false;

    action.Execute();

    QVERIFY(action.isEnabled());
    QCOMPARE(m_log,
             (QStringList{"before", "open http://marketplace.example.com/redirect?tool=4711&go=x",
                          "after"}));
    QCOMPARE(m_boxes, 0);
}

void BrowseUrlActionTest::clearedAddressDisablesAgain()
{
    BrowseUrlAction action;
    action.SetURL(QStringLiteral("http://example.com/"));
    action.Execute();
    QCOMPARE(m_log, QStringList{"open http://example.com/"});

    action.SetURL(QString());
    action.Execute();
    QVERIFY(!action.isEnabled());
    QCOMPARE(m_log, QStringList{"open http://example.com/"});
}

QTEST_MAIN(BrowseUrlActionTest)
#include "tst_browse_url_action.moc"
