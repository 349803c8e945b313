// SPDX-License-Identifier: GPL-3.0-or-later
// Which display the window opens on, and what is said when none answers:
// the environments users meet (a DISPLAY left over from ssh or su, a
// compositor that has gone, no Wayland platform installed), against
// stand-in displays; then the real connection probes against sockets that
// do and do not listen.

#include "desktop/DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVersionNumber>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace movira;

namespace {

// The stand-ins: an X server answers on ":5" only, a compositor listens on
// /run/user/1000/wayland-1 and on /tmp/compositor only; Qt's Wayland platform
// is installed as plugin says, and its GNOME-style title bar (Qt 6.8) as
// titleBar says.
DisplayProbes StandIns(bool plugin, bool titleBar = false)
{
    return {[](const std::string& display) { return display == ":5"; },
            [](const std::string& path) {
                return path == "/run/user/1000/wayland-1" || path == "/tmp/compositor";
            },
            [plugin] { return plugin; }, [titleBar] { return titleBar; }};
}

} // namespace

class TestDisplayCheck : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void desktopChoice_data();
    void desktopChoice();
    void handedOverConnection_data();
    void handedOverConnection();
    void socketPath_data();
    void socketPath();
    void compositorProbe();
    void xServerProbe_data();
    void xServerProbe();
    void titleBarProbe();
    void pluginProbe_data();
    void pluginProbe();
    void selectDisplay_data();
    void selectDisplay();
};

void TestDisplayCheck::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<QString>("chosen");
    // Parts of the message when nothing is chosen: Spanish, then English.
    QTest::addColumn<QStringList>("said");

    const QString run = QStringLiteral("/run/user/1000");
    QTest::newRow("X answers") << ""
                               << ":5"
                               << "" << run << true << "xcb" << QStringList();
    QTest::newRow("stale DISPLAY")
        << ""
        << ":99"
        << "" << run << true << ""
        << QStringList{"Movira no puede abrir su ventana: no se pudo conectar con "
                       "la pantalla X \":99\".",
                       "Movira cannot open its window: could not connect to the X "
                       "display \":99\"."};
    QTest::newRow("garbage DISPLAY")
        << ""
        << "garbage"
        << "" << run << true << ""
        << QStringList{"la pantalla X \"garbage\"", "the X display \"garbage\""};
    QTest::newRow("xcb asked for, DISPLAY empty")
        << "xcb"
        << ""
        << "" << run << true << ""
        << QStringList{"una pantalla X (DISPLAY está vacía)", "an X display (DISPLAY is empty)"};
    QTest::newRow("xcb asked for over a live compositor")
        << "xcb"
        << ":5"
        << "wayland-1" << run << true << "xcb" << QStringList();
    QTest::newRow("compositor answers, X too")
        << ""
        << ":5"
        << "wayland-1" << run << true << "wayland" << QStringList();
    QTest::newRow("compositor gone, X answers")
        << ""
        << ":5"
        << "wayland-9" << run << true << "xcb" << QStringList();
    QTest::newRow("compositor gone, no X")
        << ""
        << ""
        << "wayland-9" << run << true << ""
        << QStringList{"el compositor Wayland \"wayland-9\" (/run/user/1000/wayland-9).",
                       "the Wayland compositor \"wayland-9\" (/run/user/1000/wayland-9)."};
    QTest::newRow("compositor gone, X gone")
        << ""
        << ":99"
        << "wayland-9" << run << true << ""
        << QStringList{"con el compositor Wayland \"wayland-9\" (/run/user/1000/wayland-9) ni con "
                       "la pantalla X "
                       "\":99\".",
                       "to the Wayland compositor \"wayland-9\" (/run/user/1000/wayland-9) or to "
                       "the X display "
                       "\":99\"."};
    QTest::newRow("compositor by absolute path") << ""
                                                 << ""
                                                 << "/tmp/compositor"
                                                 << "" << true << "wayland" << QStringList();
    QTest::newRow("relative compositor name, no runtime folder")
        << ""
        << ""
        << "wayland-1"
        << "" << true << ""
        << QStringList{"\"wayland-1\" (XDG_RUNTIME_DIR está vacía)",
                       "\"wayland-1\" (XDG_RUNTIME_DIR is empty)"};
    QTest::newRow("no Wayland platform installed, X answers")
        << ""
        << ":5"
        << "wayland-1" << run << false << "xcb" << QStringList();
    QTest::newRow("no Wayland platform installed, no X")
        << ""
        << ""
        << "wayland-1" << run << false << ""
        << QStringList{"paquete qt6-wayland", "package qt6-wayland"};
    QTest::newRow("list: compositor gone, X answers")
        << "wayland;xcb"
        << ":5"
        << "wayland-9" << run << true << "xcb" << QStringList();
    QTest::newRow("list with spaces and options")
        << " wayland-egl ; xcb:nograb "
        << ":5"
        << "wayland-9" << run << true << "xcb:nograb" << QStringList();
    QTest::newRow("wayland asked for, compositor gone")
        << "wayland"
        << ":5"
        << "wayland-9" << run << true << ""
        << QStringList{"el compositor Wayland \"wayland-9\"",
                       "the Wayland compositor \"wayland-9\""};
    QTest::newRow("no server needed") << "offscreen"
                                      << ""
                                      << ""
                                      << "" << true << "offscreen" << QStringList();
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << run << true << ""
                                 << QStringList{"(DISPLAY y WAYLAND_DISPLAY están vacías)",
                                                "(DISPLAY and WAYLAND_DISPLAY are empty)"};
    QTest::newRow("platform set to blanks") << "  "
                                            << ":5"
                                            << "" << run << true << "xcb" << QStringList();
}

void TestDisplayCheck::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, runtimeDir);
    QFETCH(bool, plugin);
    QFETCH(QString, chosen);
    QFETCH(QStringList, said);

    DisplayEnvironment environment;
    environment.platform = platform.toStdString();
    environment.display = display.toStdString();
    environment.waylandDisplay = wayland.toStdString();
    environment.runtimeDir = runtimeDir.toStdString();
    const DisplayChoice choice = ChooseDisplay(environment, StandIns(plugin));

    QCOMPARE(QString::fromStdString(choice.platform), chosen);
    const QString message = QString::fromStdString(choice.message);
    QCOMPARE(message.isEmpty(), !chosen.isEmpty());
    if (!message.isEmpty()) {
        // A Spanish line, then an English one.
        const QStringList lines = message.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(said[0]), qPrintable(message));
        QVERIFY2(lines[1].contains(said[1]), qPrintable(message));
    }
}

// The desktop decides between a compositor and its XWayland when both
// answer: GNOME frames only X11 windows, so there XWayland comes first unless
// the Qt at run time draws a GNOME-style title bar itself (Qt 6.8); every
// other desktop is given Wayland.
void TestDisplayCheck::desktopChoice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("GNOME, Qt 6.4") << ""
                                   << "GNOME"
                                   << ":5"
                                   << "wayland-1" << false << "xcb";
    QTest::newRow("Ubuntu's GNOME") << ""
                                    << "ubuntu:GNOME"
                                    << ":5"
                                    << "wayland-1" << false << "xcb";
    QTest::newRow("GNOME Classic, lower case") << ""
                                               << "GNOME-Classic:gnome"
                                               << ":5"
                                               << "wayland-1" << false << "xcb";
    QTest::newRow("GNOME, XWayland gone") << ""
                                          << "GNOME"
                                          << ":99"
                                          << "wayland-1" << false << "wayland";
    QTest::newRow("GNOME, no XWayland") << ""
                                        << "GNOME"
                                        << ""
                                        << "wayland-1" << false << "wayland";
    QTest::newRow("GNOME on X11") << ""
                                  << "GNOME"
                                  << ":5"
                                  << "" << false << "xcb";
    QTest::newRow("GNOME, Wayland asked for") << "wayland"
                                              << "GNOME"
                                              << ":5"
                                              << "wayland-1" << false << "wayland";
    QTest::newRow("a name that only contains GNOME") << ""
                                                     << "NOTGNOME"
                                                     << ":5"
                                                     << "wayland-1" << false << "wayland";
    QTest::newRow("KDE") << ""
                         << "KDE"
                         << ":5"
                         << "wayland-1" << false << "wayland";
    QTest::newRow("KDE, X11 asked for") << "xcb"
                                        << "KDE"
                                        << ":5"
                                        << "wayland-1" << false << "xcb";
    QTest::newRow("KDE on X11") << ""
                                << "KDE"
                                << ":5"
                                << "" << false << "xcb";
    QTest::newRow("no desktop named") << ""
                                      << ""
                                      << ":5"
                                      << "wayland-1" << false << "wayland";
    QTest::newRow("GNOME, Qt 6.8") << ""
                                   << "GNOME"
                                   << ":5"
                                   << "wayland-1" << true << "wayland";
    QTest::newRow("Ubuntu's GNOME, Qt 6.8") << ""
                                            << "ubuntu:GNOME"
                                            << ":5"
                                            << "wayland-1" << true << "wayland";
    QTest::newRow("GNOME, Qt 6.8, compositor gone") << ""
                                                    << "GNOME"
                                                    << ":5"
                                                    << "wayland-9" << true << "xcb";
    QTest::newRow("GNOME on X11, Qt 6.8") << ""
                                          << "GNOME"
                                          << ":5"
                                          << "" << true << "xcb";
    QTest::newRow("GNOME, Qt 6.8, X11 asked for") << "xcb"
                                                  << "GNOME"
                                                  << ":5"
                                                  << "wayland-1" << true << "xcb";
    QTest::newRow("KDE, Qt 6.8") << ""
                                 << "KDE"
                                 << ":5"
                                 << "wayland-1" << true << "wayland";
}

void TestDisplayCheck::desktopChoice()
{
    QFETCH(QString, platform);
    QFETCH(QString, desktop);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, titleBar);
    QFETCH(QString, chosen);

    DisplayEnvironment environment;
    environment.platform = platform.toStdString();
    environment.desktop = desktop.toStdString();
    environment.display = display.toStdString();
    environment.waylandDisplay = wayland.toStdString();
    environment.runtimeDir = "/run/user/1000";
    const DisplayChoice choice = ChooseDisplay(environment, StandIns(true, titleBar));
    QCOMPARE(QString::fromStdString(choice.platform), chosen);
}

// A connection handed over by the parent in WAYLAND_SOCKET (a compositor
// starting its own clients) is Wayland's without a socket to try: it cannot
// be tried without using it up, and it needs no WAYLAND_DISPLAY.
void TestDisplayCheck::handedOverConnection_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("said"); // part of the Spanish line when nothing is chosen

    QTest::newRow("nothing else set") << ""
                                      << ""
                                      << "" << true << "wayland"
                                      << "";
    QTest::newRow("before an X that answers") << ""
                                              << ":5"
                                              << "" << true << "wayland"
                                              << "";
    QTest::newRow("next to a compositor that has gone") << ""
                                                        << ":5"
                                                        << "wayland-9" << true << "wayland"
                                                        << "";
    QTest::newRow("wayland asked for") << "wayland"
                                       << ""
                                       << "" << true << "wayland"
                                       << "";
    QTest::newRow("xcb asked for") << "xcb"
                                   << ":5"
                                   << "" << true << "xcb"
                                   << "";
    QTest::newRow("no Wayland platform installed, X answers") << ""
                                                              << ":5"
                                                              << "" << false << "xcb"
                                                              << "";
    QTest::newRow("no Wayland platform installed, no X") << ""
                                                         << ""
                                                         << "" << false << ""
                                                         << "paquete qt6-wayland";
}

void TestDisplayCheck::handedOverConnection()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, plugin);
    QFETCH(QString, chosen);
    QFETCH(QString, said);

    DisplayEnvironment environment;
    environment.platform = platform.toStdString();
    environment.display = display.toStdString();
    environment.waylandDisplay = wayland.toStdString();
    environment.waylandSocket = "7";
    environment.runtimeDir = "/run/user/1000";
    const DisplayChoice choice = ChooseDisplay(environment, StandIns(plugin));
    QCOMPARE(QString::fromStdString(choice.platform), chosen);
    const QString message = QString::fromStdString(choice.message);
    QCOMPARE(message.isEmpty(), said.isEmpty());
    QVERIFY2(message.contains(said), qPrintable(message));
}

void TestDisplayCheck::socketPath_data()
{
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("path");
    QTest::newRow("name") << "wayland-1"
                          << "/run/user/7"
                          << "/run/user/7/wayland-1";
    QTest::newRow("unset") << ""
                           << "/run/user/7"
                           << "/run/user/7/wayland-0";
    QTest::newRow("absolute") << "/srv/w"
                              << "/run/user/7"
                              << "/srv/w";
    QTest::newRow("absolute, no runtime folder") << "/srv/w"
                                                 << ""
                                                 << "/srv/w";
    QTest::newRow("name, no runtime folder") << "wayland-1"
                                             << ""
                                             << "";
}

void TestDisplayCheck::socketPath()
{
    QFETCH(QString, wayland);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, path);
    DisplayEnvironment environment;
    environment.waylandDisplay = wayland.toStdString();
    environment.runtimeDir = runtimeDir.toStdString();
    QCOMPARE(QString::fromStdString(WaylandSocketPath(environment)), path);
}

void TestDisplayCheck::compositorProbe()
{
    const DisplayProbes probes = DisplayProbes::Real();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string listening = folder.filePath(QStringLiteral("listening")).toStdString();
    const std::string stale = folder.filePath(QStringLiteral("stale")).toStdString();

    const auto bound = [](const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    };
    const int server = bound(listening);
    QVERIFY(server >= 0);
    QCOMPARE(listen(server, 1), 0);
    // A socket file whose compositor has gone: it stays behind after a crash.
    const int gone = bound(stale);
    QVERIFY(gone >= 0);
    close(gone);

    QVERIFY(probes.waylandCompositor(listening));
    QVERIFY(!probes.waylandCompositor(stale));
    QVERIFY(!probes.waylandCompositor(folder.filePath(QStringLiteral("missing")).toStdString()));
    QVERIFY(!probes.waylandCompositor(std::string(200, 'x')));
    close(server);
}

void TestDisplayCheck::xServerProbe_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("no server at this number") << ":65000";
    QTest::newRow("screen past the number") << ":65000.3";
}

void TestDisplayCheck::xServerProbe()
{
    QFETCH(QString, display);
    QVERIFY(!DisplayProbes::Real().xServer(display.toStdString()));
}

// Qt's GNOME-style title bar is found among the plugins a user adds, and
// counts only for a Qt that has it (6.8 on): a plugin file left from
// another Qt does not make Qt 6.4 draw one.
void TestDisplayCheck::titleBarProbe()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("wayland-decoration-client")));
    QFile plugin(folder.filePath(QStringLiteral("wayland-decoration-client/libadwaita.so")));
    QVERIFY(plugin.open(QIODevice::WriteOnly));
    plugin.close();

    const QByteArray own = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QByteArray("/nonexistent:") + folder.path().toLocal8Bit());
    const bool found = DisplayProbes::Real().gnomeTitleBar();
    if (own.isNull())
        qunsetenv("QT_PLUGIN_PATH");
    else
        qputenv("QT_PLUGIN_PATH", own);
    QCOMPARE(found, QLibraryInfo::version() >= QVersionNumber(6, 8));
}

// Qt's Wayland platform is found where Qt looks for platforms: the folder
// QT_QPA_PLATFORM_PLUGIN_PATH names, the "platforms" folder inside each of
// QT_PLUGIN_PATH's, and Qt's own, which this program's qt.conf empties.
void TestDisplayCheck::pluginProbe_data()
{
    QTest::addColumn<QString>("file");        // made inside the test's folder
    QTest::addColumn<QString>("platformDir"); // QT_QPA_PLATFORM_PLUGIN_PATH; "*" the folder
    QTest::addColumn<QString>("pluginPath");  // QT_PLUGIN_PATH; "*" the folder
    QTest::addColumn<bool>("found");

    QTest::newRow("none anywhere") << "platforms/libqxcb.so"
                                   << ""
                                   << "" << false;
    QTest::newRow("in QT_QPA_PLATFORM_PLUGIN_PATH") << "libqwayland-generic.so"
                                                    << "*"
                                                    << "" << true;
    QTest::newRow("EGL's in QT_QPA_PLATFORM_PLUGIN_PATH") << "libqwayland-egl.so"
                                                          << "*"
                                                          << "" << true;
    QTest::newRow("only X's in QT_QPA_PLATFORM_PLUGIN_PATH") << "libqxcb.so"
                                                             << "*"
                                                             << "" << false;
    QTest::newRow("QT_QPA_PLATFORM_PLUGIN_PATH is the platforms folder itself")
        << "platforms/libqwayland-generic.so"
        << "*"
        << "" << false;
    QTest::newRow("in platforms of QT_PLUGIN_PATH's second folder")
        << "platforms/libqwayland-generic.so"
        << ""
        << "/nonexistent:*" << true;
    QTest::newRow("beside platforms in QT_PLUGIN_PATH") << "libqwayland-generic.so"
                                                        << ""
                                                        << "*" << false;
}

void TestDisplayCheck::pluginProbe()
{
    QFETCH(QString, file);
    QFETCH(QString, platformDir);
    QFETCH(QString, pluginPath);
    QFETCH(bool, found);

    // Otherwise the Wayland platform installed with Qt would always be found.
    const QString own =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QVERIFY2(QDir(own).entryList({QStringLiteral("libqwayland*")}).isEmpty(), qPrintable(own));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(QFileInfo(folder.filePath(file)).path()));
    QFile plugin(folder.filePath(file));
    QVERIFY(plugin.open(QIODevice::WriteOnly));
    plugin.close();

    const QByteArray ownPlatformDir = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    const QByteArray ownPluginPath = qgetenv("QT_PLUGIN_PATH");
    const auto put = [&folder](const char* name, QString value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.replace(u'*', folder.path()).toLocal8Bit());
    };
    put("QT_QPA_PLATFORM_PLUGIN_PATH", platformDir);
    put("QT_PLUGIN_PATH", pluginPath);
    const bool result = DisplayProbes::Real().waylandPlugin();
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("QT_QPA_PLATFORM_PLUGIN_PATH", ownPlatformDir);
    restore("QT_PLUGIN_PATH", ownPluginPath);
    QCOMPARE(result, found);
}

void TestDisplayCheck::selectDisplay_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; "-" for unset
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("socket"); // WAYLAND_SOCKET; "-" for unset
    // QT_QPA_PLATFORM_PLUGIN_PATH: "*" a folder that holds a Wayland
    // platform, "-" unset (then none is found: see pluginProbe).
    QTest::addColumn<QString>("platformDir");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("handedToQt"); // QT_QPA_PLATFORM between the two calls

    QTest::newRow("unreachable entry dropped, own value back")
        << "wayland;offscreen"
        << ""
        << "-"
        << "-" << QStringList() << true << "offscreen";
    QTest::newRow("unset, X gone: nothing handed over") << "-"
                                                        << "garbage"
                                                        << "-"
                                                        << "-" << QStringList() << false << "-";
    QTest::newRow("-platform is Qt's")
        << "-"
        << "garbage"
        << "-"
        << "-" << QStringList{"-platform", "offscreen"} << true << "-";
    QTest::newRow("--platform is Qt's")
        << "-"
        << "garbage"
        << "-"
        << "-" << QStringList{"--platform", "offscreen"} << true << "-";
    QTest::newRow("-platform after other arguments")
        << "wayland"
        << "garbage"
        << "-"
        << "-" << QStringList{"-style", "Fusion", "-platform", "offscreen"} << true << "wayland";
    QTest::newRow("-platformtheme is no -platform")
        << "-"
        << "garbage"
        << "-"
        << "-" << QStringList{"-platformtheme", "gtk3"} << false << "-";
    QTest::newRow("connection handed over") << "-"
                                            << "-"
                                            << "7"
                                            << "*" << QStringList() << true << "wayland";
    QTest::newRow("connection handed over, no Wayland platform")
        << "-"
        << "-"
        << "7"
        << "-" << QStringList() << false << "-";
}

void TestDisplayCheck::selectDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, socket);
    QFETCH(QString, platformDir);
    QFETCH(QStringList, arguments);
    QFETCH(bool, selected);
    QFETCH(QString, handedToQt);

    QTemporaryDir plugins;
    QVERIFY(plugins.isValid());
    QFile plugin(plugins.filePath(QStringLiteral("libqwayland-generic.so")));
    QVERIFY(plugin.open(QIODevice::WriteOnly));
    plugin.close();

    const char* const names[] = {"QT_QPA_PLATFORM",
                                 "DISPLAY",
                                 "WAYLAND_DISPLAY",
                                 "WAYLAND_SOCKET",
                                 "QT_QPA_PLATFORM_PLUGIN_PATH",
                                 "QT_PLUGIN_PATH"};
    QList<QByteArray> own;
    for (const char* name : names)
        own << qgetenv(name);
    const auto put = [&plugins](const char* name, const QString& value) {
        if (value == u"-")
            qunsetenv(name);
        else
            qputenv(name, (value == u"*" ? plugins.path() : value).toLocal8Bit());
    };
    put("QT_QPA_PLATFORM", platform);
    put("DISPLAY", display);
    qunsetenv("WAYLAND_DISPLAY");
    put("WAYLAND_SOCKET", socket);
    put("QT_QPA_PLATFORM_PLUGIN_PATH", platformDir);
    qunsetenv("QT_PLUGIN_PATH");

    QList<QByteArray> storage{"Movira"};
    for (const QString& argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    const bool result = SelectDisplay(static_cast<int>(argv.size()), argv.data());
    const QString between = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        ? qEnvironmentVariable("QT_QPA_PLATFORM")
        : QStringLiteral("-");
    RestorePlatformVariable();
    const QString after = qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
        ? qEnvironmentVariable("QT_QPA_PLATFORM")
        : QStringLiteral("-");

    for (int i = 0; i < own.size(); ++i) {
        if (own[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], own[i]);
    }
    QCOMPARE(result, selected);
    QCOMPARE(between, handedToQt);
    // The program's children see the user's own value again.
    QCOMPARE(after, platform);
}

QTEST_APPLESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"
