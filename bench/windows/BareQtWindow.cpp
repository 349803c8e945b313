// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the Windows start-up benchmark that Movira.exe is held to: a
// QWidget of the main window's client size, built with the same static Qt
// and its plugins, shown, and nothing else, as bench/BareWindow.cpp is on
// Linux.
//
//   bare_qt_window.exe [--painted-event NAME]
//
// With --painted-event it sets the named event once its first paint has
// been drawn and handed to Windows: the call is queued from the paint
// event, and Qt's repaint manager copies the backing store to the window
// (QWindowsBackingStore::flush) before it returns to the event loop.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <windows.h>

namespace {

class PaintedSignal : public QObject {
public:
    explicit PaintedSignal(HANDLE event) : m_event(event) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_event) {
            const HANDLE painted = m_event;
            m_event = nullptr;
            QMetaObject::invokeMethod(
                this,
                [painted] {
                    SetEvent(painted);
                    CloseHandle(painted);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HANDLE m_event;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    HANDLE painted = nullptr;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--painted-event"));
    if (at >= 0 && at + 1 < arguments.size())
        painted = OpenEventW(EVENT_MODIFY_STATE, FALSE,
                             reinterpret_cast<LPCWSTR>(arguments.at(at + 1).utf16()));
    PaintedSignal signal(painted);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Movira bare Qt window"));
    window.setFixedSize(470, 477);
    window.installEventFilter(&signal);
    window.show();
    return QApplication::exec();
}
