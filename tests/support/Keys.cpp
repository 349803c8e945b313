// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>

namespace movira::test {

bool TypeKeys(const QString& keys)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString keysDisplay = qEnvironmentVariable("MOVIRA_TEST_KEYS_DISPLAY");
    if (!keysDisplay.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), keysDisplay);
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment);
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key")} + keys.split(u' ', Qt::SkipEmptyParts));
    // The program goes on handling its events while the keys are typed: a
    // Wayland compositor, for one, waits for its answers.
    if (!QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000)) {
        xdotool.kill();
        xdotool.waitForFinished();
        qWarning("xdotool key %s had not ended after 10 s", qPrintable(keys));
        return false;
    }
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
        qWarning("xdotool key %s failed: %s", qPrintable(keys),
                 qPrintable(xdotool.exitStatus() == QProcess::NormalExit
                                ? QStringLiteral("exit status %1").arg(xdotool.exitCode())
                                : xdotool.errorString()));
        return false;
    }
    return true;
}

KeyMarker::KeyMarker()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeyMarker::Send(int timeoutMs)
{
    m_waiting = true;
    m_received = false;
    m_back = false;
    const bool typed = TypeKeys(QStringLiteral("shift"));
    const bool back = typed && QTest::qWaitFor([this] { return m_back; }, timeoutMs);
    m_waiting = false;
    if (typed && !back)
        qWarning(m_received ? "the call queued after the marker key did not come back"
                            : "the marker key did not reach the program");
    return back;
}

bool KeyMarker::eventFilter(QObject* watched, QEvent* event)
{
    // The release is the last of the marker's events; the filter sees it
    // once for each widget it is passed on to, and takes the first.
    if (m_waiting && !m_received && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
        m_received = true;
        const auto back = [this] { m_back = true; };
        QMetaObject::invokeMethod(this, back, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace movira::test
