// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ErrorBoxes.h"

#include "desktop/BoxPlacement.h"
#include "desktop/SystemErrorBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace movira {

namespace {

BoxObserver& Observer()
{
    static BoxObserver observer;
    return observer;
}

QString& Title()
{
    static QString title;
    return title;
}

// A box that opens centred over its window by the outer edges of both
// (desktop/BoxPlacement.h): the window it belongs to, else the active one.
class TCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // Sized and placed by Qt here, once per showing.
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        CentreBoxOverWindow(this, over);
    }
};

// Half the width of the screen the box will appear on.
int HalfScreenWidth(QWidget* parent)
{
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() / 2 : 400;
}

} // namespace

void SetBoxObserver(BoxObserver observer)
{
    Observer() = std::move(observer);
}

QString ApplicationTitleFromPath(const QString& executablePath)
{
    // Both separators: a title taken from a path written the other way round
    // must still lose its folders.
    QString name = executablePath;
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() <= 1)
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    if (Title().isEmpty() && QCoreApplication::instance())
        return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
    return Title();
}

void SetApplicationTitle(const QString& title)
{
    Title() = title;
}

QString WithFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

std::unique_ptr<QMessageBox> MakeErrorMessageBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<TCentredBox>(QMessageBox::Critical, QStringLiteral("Error"), text,
                                             QMessageBox::NoButton, parent);
    QPushButton* ok = box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Wrap at half the screen's width at most.
    box->setStyleSheet(
        QStringLiteral("QLabel#qt_msgbox_label { max-width: %1px; }").arg(HalfScreenWidth(parent)));
    return box;
}

std::unique_ptr<QMessageBox> MakeDefaultErrorBox(const QString& message)
{
    auto box = std::make_unique<TCentredBox>(QMessageBox::Critical, ApplicationTitle(),
                                             WithFullStop(message), QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { max-width: %1px; }")
                           .arg(HalfScreenWidth(nullptr)));
    return box;
}

void ShowErrorMessage(QWidget* parent, const QString& text)
{
    if (Observer()) {
        Observer()({BoxKind::ErrorMessage, QStringLiteral("Error"), text});
        return;
    }
    MakeErrorMessageBox(parent, text)->exec();
}

void ShowDefaultErrorBox(const QString& message)
{
    if (Observer()) {
        Observer()({BoxKind::DefaultError, ApplicationTitle(), WithFullStop(message)});
        return;
    }
    // Where the system has an error box of its own (Windows), that one.
    if (ShowSystemErrorBox(ApplicationTitle(), WithFullStop(message)))
        return;
    // Qt gives the focus back to where it was once the box has closed.
    const std::unique_ptr<QMessageBox> box = MakeDefaultErrorBox(message);
    // The box belongs to no window, but it stops the active one: made its
    // transient, it stays over that window, and GNOME attaches it and opens
    // it centred over the window as it does the error message box (on
    // Wayland, where no program places its own windows, it would otherwise
    // open wherever the desktop puts a new window).
    if (const QWidget* active = QApplication::activeWindow(); active && active->windowHandle()) {
        box->winId();
        box->windowHandle()->setTransientParent(active->windowHandle());
    }
    box->exec();
}

} // namespace movira
