// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the version label of this program and prints what happened:
//   caption: <the caption after ShowVersion>
//   events: <each event raised, with its sender's name>
// Arguments: "twice" calls ShowVersion twice; "throw" makes both event
// handlers raise, and the probe prints what reached it.

#include "core/Errors.h"
#include "widgets/VersionLabel.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool twice = args.contains(QStringLiteral("twice"));
    const bool raise = args.contains(QStringLiteral("throw"));

    movira::TVersionLabel label(QStringLiteral("Versión: "));
    label.setObjectName(QStringLiteral("VersionLbl"));
    QStringList events;
    auto recorder = [&](const char* name) {
        return [&events, &label, name, raise](QObject* sender) {
            events << QStringLiteral("%1(%2)").arg(QString::fromLatin1(name),
                                                   sender == &label ? sender->objectName()
                                                                    : QStringLiteral("?"));
            if (raise)
                throw movira::Exception(std::string(name) + " handler failed");
        };
    };
    label.SetOnError(recorder("OnError"));
    label.SetOnNoInfoAvailable(recorder("OnNoInfoAvailable"));

    QString raised;
    try {
        label.ShowVersion();
        if (twice)
            label.ShowVersion();
    } catch (const std::exception& e) {
        raised = QString::fromUtf8(e.what());
    }

    std::printf("caption: %s\n", label.text().toUtf8().constData());
    std::printf("events: %s\n", events.join(u' ').toUtf8().constData());
    if (!raised.isEmpty())
        std::printf("raised: %s\n", raised.toUtf8().constData());
    return 0;
}
