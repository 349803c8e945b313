// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told about the window's controls.
//
// - Input controls: a name (the label beside the control stands for it as
//   its buddy) and, as description, the hint that the status bar shows.
// - Result labels and month captions keep no name of their own: a fixed
//   name would hide their changing text, which is what a screen reader must
//   read. What they show goes into the description.
// - Calendars: what a lit day means on each of them; the calendars describe
//   themselves as tables (widgets/CalendarAccessibility).
// - The link label and the banner answer to the mouse only; for assistive
//   technology they are a link and a button that can be pressed.

#include "app/rtMain.h"

#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <initializer_list>
#include <optional>

namespace movira {

namespace {

// Set on a picture that reacts to a click: it is a button, not a graphic.
constexpr char kPressableProperty[] = "movira_pressable";

// A left click in the middle of the widget, delivered once the caller has
// returned: a screen reader's request must not wait for what the click
// opens (an error box, a browser).
void PostClick(QWidget* widget)
{
    QMetaObject::invokeMethod(
        widget,
        [target = QPointer<QWidget>(widget)] {
            if (!target || !target->isEnabled())
                return;
            const QPointF centre = QRectF(target->rect()).center();
            const QPointF global = target->mapToGlobal(centre);
            QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            if (!target)
                return;
            QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

// A picture, or a control that the mouse clicks and the keyboard cannot
// reach: assistive technology presses the latter through its action.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget()))
                text = label->text();
        }
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = role() == QAccessible::Link;
        return state;
    }

    QStringList actionNames() const override
    {
        if (role() == QAccessible::Graphic || !widget()->isEnabled())
            return {};
        return {pressAction()};
    }

    void doAction(const QString& actionName) override
    {
        if (actionNames().contains(actionName))
            PostClick(widget());
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The role that this window's factory gives a widget, when it makes the
// widget's interface. A plain QWidget window would reach screen readers as a
// filler, and they announce and track frames.
std::optional<QAccessible::Role> RoleFor(const QString& className, const QWidget* widget)
{
    if (className == QLatin1String("movira::TMoviraForm"))
        return QAccessible::Window;
    if (className == QLatin1String("movira::TLinkLabel"))
        return QAccessible::Link;
    if (className == QLatin1String("movira::TPicture"))
        return widget->property(kPressableProperty).toBool() ? QAccessible::Button : QAccessible::Graphic;
    return std::nullopt;
}

QAccessibleInterface* WindowFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    const std::optional<QAccessible::Role> role = widget ? RoleFor(className, widget) : std::nullopt;
    if (!role)
        return nullptr;
    if (*role == QAccessible::Window)
        return new QAccessibleWidget(widget, *role);
    return new PressableAccessible(widget, *role);
}

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Qt makes a control's interface as soon as the control reports a change
// (a label's text, say), accessibility on or not, and keeps it. Those made
// while the pages were built, before the factory above existed, do not play
// the role ours give: they are dropped so that the next request gets ours.
void RenewInterface(QWidget* widget)
{
    const std::optional<QAccessible::Role> role =
        RoleFor(QString::fromLatin1(widget->metaObject()->className()), widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (role && iface && iface->role() != *role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// An input control: its name, the label that stands for it and its hint.
void DescribeInput(QWidget* control, QLabel* label, const QString& name)
{
    if (label)
        label->setBuddy(control);
    if (!name.isEmpty())
        control->setAccessibleName(name);
    control->setAccessibleDescription(Hint(control));
}

// A label whose text is a result: described, never named.
void DescribeResult(QLabel* label, const QString& meaning)
{
    label->setAccessibleName(QString());
    label->setAccessibleDescription(meaning);
}

void DescribeCalendar(TCalendarLighted* calendar, const QString& description,
                      const QString& litDay, const QString& currentLitDay)
{
    calendar->setAccessibleDescription(description);
    calendar->SetLitDayDescription(litDay);
    calendar->SetCurrentLitDayDescription(currentLitDay);
}

} // namespace

void TMoviraForm::describeForAssistiveTechnology()
{
    InstallWindowAccessibility();

    // Pages are announced by what they compute rather than by their short
    // tab captions.
    FPPpg->setAccessibleName(QStringLiteral("Fecha Probable de Parto"));
    FertilPg->setAccessibleName(QStringLiteral("Días Fértiles"));
    TabSheet1->setAccessibleName(QStringLiteral("Indice de Masa Corporal"));
    TabSheet2->setAccessibleName(QStringLiteral("Acerca"));

    // The labels beside the fields abbreviate or leave out the unit; the
    // names say it in full. A pick-only list is named by its current item on
    // Linux, so there its label speaks for it through the buddy relation.
    const QString lastPeriod = QStringLiteral("Fecha de inicio de la última menstruación");
    DescribeInput(FUM1Edit, Label1, lastPeriod);
    DescribeInput(FUM2Edit, Label5, lastPeriod);
    DescribeInput(MinimoCB, Label3, QStringLiteral("Ciclo mínimo"));
    DescribeInput(MaximoCB, Label4, QStringLiteral("Ciclo máximo"));
    DescribeInput(PesoEdit, Label12, QStringLiteral("Peso en kilogramos"));
    DescribeInput(AlturaEdit, Label24, QStringLiteral("Altura en centímetros"));
    // Buttons are named by their captions.
    DescribeInput(CalcularBtn, nullptr, QString());
    DescribeInput(CalcIMCBtn, nullptr, QString());
    DescribeInput(CerrarBtn, nullptr, QString());
    for (TDateEdit* field : {FUM1Edit, FUM2Edit}) {
        QWidget* button = field->PopupButton();
        button->setAccessibleName(QStringLiteral("Abrir el calendario"));
        button->setAccessibleDescription(
            QStringLiteral("Alt+Flecha abajo lo abre desde el campo de fecha"));
    }

    DescribeResult(FPPLbl, QStringLiteral("Fecha probable de parto"));
    DescribeResult(EALbl, QStringLiteral("Edad gestacional actual aproximada"));
    DescribeResult(Cal1Lbl, QStringLiteral("Mes del primer calendario de la fecha probable de parto"));
    DescribeResult(Cal2Lbl, QStringLiteral("Mes del segundo calendario de la fecha probable de parto"));
    DescribeResult(Fer1Lbl, QStringLiteral("Mes del primer calendario de los días fértiles"));
    DescribeResult(Fer2Lbl, QStringLiteral("Mes del segundo calendario de los días fértiles"));
    DescribeResult(IMCLbl, QStringLiteral("Índice de masa corporal"));
    DescribeResult(ResLbl, QStringLiteral("Clasificación del índice de masa corporal"));
    DescribeResult(VersionLbl, QStringLiteral("Versión del programa"));

    const QString highProbability = QStringLiteral("día de alta probabilidad");
    const QString dueDay = QStringLiteral("día probable de parto");
    DescribeCalendar(CalendarL1, QStringLiteral("Primer mes de la fecha probable de parto"),
                     highProbability, dueDay);
    DescribeCalendar(CalendarL2, QStringLiteral("Segundo mes de la fecha probable de parto"),
                     highProbability, dueDay);
    const QString fertile = QStringLiteral("día fértil");
    const QString ovulation = QStringLiteral("ovulación");
    DescribeCalendar(CalendarF1, QStringLiteral("Primer mes de los días fértiles"), fertile,
                     ovulation);
    DescribeCalendar(CalendarF2, QStringLiteral("Segundo mes de los días fértiles"), fertile,
                     ovulation);

    Image4->setProperty(kPressableProperty, true);
    Image4->setAccessibleName(QStringLiteral("Productos del fabricante en la tienda en línea"));
    Image4->setAccessibleDescription(
        QStringLiteral("Abre en el navegador la página de la tienda con los productos del fabricante"));
    SiteLinkLbl->setAccessibleDescription(
        QStringLiteral("Abre en el navegador la página del fabricante"));
    Image3->setAccessibleName(QStringLiteral("Logotipos del producto y del fabricante"));
    GoodImg->setAccessibleName(QStringLiteral("Resultado normal"));
    BadImg->setAccessibleName(QStringLiteral("Resultado anormal"));
    Image2->setAccessibleName(QStringLiteral("Marca de normal"));
    Image1->setAccessibleName(QStringLiteral("Marca de anormal"));
    for (QWidget* widget : std::initializer_list<QWidget*>{this, Image4, Image3, GoodImg, BadImg,
                                                           Image2, Image1, SiteLinkLbl})
        RenewInterface(widget);
}

} // namespace movira
