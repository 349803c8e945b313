// SPDX-License-Identifier: GPL-3.0-or-later
// The page control, with stand-in pages in a window of their own: the focus
// that was on the page going out of view goes to the first stop of the page
// coming into view, its text selected as Tab would leave it, with no control
// in between entered; pages are built on first view and join the Tab cycle;
// Ctrl+Tab works from a pick-only list; a page hears when its control is
// left for another control of the window, and not when the focus goes to a
// window of its own.

#include "widgets/Page.h"
#include "widgets/PageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include <memory>
#include <vector>

using movira::SetHint;
using movira::TPage;
using movira::TPageControl;

namespace {

// A page with a number field and a button (or, with "list", a pick-only
// list in place of the button), or with no stops at all.
class StandInPage : public TPage {
public:
    enum class Kind { FieldAndButton, FieldAndList, NoStops };
    StandInPage(const char* name, Kind kind) : m_kind(kind) { setObjectName(name); }

    QStringList left; // the controls ControlLeft was told of

    void ControlLeft(QWidget* control) override { left << control->objectName(); }

protected:
    void Build() override
    {
        if (m_kind == Kind::NoStops)
            return;
        auto* field = new QLineEdit(QStringLiteral("0"), this);
        field->setObjectName(objectName() + QStringLiteral("Field"));
        SetHint(field, objectName() + QStringLiteral(" field"));
        QWidget* second = nullptr;
        if (m_kind == Kind::FieldAndList) {
            auto* list = new QComboBox(this);
            list->addItems({QStringLiteral("26"), QStringLiteral("28")});
            second = list;
        } else {
            second = new QPushButton(QStringLiteral("Calcular"), this);
        }
        second->setObjectName(objectName() + QStringLiteral("Second"));
        second->move(0, 40);
        SetHint(second, objectName() + QStringLiteral(" second"));
        SetTabStops({field, second});
    }

private:
    Kind m_kind;
};

struct Window {
    Window()
    {
        using Kind = StandInPage::Kind;
        frame.resize(400, 300);
        pages = new TPageControl(&frame);
        pages->setGeometry(0, 0, 400, 250);
        close = new QPushButton(QStringLiteral("Cerrar"), &frame);
        close->setObjectName(QStringLiteral("close"));
        close->move(300, 260);
        SetHint(close, QStringLiteral("close"));
        pages->SetStopsAfterPages({close});
        for (auto [name, kind] :
             {std::pair{"first", Kind::FieldAndButton}, std::pair{"second", Kind::FieldAndList},
              std::pair{"third", Kind::NoStops}}) {
            page.push_back(new StandInPage(name, kind));
            pages->AddPage(page.back(), QString::fromLatin1(name));
        }
        QObject::connect(pages, &TPageControl::controlEntered,
                         [this](QWidget* c) { relayed << QStringLiteral("+") + c->objectName(); });
        QObject::connect(pages, &TPageControl::controlLeft,
                         [this](QWidget* c) { relayed << QStringLiteral("-") + c->objectName(); });
        frame.show();
        frame.activateWindow();
        ready = QTest::qWaitForWindowActive(&frame);
    }
    QString focusName() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Clicks the tab of a page, as a user does.
    void clickTab(int index) const
    {
        QTabBar* strip = pages->tabBar();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
    }

    QWidget frame;
    TPageControl* pages = nullptr;
    QPushButton* close = nullptr;
    std::vector<StandInPage*> page;
    QStringList relayed;
    bool ready = false;
};

} // namespace

class TestPageControl : public QObject {
    Q_OBJECT
private slots:
    void startsOnTheFirstStopOfTheFirstPage();
    void focusMovesToTheNewPagesFirstStop_data();
    void focusMovesToTheNewPagesFirstStop();
    void focusOffThePageStaysWhereItIs();
    void pagesAreBuiltOnFirstViewAndJoinTheTabCycle();
    void controlTabFromAPickOnlyList();
    void leavingForAnotherWindowLeavesNothing();
};

void TestPageControl::startsOnTheFirstStopOfTheFirstPage()
{
    Window w;
    QVERIFY(w.ready);
    QCOMPARE(w.focusName(), QStringLiteral("firstField"));
    QCOMPARE(w.relayed, QStringList{"+firstField"});
    QVERIFY(w.page[0]->IsBuilt());
    QVERIFY(!w.page[1]->IsBuilt());
    QVERIFY(!w.page[2]->IsBuilt());
}

void TestPageControl::focusMovesToTheNewPagesFirstStop_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("byClick"); // else by Ctrl+Tab
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("relayed");
    QTest::newRow("click on a page with stops")
        << 1 << true << "secondField" << QStringList{"-firstSecond", "+secondField"};
    QTest::newRow("Ctrl+Tab to a page with stops")
        << 1 << false << "secondField" << QStringList{"-firstSecond", "+secondField"};
    // A page without stops takes the focus itself.
    QTest::newRow("click on a page without stops")
        << 2 << true << "third" << QStringList{"-firstSecond"};
}

void TestPageControl::focusMovesToTheNewPagesFirstStop()
{
    QFETCH(int, page);
    QFETCH(bool, byClick);
    QFETCH(QString, focus);
    QFETCH(QStringList, relayed);
    Window w;
    QVERIFY(w.ready);
    // The focus on the page's last stop: Qt would hand it on to the close
    // button while the page hides, and then to the new page's last-used
    // control.
    w.page[0]->findChild<QLineEdit*>()->setText(QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(w.focusName(), QStringLiteral("firstSecond"));
    w.relayed.clear();
    w.page[0]->left.clear();
    if (byClick)
        w.clickTab(page);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.pages->currentIndex(), page);
    QCOMPARE(w.focusName(), focus);
    QCOMPARE(w.relayed, relayed);
    // A number field reached this way has its text selected: a digit typed
    // replaces it.
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QCOMPARE(field->selectedText(), QStringLiteral("0"));
        QTest::keyClick(field, Qt::Key_7);
        QCOMPARE(field->text(), QStringLiteral("7"));
    }
    // The page left was told which of its controls was left.
    QCOMPARE(w.page[0]->left, QStringList{"firstSecond"});
}

void TestPageControl::focusOffThePageStaysWhereItIs()
{
    Window w;
    QVERIFY(w.ready);
    w.close->setFocus(Qt::TabFocusReason);
    w.relayed.clear();
    w.clickTab(1);
    QCOMPARE(w.pages->currentIndex(), 1);
    QCOMPARE(w.focusName(), QStringLiteral("close"));
    QVERIFY(w.relayed.isEmpty());
}

void TestPageControl::pagesAreBuiltOnFirstViewAndJoinTheTabCycle()
{
    Window w;
    QVERIFY(w.ready);
    w.clickTab(1);
    QVERIFY(w.page[1]->IsBuilt());
    QVERIFY(!w.page[2]->IsBuilt());
    // Tab runs through the page on view, then to the window's own stop, the
    // tab strip and back to the page.
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << (QApplication::focusWidget() == w.pages->tabBar() ? QStringLiteral("tabs")
                                                                     : w.focusName());
    }
    QCOMPARE(visited, (QStringList{"secondSecond", "close", "tabs", "secondField"}));
}

void TestPageControl::controlTabFromAPickOnlyList()
{
    Window w;
    QVERIFY(w.ready);
    w.clickTab(1);
    auto* list = w.page[1]->findChild<QComboBox*>();
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.pages->currentIndex(), 2);
    QCOMPARE(list->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.pages->currentIndex(), 1);
    QCOMPARE(w.focusName(), QStringLiteral("secondField"));
}

void TestPageControl::leavingForAnotherWindowLeavesNothing()
{
    Window w;
    QVERIFY(w.ready);
    w.relayed.clear();
    // A box takes the focus and gives it back: nothing is left or entered.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("x"),
                    QMessageBox::Ok, &w.frame);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.close();
    w.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.frame));
    QCOMPARE(w.focusName(), QStringLiteral("firstField"));
    QVERIFY(w.relayed.isEmpty());
    QVERIFY(w.page[0]->left.isEmpty());
    // A move to another control of the window leaves the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(w.relayed, (QStringList{"-firstField", "+firstSecond"}));
    QCOMPARE(w.page[0]->left, QStringList{"firstField"});
}

QTEST_MAIN(TestPageControl)
#include "tst_pagecontrol.moc"
