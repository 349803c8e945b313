// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the real window: the accessibility tree as
// Qt hands it to AT-SPI, read through QAccessible on the offscreen platform.

#include "FormFixture.h"

#include "desktop/UrlOpener.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

QAccessibleInterface* Iface(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QObject* object)
{
    return Iface(object)->text(QAccessible::Name);
}

QString DescriptionOf(QObject* object)
{
    return Iface(object)->text(QAccessible::Description);
}

// The names of the controls that label iface.
QStringList LabelledBy(QAccessibleInterface* iface)
{
    QStringList labels;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels;
}

// Every interface under root, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i))
            Walk(child, visit);
    }
}

// The widget an interface stands for, or that of its nearest ancestor that
// has one (a tab, a calendar cell).
QWidget* OwningWidget(QAccessibleInterface* iface)
{
    for (; iface; iface = iface->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(iface->object()))
            return widget;
    }
    return nullptr;
}

// The week-row cell of a day in the month a calendar shows.
QAccessibleInterface* DayCell(TCalendar* calendar, int day)
{
    const int offset = day - calendar->FirstCellDay();
    return Iface(calendar)->tableInterface()->cellAt(offset / 7, offset % 7);
}

// Records the addresses handed to the desktop.
struct OpenerSpy {
    OpenerSpy()
    {
        SetUrlOpener([this](const QString& address) {
            opened << address;
            return true;
        });
    }
    ~OpenerSpy() { SetUrlOpener({}); }
    QStringList opened;
};

void ComputeDueDate(TMoviraForm& form, TDateTime lastPeriod)
{
    Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(lastPeriod);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
}

void ComputeFertileDays(TMoviraForm& form, TDateTime lastPeriod, int shortest, int longest)
{
    Find<TPageControl>(form, "PageControl1")
        ->setCurrentWidget(Find<TPage>(form, "FertilPg")); // its controls exist from here on
    Find<TDateEdit>(form, "FUM2Edit")->SetDate(lastPeriod);
    Find<QComboBox>(form, "MinimoCB")->setCurrentText(QString::number(shortest));
    Find<QComboBox>(form, "MaximoCB")->setCurrentText(QString::number(longest));
    QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // First, so that its window is the first one built in this process.
    void windowLinkAndBanner();
    void inputControls_data();
    void inputControls();
    void pickOnlyListsSayTheirValue();
    void everyVisibleControlIsNamed();
    void mouseOnlyControlsArePressable();
    void resultLabelsReadTheirText();
    void imcPageThroughAccessibleActions();
    void calendarIsATable();
    void calendarDays_data();
    void calendarDays();
    void calendarCellsFollowTheResult();
    void litCalendarOnItsOwn();
};

void TestAccessibility::inputControls_data()
{
    QTest::addColumn<int>("page"); // on view while the control is read
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");
    const QString lastPeriod = QStringLiteral("Fecha de inicio de la última menstruación");
    const QString lastPeriodHint =
        QStringLiteral("Escriba la Fecha de inicio de la Ultima Menstruación");
    QTest::newRow("FUM1Edit") << 0 << "FUM1Edit" << lastPeriod
                              << "Fec. Ult. Menstruación:" << lastPeriodHint;
    QTest::newRow("FUM2Edit") << 1 << "FUM2Edit" << lastPeriod
                              << "Fec. Ult. Menstruación:" << lastPeriodHint;
    QTest::newRow("PesoEdit") << 2 << "PesoEdit"
                              << "Peso en kilogramos"
                              << "Peso:"
                              << "Indique el Peso en kilogramos";
    QTest::newRow("AlturaEdit") << 2 << "AlturaEdit"
                                << "Altura en centímetros"
                                << "Altura:"
                                << "Escriba la Talla o Altura en centímetros";
    QTest::newRow("CalcularBtn") << 1 << "CalcularBtn"
                                 << "Calcular"
                                 << ""
                                 << "Inicia el cálculo de los días fértiles";
    QTest::newRow("CalcIMCBtn") << 2 << "CalcIMCBtn"
                                << "Calcular"
                                << ""
                                << "Inicia el cálculo del Indice de Masa Corporal";
    QTest::newRow("CerrarBtn") << 0 << "CerrarBtn"
                               << "Cerrar"
                               << ""
                               << "Termina la ejecución de la calculadora";
}

void TestAccessibility::inputControls()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, description);
    FormFixture f;
    QVERIFY(f.ready);
    f.showPage(Find<TPageControl>(*f.form, "PageControl1")->widget(page));
    auto* widget = f.form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* iface = Iface(widget);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(LabelledBy(iface), label.isEmpty() ? QStringList() : QStringList{label});
    // Never a tooltip: the hint stays in the status bar and the description.
    QVERIFY(widget->toolTip().isEmpty());
}

void TestAccessibility::pickOnlyListsSayTheirValue()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "FertilPg"));
    const struct {
        QComboBox* list;
        QString name;
        QString hint;
    } lists[] = {
        {Find<QComboBox>(form, "MinimoCB"), QStringLiteral("Ciclo mínimo"),
         QStringLiteral("Número de días del Ciclo Menstrual más corto")},
        {Find<QComboBox>(form, "MaximoCB"), QStringLiteral("Ciclo máximo"),
         QStringLiteral("Número de días del Ciclo Menstrual más largo")},
    };
    for (const auto& entry : lists) {
        QAccessibleInterface* iface = Iface(entry.list);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        // The name says what the number is, then the number; no label
        // stands in for it (a screen reader would read the label alone).
        QCOMPARE(iface->text(QAccessible::Name), entry.name + QStringLiteral(": 28"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("28"));
        QCOMPARE(LabelledBy(iface), QStringList{});
        QCOMPARE(iface->text(QAccessible::Description), entry.hint);
        QCOMPARE(iface->childCount(), 14);
        QCOMPARE(iface->child(6)->text(QAccessible::Name), QStringLiteral("28"));
        QVERIFY(iface->child(6)->state().selected);
        entry.list->setCurrentText(QStringLiteral("31"));
        QCOMPARE(iface->text(QAccessible::Name), entry.name + QStringLiteral(": 31"));
        QVERIFY(iface->child(9)->state().selected);
        QVERIFY(!iface->child(6)->state().selected);
    }
}

void TestAccessibility::everyVisibleControlIsNamed()
{
    FormFixture f;
    TMoviraForm& form = *f.form;
    const QList<QAccessible::Role> controls = {
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::PushButton,
        QAccessible::Button,       QAccessible::Link,     QAccessible::PageTab,
        QAccessible::Table,        QAccessible::CheckBox, QAccessible::SpinBox,
    };
    for (int page = 0; page < Find<TPageControl>(form, "PageControl1")->count(); ++page) {
        Find<TPageControl>(form, "PageControl1")->setCurrentIndex(page);
        int seen = 0;
        Walk(Iface(Find<TPageControl>(form, "PageControl1")->widget(page)),
             [&](QAccessibleInterface* iface) {
                 if (iface->state().invisible)
                     return;
                 const bool control = controls.contains(iface->role()) || iface->state().focusable;
                 if (!control)
                     return;
                 ++seen;
                 const QString what =
                     QStringLiteral("%1 on page %2")
                         .arg(OwningWidget(iface)->objectName())
                         .arg(Find<TPageControl>(form, "PageControl1")->tabText(page));
                 QVERIFY2(!iface->text(QAccessible::Name).isEmpty() || !LabelledBy(iface).isEmpty(),
                          qPrintable(what + QStringLiteral(" has no name")));
                 // A list is named by what it holds, not by its current item alone.
                 if (iface->role() == QAccessible::ComboBox)
                     QVERIFY2(iface->text(QAccessible::Name) != iface->text(QAccessible::Value),
                              qPrintable(what + QStringLiteral(" is named by its value alone")));
                 const QString hint = Hint(iface->object());
                 if (!hint.isEmpty())
                     QCOMPARE(iface->text(QAccessible::Description), hint);
             });
        // The About page offers a link only; the others their fields too.
        QVERIFY(seen >= 1);
    }
}

void TestAccessibility::mouseOnlyControlsArePressable()
{
    // Whatever can be pressed is either reached by Tab or one of the two
    // links, which assistive technology presses through their action.
    FormFixture f;
    TMoviraForm& form = *f.form;
    QStringList pressable;
    for (int page = 0; page < Find<TPageControl>(form, "PageControl1")->count(); ++page) {
        Find<TPageControl>(form, "PageControl1")->setCurrentIndex(page);
        Walk(Iface(form.window()), [&](QAccessibleInterface* iface) {
            QAccessibleActionInterface* actions = iface->actionInterface();
            if (iface->state().invisible || !actions
                || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                return;
            QWidget* widget = OwningWidget(iface);
            if (!(widget->focusPolicy() & Qt::TabFocus)
                && !pressable.contains(widget->objectName()))
                pressable << widget->objectName();
        });
    }
    pressable.sort();
    QCOMPARE(pressable, (QStringList{QStringLiteral("Image4"), QStringLiteral("SiteLinkLbl")}));
}

void TestAccessibility::windowLinkAndBanner()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    OpenerSpy spy;
    f.visitEveryPage();
    QCOMPARE(f.focusName(), QStringLiteral("FUM1Edit"));

    // Screen readers track frames; a plain widget would be a filler.
    QAccessibleInterface* window = Iface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quirvel - Ostrivan"));

    QAccessibleInterface* link = Iface(Find<TLinkLabel>(form, "SiteLinkLbl"));
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), Find<TLinkLabel>(form, "SiteLinkLbl")->text());
    QVERIFY(!link->text(QAccessible::Description).isEmpty());
    QVERIFY(link->state().linked);

    QAccessibleInterface* banner = Iface(Find<TPicture>(form, "Image4"));
    QCOMPARE(banner->role(), QAccessible::Button);
    QCOMPARE(banner->text(QAccessible::Name),
             QStringLiteral("Productos del fabricante en la tienda en línea"));
    QVERIFY(!banner->text(QAccessible::Description).isEmpty());

    // Pressing them through assistive technology does what a click does,
    // once the request has returned.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(spy.opened.isEmpty());
    QTRY_COMPARE(spy.opened, QStringList{Find<TLinkLabel>(form, "SiteLinkLbl")->URL()});
    banner->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(spy.opened,
                 (QStringList{Find<TLinkLabel>(form, "SiteLinkLbl")->URL(),
                              Find<BrowseUrlAction>(form, "NavegarURL")->URL()}));
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.focusName(), QStringLiteral("FUM1Edit"));

    // The other pictures are pictures, named, that nothing presses.
    for (TPicture* picture : {Find<TPicture>(form, "Image3"), Find<TPicture>(form, "GoodImg"),
                              Find<TPicture>(form, "BadImg"), Find<TPicture>(form, "Image1"),
                              Find<TPicture>(form, "Image2")}) {
        QAccessibleInterface* iface = Iface(picture);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
        QVERIFY(iface->actionInterface()->actionNames().isEmpty());
    }
}

void TestAccessibility::resultLabelsReadTheirText()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.visitEveryPage();
    QLabel* const results[] = {Find<QLabel>(form, "FPPLbl"),  Find<QLabel>(form, "EALbl"),
                               Find<QLabel>(form, "Cal1Lbl"), Find<QLabel>(form, "Cal2Lbl"),
                               Find<QLabel>(form, "Fer1Lbl"), Find<QLabel>(form, "Fer2Lbl"),
                               Find<QLabel>(form, "IMCLbl"),  Find<QLabel>(form, "ResLbl")};
    for (QLabel* label : results) {
        QVERIFY2(label->accessibleName().isEmpty(), qPrintable(label->objectName()));
        QVERIFY2(!DescriptionOf(label).isEmpty(), qPrintable(label->objectName()));
    }
    // Read before the results so that a name fixed at first reading would show.
    QCOMPARE(NameOf(Find<QLabel>(form, "FPPLbl")), QStringLiteral("0 de 0 de 0"));
    QCOMPARE(NameOf(Find<QLabel>(form, "Cal1Lbl")), QStringLiteral("diciembre de 2025"));
    QCOMPARE(NameOf(Find<QLabel>(form, "IMCLbl")), QStringLiteral("0.0"));

    ComputeDueDate(form, EncodeDate(2025, 1, 1));
    ComputeFertileDays(form, EncodeDate(2025, 1, 20), 28, 28);
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "TabSheet1"));
    Find<QLineEdit>(form, "PesoEdit")->setText(QStringLiteral("70"));
    Find<QLineEdit>(form, "AlturaEdit")->setText(QStringLiteral("170"));
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);

    QCOMPARE(NameOf(Find<QLabel>(form, "FPPLbl")), QStringLiteral("8 de octubre de 2025"));
    QCOMPARE(NameOf(Find<QLabel>(form, "EALbl")), QStringLiteral("49 semanas"));
    QCOMPARE(NameOf(Find<QLabel>(form, "Cal1Lbl")), QStringLiteral("octubre de 2025"));
    QCOMPARE(NameOf(Find<QLabel>(form, "Cal2Lbl")), QStringLiteral("noviembre de 2025"));
    QCOMPARE(NameOf(Find<QLabel>(form, "Fer1Lbl")), QStringLiteral("enero de 2025"));
    QCOMPARE(NameOf(Find<QLabel>(form, "Fer2Lbl")), QStringLiteral("febrero de 2025"));
    QCOMPARE(NameOf(Find<QLabel>(form, "IMCLbl")), QStringLiteral("24.2"));
    QCOMPARE(NameOf(Find<QLabel>(form, "ResLbl")), QStringLiteral("Ideal"));
    QCOMPARE(DescriptionOf(Find<QLabel>(form, "IMCLbl")),
             QStringLiteral("Índice de masa corporal"));
    QCOMPARE(DescriptionOf(Find<QLabel>(form, "FPPLbl")),
             QStringLiteral("Fecha probable de parto"));
}

void TestAccessibility::imcPageThroughAccessibleActions()
{
    // The way a screen reader's user works the page: the tab, the two
    // fields' texts and the button, all through their interfaces.
    FormFixture f;
    TMoviraForm& form = *f.form;
    QAccessibleInterface* tabs = Iface(Find<TPageControl>(form, "PageControl1")->tabBar());
    QAccessibleInterface* imcTab = nullptr;
    for (int i = 0; i < tabs->childCount(); ++i) {
        if (tabs->child(i)->text(QAccessible::Name) == QStringLiteral("IMC"))
            imcTab = tabs->child(i);
    }
    QVERIFY(imcTab);
    imcTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(Find<TPageControl>(form, "PageControl1")->currentWidget(),
             Find<TPage>(form, "TabSheet1"));

    Iface(Find<QLineEdit>(form, "PesoEdit"))
        ->editableTextInterface()
        ->replaceText(0, 1, QStringLiteral("90"));
    Iface(Find<QLineEdit>(form, "AlturaEdit"))
        ->editableTextInterface()
        ->replaceText(0, 1, QStringLiteral("170"));
    Iface(Find<QPushButton>(form, "CalcIMCBtn"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(NameOf(Find<QLabel>(form, "IMCLbl")), QStringLiteral("31.1"));
    QCOMPARE(NameOf(Find<QLabel>(form, "ResLbl")), QStringLiteral("Sobrepeso"));
    QVERIFY(!Iface(Find<TPicture>(form, "BadImg"))->state().invisible);
    QVERIFY(Iface(Find<TPicture>(form, "GoodImg"))->state().invisible);
}

void TestAccessibility::calendarIsATable()
{
    FormFixture f;
    TMoviraForm& form = *f.form;
    ComputeDueDate(form, EncodeDate(2025, 1, 1));
    TCalendarLighted* calendar = Find<TCalendarLighted>(form, "CalendarL1");
    QAccessibleInterface* table = Iface(calendar);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("octubre de 2025"));
    QCOMPARE(table->text(QAccessible::Description),
             QStringLiteral("Primer mes de la fecha probable de parto"));
    QVERIFY(table->state().readOnly);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->columnCount(), 7);
    QVERIFY(!grid->cellAt(6, 0));
    QVERIFY(!grid->cellAt(0, 7));

    // Seven column headers, then the cells row by row.
    QCOMPARE(table->childCount(), 49);
    const QStringList weekdays = {"domingo", "lunes",   "martes", "miércoles",
                                  "jueves",  "viernes", "sábado"};
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* header = table->child(column);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), weekdays[column]);
        QCOMPARE(grid->columnDescription(column), weekdays[column]);
    }
    for (int index = 0; index < table->childCount(); ++index) {
        QAccessibleInterface* child = table->child(index);
        QCOMPARE(child->parent(), table);
        QCOMPARE(table->indexOfChild(child), index);
        QCOMPARE(table->child(index), child); // the same cell every time
    }

    // October 2025 starts on a Wednesday: three empty cells, then the 1st.
    QAccessibleInterface* empty = grid->cellAt(0, 2);
    QCOMPARE(empty->text(QAccessible::Name), QString());
    QVERIFY(!empty->state().selectable);
    QAccessibleInterface* first = grid->cellAt(0, 3);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("miércoles 1 de octubre de 2025"));
    QAccessibleTableCellInterface* cell = first->tableCellInterface();
    QCOMPARE(cell->rowIndex(), 0);
    QCOMPARE(cell->columnIndex(), 3);
    QCOMPARE(cell->columnHeaderCells(), QList<QAccessibleInterface*>{table->child(3)});
    QCOMPARE(cell->table(), table);

    // Where the day is drawn, and found again from there.
    const QRect drawn = calendar->CellRect(3, 1);
    QCOMPARE(first->rect(), QRect(calendar->mapToGlobal(drawn.topLeft()), drawn.size()));
    QCOMPARE(table->childAt(first->rect().center().x(), first->rect().center().y()), first);

    // The current day is the one selected cell.
    QAccessibleInterface* due = DayCell(calendar, 8);
    QVERIFY(due->state().selected);
    QVERIFY(!first->state().selected);
    QCOMPARE(grid->selectedCells(), QList<QAccessibleInterface*>{due});
    // Read only: nothing can be selected through the table.
    QVERIFY(!grid->selectRow(0));
    QCOMPARE(calendar->Day(), 8);
}

void TestAccessibility::calendarDays_data()
{
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("current");
    // Due date 2025-10-08 from the last period of 2025-01-01: 2 ... 14 October.
    QTest::newRow("due day") << "CalendarL1" << 8
                             << "miércoles 8 de octubre de 2025, día probable de parto" << true;
    QTest::newRow("first of the window")
        << "CalendarL1" << 2 << "jueves 2 de octubre de 2025, día de alta probabilidad" << false;
    QTest::newRow("last of the window")
        << "CalendarL1" << 14 << "martes 14 de octubre de 2025, día de alta probabilidad" << false;
    QTest::newRow("after the window")
        << "CalendarL1" << 15 << "miércoles 15 de octubre de 2025" << false;
    QTest::newRow("before the window")
        << "CalendarL1" << 1 << "miércoles 1 de octubre de 2025" << false;
    QTest::newRow("current, not lit")
        << "CalendarL2" << 8 << "sábado 8 de noviembre de 2025" << true;
    // Fertile run 2025-01-29 ... 2025-02-05, ovulation 2025-02-02.
    QTest::newRow("first fertile day")
        << "CalendarF1" << 29 << "miércoles 29 de enero de 2025, día fértil" << false;
    QTest::newRow("current before the run")
        << "CalendarF1" << 2 << "jueves 2 de enero de 2025" << true;
    QTest::newRow("ovulation") << "CalendarF2" << 2 << "domingo 2 de febrero de 2025, ovulación"
                               << true;
    QTest::newRow("last fertile day")
        << "CalendarF2" << 5 << "miércoles 5 de febrero de 2025, día fértil" << false;
    QTest::newRow("after the run") << "CalendarF2" << 6 << "jueves 6 de febrero de 2025" << false;
}

void TestAccessibility::calendarDays()
{
    QFETCH(QString, calendar);
    QFETCH(int, day);
    QFETCH(QString, text);
    QFETCH(bool, current);
    FormFixture f;
    ComputeDueDate(*f.form, EncodeDate(2025, 1, 1));
    ComputeFertileDays(*f.form, EncodeDate(2025, 1, 20), 28, 28);
    auto* widget = f.form->findChild<TCalendarLighted*>(calendar);
    QAccessibleInterface* cell = DayCell(widget, day);
    QCOMPARE(cell->text(QAccessible::Name), text);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->state().selected, current);
}

void TestAccessibility::calendarCellsFollowTheResult()
{
    FormFixture f;
    TMoviraForm& form = *f.form;
    // Before any result: today, nothing lit.
    QAccessibleInterface* today = DayCell(Find<TCalendarLighted>(form, "CalendarL1"), 15);
    QCOMPARE(today->text(QAccessible::Name), QStringLiteral("lunes 15 de diciembre de 2025"));
    QVERIFY(today->state().selected);

    // The same cell, held by a screen reader, reads the new month and the
    // lit days once a result is shown.
    ComputeDueDate(form, EncodeDate(2024, 5, 28)); // due 2025-03-04, window 26 Feb ... 10 Mar
    QCOMPARE(Iface(Find<TCalendarLighted>(form, "CalendarL1"))->text(QAccessible::Name),
             QStringLiteral("febrero de 2025"));
    QAccessibleInterface* cell = DayCell(Find<TCalendarLighted>(form, "CalendarL1"), 27);
    QCOMPARE(cell->text(QAccessible::Name),
             QStringLiteral("jueves 27 de febrero de 2025, día de alta probabilidad"));
    QCOMPARE(DayCell(Find<TCalendarLighted>(form, "CalendarL2"), 4)->text(QAccessible::Name),
             QStringLiteral("martes 4 de marzo de 2025, día probable de parto"));
    QCOMPARE(DayCell(Find<TCalendarLighted>(form, "CalendarL1"), 4)->text(QAccessible::Name),
             QStringLiteral("martes 4 de febrero de 2025"));

    // A new result: the cell stands for the day in the same place of the
    // new month, and the old lit days are gone.
    ComputeDueDate(form, EncodeDate(2025, 1, 1));
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("jueves 30 de octubre de 2025"));
    QCOMPARE(DayCell(Find<TCalendarLighted>(form, "CalendarL2"), 4)->text(QAccessible::Name),
             QStringLiteral("martes 4 de noviembre de 2025"));
}

void TestAccessibility::litCalendarOnItsOwn()
{
    // A calendar that nobody described still says which days are lit, and
    // follows its own first weekday.
    FixedClock clock(EncodeDate(2025, 10, 8));
    TCalendarLighted calendar;
    calendar.SetStartOfWeek(1);
    calendar.SetUseCurrentDate(false);
    calendar.SetDisplayDate(EncodeDate(2025, 10, 8));
    calendar.AddLightDay(EncodeDate(2025, 10, 8));
    calendar.AddLightDay(EncodeDate(2025, 10, 9));
    QAccessibleInterface* table = Iface(&calendar);
    QCOMPARE(table->child(0)->text(QAccessible::Name), QStringLiteral("lunes"));
    QCOMPARE(table->child(6)->text(QAccessible::Name), QStringLiteral("domingo"));
    QCOMPARE(DayCell(&calendar, 8)->text(QAccessible::Name),
             QStringLiteral("miércoles 8 de octubre de 2025, día resaltado"));
    calendar.SetCurrentLitDayDescription(QStringLiteral("ovulación"));
    QCOMPARE(DayCell(&calendar, 8)->text(QAccessible::Name),
             QStringLiteral("miércoles 8 de octubre de 2025, ovulación"));
    QCOMPARE(DayCell(&calendar, 9)->text(QAccessible::Name),
             QStringLiteral("jueves 9 de octubre de 2025, día resaltado"));
    calendar.SetLitDayDescription(QString());
    QCOMPARE(DayCell(&calendar, 9)->text(QAccessible::Name),
             QStringLiteral("jueves 9 de octubre de 2025"));

    // Before 1899-12-31 a day is never lit, so it never says so either.
    calendar.SetDisplayDate(0.0); // 1899-12-30
    calendar.AddLightDay(0.0);
    calendar.SetLitDayDescription(QStringLiteral("día fértil"));
    QCOMPARE(DayCell(&calendar, 30)->text(QAccessible::Name),
             QStringLiteral("sábado 30 de diciembre de 1899"));
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("diciembre de 1899"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
