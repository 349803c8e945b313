// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/UrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <set>

namespace movira {

namespace {

// Openers still running. They are not children of anything, so none is
// killed when the program ends before it: a browser started through one
// keeps running.
std::set<QProcess*>& Running()
{
    static std::set<QProcess*> running;
    return running;
}

void Finish(QProcess* process, bool failed, const UrlFailureFunction& failedLater)
{
    if (Running().erase(process) == 0)
        return; // already reported
    process->deleteLater();
    if (failed && failedLater)
        failedLater();
}

bool OpenWithDesktop(const QString& address, const UrlFailureFunction& failedLater)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;

    // xdg-open answers whether it opened the address through its exit
    // status (4 when no program could), which Qt's own opener, started
    // detached, never looks at.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(url);

    auto* process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // What the opener or the browser writes goes where ours goes; nothing
    // waits for input.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    Running().insert(process);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failedLater](int exitCode, QProcess::ExitStatus status) {
                         Finish(process, status != QProcess::NormalExit || exitCode != 0,
                                failedLater);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failedLater](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             Finish(process, true, failedLater);
                     });
    process->start();
    return true;
}

UrlOpenerFunction& Opener()
{
    static UrlOpenerFunction opener;
    return opener;
}

} // namespace

bool OpenUrl(const QString& address, UrlFailureFunction failedLater, const ShellRequest&)
{
    return Opener() ? Opener()(address) : OpenWithDesktop(address, failedLater);
}

void SetUrlOpener(UrlOpenerFunction opener)
{
    Opener() = std::move(opener);
}

} // namespace movira
