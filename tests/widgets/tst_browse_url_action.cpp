// SPDX-License-Identifier: GPL-3.0-or-later
// The banner's browse action, with the desktop's opener replaced by a
// recorder.

#include "widgets/BrowseUrlAction.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/UrlOpener.h"

#include <QtTest>

using movira::TBrowseUrlAction;

class BrowseUrlActionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyAddressDoesNothing();
    void failureIsNotReported();
    void clearedAddressDisablesAgain();

private:
    void Record(TBrowseUrlAction& action);

    QStringList log_;
    bool openerAnswer_ = true;
    int boxes_ = 0;
};

void BrowseUrlActionTest::init()
{
    log_.clear();
    boxes_ = 0;
    openerAnswer_ = true;
    movira::SetUrlOpener([this](const QString& address) {
        log_ << QStringLiteral("open ") + address;
        return openerAnswer_;
    });
    movira::SetBoxObserver([this](const movira::BoxRecord&) { ++boxes_; });
}

void BrowseUrlActionTest::cleanup()
{
    movira::SetUrlOpener({});
    movira::SetBoxObserver({});
}

void BrowseUrlActionTest::Record(TBrowseUrlAction& action)
{
    action.SetBeforeBrowse([this, &action](QObject* sender) {
        log_ << (sender == &action ? QStringLiteral("before") : QStringLiteral("before ?"));
    });
    action.SetAfterBrowse([this, &action](QObject* sender) {
        log_ << (sender == &action ? QStringLiteral("after") : QStringLiteral("after ?"));
    });
}

void BrowseUrlActionTest::emptyAddressDoesNothing()
{
    TBrowseUrlAction action;
    Record(action);
    action.setEnabled(true);
    action.Execute();
    QVERIFY(!action.isEnabled());
    QCOMPARE(log_, QStringList());
    QCOMPARE(boxes_, 0);
}

void BrowseUrlActionTest::failureIsNotReported()
{
    TBrowseUrlAction action;
    Record(action);
    action.SetURL(QStringLiteral("http://marketplace.example.com/redirect?tool=4711&go=x"));
    openerAnswer_ = false;

    action.Execute();

    QVERIFY(action.isEnabled());
    QCOMPARE(log_, (QStringList{"before", "open http://marketplace.example.com/redirect?tool=4711&go=x",
                                "after"}));
    QCOMPARE(boxes_, 0);
}

void BrowseUrlActionTest::clearedAddressDisablesAgain()
{
    TBrowseUrlAction action;
    action.SetURL(QStringLiteral("http://example.com/"));
    action.Execute();
    QCOMPARE(log_, QStringList{"open http://example.com/"});

    action.SetURL(QString());
    action.Execute();
    QVERIFY(!action.isEnabled());
    QCOMPARE(log_, QStringList{"open http://example.com/"});
}

QTEST_MAIN(BrowseUrlActionTest)
#include "tst_browse_url_action.moc"
