// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the version label of this program and prints what happened:
//   caption: <the caption after ShowVersion>
//   events: <each signal emitted>
//   box: <the text of each default error box>
// Arguments: "twice" calls ShowVersion twice; "throw" makes both handlers
// raise, and the probe prints the boxes that showed their errors.

#include "core/Errors.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Handlers.h"
#include "widgets/VersionLabel.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool twice = args.contains(QStringLiteral("twice"));
    const bool raise = args.contains(QStringLiteral("throw"));

    movira::TVersionLabel label(QStringLiteral("Versión: "), "Movira");
    QStringList events;
    QStringList boxes;
    movira::SetBoxObserver([&boxes](const movira::BoxRecord& box) { boxes << box.text; });
    // Each handler is connected as the pages connect theirs, through Guarded.
    auto recorder = [&](const char* name) {
        return movira::Guarded([&events, name, raise] {
            events << QString::fromLatin1(name);
            if (raise)
                throw movira::Exception(std::string(name) + " handler failed");
        });
    };
    QObject::connect(&label, &movira::TVersionLabel::errorOccurred, &label,
                     recorder("errorOccurred"));
    QObject::connect(&label, &movira::TVersionLabel::noInfoAvailable, &label,
                     recorder("noInfoAvailable"));

    label.ShowVersion();
    if (twice)
        label.ShowVersion();
    movira::SetBoxObserver({});

    std::printf("caption: %s\n", label.text().toUtf8().constData());
    std::printf("events: %s\n", events.join(u' ').toUtf8().constData());
    for (const QString& box : boxes)
        std::printf("box: %s\n", box.toUtf8().constData());
    return 0;
}
