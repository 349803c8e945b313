// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessibility/ClickableAccessibility.h"

#include "widgets/Handlers.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <optional>

namespace movira {

namespace {

std::optional<QAccessible::Role> RoleOf(QObject* object)
{
    if (qobject_cast<TLinkLabel*>(object))
        return QAccessible::Link;
    if (auto* picture = qobject_cast<TPicture*>(object))
        return picture->Pressable() ? QAccessible::Button : QAccessible::Graphic;
    return std::nullopt;
}

// Clicks the control once the caller has returned, through the handler guard
// (a link that cannot be opened raises its error).
void PostClick(QWidget* control)
{
    QMetaObject::invokeMethod(
        control,
        [target = QPointer<QWidget>(control)] {
            if (!target || !target->isEnabled())
                return;
            RunGuarded([&] {
                if (auto* link = qobject_cast<TLinkLabel*>(target))
                    link->Click();
                else if (auto* picture = qobject_cast<TPicture*>(target))
                    picture->Click();
            });
        },
        Qt::QueuedConnection);
}

class ClickableAccessible : public QAccessibleWidget {
public:
    ClickableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role)
    {
    }

    // Asked each time: a picture becomes a button when it is made pressable.
    QAccessible::Role role() const override
    {
        return RoleOf(widget()).value_or(QAccessibleWidget::role());
    }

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

} // namespace

QAccessibleInterface* ClickableAccessibleFactory(const QString&, QObject* object)
{
    const std::optional<QAccessible::Role> role = RoleOf(object);
    if (!role)
        return nullptr;
    return new ClickableAccessible(static_cast<QWidget*>(object), *role);
}

} // namespace movira
