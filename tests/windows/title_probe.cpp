// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the application title as the boxes show it, taken from this
// program's own file name; tst_windows runs copies of it under other names.
#include "widgets/ErrorBoxes.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    std::printf("%s\n", movira::ApplicationTitle().toUtf8().constData());
    return 0;
}
