// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program meets Windows itself, on Wine's windows platform: the
// version record read from copies of a program whose record is changed or
// removed, the application title of copies under other names, the system's
// message box as the default error box, the error message box's title bar,
// web addresses through the shell to a stand-in browser, the regional
// settings as Windows announces their change, the layout's faces and the
// desktop's style.

#include "app/LayoutFonts.h"
#include "app/RegionalSettingsReader.h"
#include "core/NumberText.h"
#include "core/RegionalSettings.h"
#include "desktop/Faces.h"
#include "desktop/SystemRegionalSettings.h"
#include "desktop/VersionRecord.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Fonts.h"
#include "widgets/LinkLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

using namespace movira;

namespace {

constexpr int kLimitMs = 20000;

// The language of the first version resource of a program file.
std::optional<WORD> VersionLanguage(const QString& path)
{
    const HMODULE module =
        LoadLibraryExW(reinterpret_cast<LPCWSTR>(path.utf16()), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return std::nullopt;
    std::optional<WORD> found;
    EnumResourceLanguagesW(
        module, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(VS_VERSION_INFO),
        [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) -> BOOL {
            *reinterpret_cast<std::optional<WORD>*>(param) = language;
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    FreeLibrary(module);
    return found;
}

// Replaces the version resource of the program file at path with record,
// with Windows' own resource editing.
bool RewriteVersionRecord(const QString& path, const std::vector<std::byte>& record)
{
    const std::optional<WORD> language = VersionLanguage(path);
    if (!language)
        return false;
    const HANDLE update = BeginUpdateResourceW(reinterpret_cast<LPCWSTR>(path.utf16()), FALSE);
    if (!update)
        return false;
    const BOOL changed =
        UpdateResourceW(update, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(VS_VERSION_INFO), *language,
                        const_cast<std::byte*>(record.data()), static_cast<DWORD>(record.size()));
    return EndUpdateResourceW(update, !changed) && changed;
}

struct Run {
    int exitCode = -1;
    QString output;
};

Run RunProgram(const QString& path)
{
    QProcess process;
    process.start(path, {});
    if (!process.waitForFinished(kLimitMs))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

QString WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return QString::fromWCharArray(text);
}

QString ClassName(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return QString::fromWCharArray(name);
}

// What a message box of this process shows, read off its controls.
struct SystemBox {
    HWND window = nullptr;
    QString caption;
    QString text;
    QString button;
    bool hasIcon = false;
    bool ownerEnabled = true;
};

BOOL CALLBACK ReadBoxControl(HWND control, LPARAM param)
{
    auto& box = *reinterpret_cast<SystemBox*>(param);
    if (ClassName(control).compare(QLatin1String("Static"), Qt::CaseInsensitive) == 0) {
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.hasIcon = box.hasIcon || SendMessageW(control, STM_GETICON, 0, 0) != 0;
        else if (!WindowText(control).isEmpty())
            box.text = WindowText(control);
    }
    return TRUE;
}

// A line of the stand-in browser's log: the show state and the address.
struct Opened {
    int show = -2;
    QString commandLine;
};

std::optional<Opened> LastOpened(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    const QString line = lines.back().trimmed().remove(QChar(0xFEFF));
    return Opened{line.section(u' ', 0, 0).toInt(), line.section(u' ', 1)};
}

QString LocaleValue(LCTYPE type)
{
    wchar_t buffer[128] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, static_cast<int>(std::size(buffer)));
    return QString::fromWCharArray(buffer);
}

bool SetLocaleValue(LCTYPE type, const QString& value)
{
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, type, reinterpret_cast<LPCWSTR>(value.utf16()));
}

// Where Windows keeps the user's own changes to the locale's settings, one
// value each; nothing where the user changed nothing.
constexpr wchar_t kInternational[] = L"Control Panel\\International";

std::optional<std::wstring> UserOverride(const wchar_t* name)
{
    wchar_t buffer[128] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, kInternational, name, RRF_RT_REG_SZ, nullptr, buffer, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

// Puts a value back as it was, or takes away one the user never had: the
// prefix is shared with the tests that run after this one.
void RestoreOverride(const wchar_t* name, const std::optional<std::wstring>& value)
{
    if (value)
        RegSetKeyValueW(HKEY_CURRENT_USER, kInternational, name, REG_SZ, value->c_str(),
                        static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternational, name);
}

// Tells every window that the regional settings have changed, as the
// Region panel of Windows does.
void AnnounceRegionalSettings()
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void versionOfCopies_data();
    void versionOfCopies();
    void titleOfCopies_data();
    void titleOfCopies();
    void defaultErrorBoxIsTheSystemsMessageBox();
    void errorMessageBoxHasItsTitleBar();
    void shellOpensAddresses_data();
    void shellOpensAddresses();
    void shellFailureOfTheLinkIsReported();
    void regionalSettingsFollowWindows();
    void layoutFacesScale();
    void statusBarInTheSystemsFace();
    void desktopStyle();
};

void WindowsTest::versionOfCopies_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as built") << ""
                              << "caption: Versión: 1.3.0.1\nevents: \n";
    QTest::newRow("changed") << "2.10.0.315"
                             << "caption: Versión: 2.10.0.315\nevents: \n";
    QTest::newRow("highest") << "65535.65535.65535.65535"
                             << "caption: Versión: 65535.65535.65535.65535\nevents: \n";
    QTest::newRow("zeros") << "1.0.0.0"
                           << "caption: Versión: 1.0.0.0\nevents: \n";
    QTest::newRow("removed") << "removed"
                             << "caption: Versión: \nevents: noInfoAvailable\n";
    QTest::newRow("root block unreadable") << "unreadable"
                                           << "caption: Versión: \nevents: errorOccurred\n";
}

void WindowsTest::versionOfCopies()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("probe.exe"));
    QVERIFY(QFile::copy(QStringLiteral(VERSION_PROBE), copy));
    if (change == u"removed") {
        // The program without any resource of its own.
        const HANDLE update = BeginUpdateResourceW(reinterpret_cast<LPCWSTR>(copy.utf16()), TRUE);
        QVERIFY(update);
        QVERIFY(EndUpdateResourceW(update, FALSE));
    } else if (change == u"unreadable") {
        // A record whose root block is no fixed file information: its
        // signature is gone.
        std::vector<std::byte> record = MakeVersionRecord("Movira", 1, 3, 0, 1);
        const std::size_t signature = record.size() - sizeof(VS_FIXEDFILEINFO);
        record[signature] = std::byte{0};
        QVERIFY(RewriteVersionRecord(copy, record));
    } else if (!change.isEmpty()) {
        const QStringList n = change.split(u'.');
        QVERIFY(RewriteVersionRecord(copy,
                                     MakeVersionRecord("Movira", n[0].toUShort(), n[1].toUShort(),
                                                       n[2].toUShort(), n[3].toUShort())));
    }
    const Run run = RunProgram(copy);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString(run.output).remove(u'\r'), expected);
}

void WindowsTest::titleOfCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("as shipped") << "Movira.exe"
                                << "Movira";
    QTest::newRow("capitals") << "MOVIRA.EXE"
                              << "Movira";
    QTest::newRow("cut at the first dot") << "MY.PROG.EXE"
                                          << "My";
}

void WindowsTest::titleOfCopies()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(name);
    QVERIFY(QFile::copy(QStringLiteral(TITLE_PROBE), copy));
    const Run run = RunProgram(copy);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output.trimmed(), title);
}

void WindowsTest::defaultErrorBoxIsTheSystemsMessageBox()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const HWND main = reinterpret_cast<HWND>(window.winId());

    // Read while the box is up: the box runs its own modal loop, in which
    // Qt's timers go on.
    SystemBox box;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    const QString caption = ApplicationTitle();
    const auto look = [&] {
        const HWND found = FindWindowW(L"#32770", reinterpret_cast<LPCWSTR>(caption.utf16()));
        if (!found) {
            if (waited.elapsed() > kLimitMs)
                poll.stop();
            return;
        }
        poll.stop();
        box.window = found;
        box.caption = WindowText(found);
        wchar_t button[64] = {};
        GetDlgItemTextW(found, IDOK, button, static_cast<int>(std::size(button)));
        box.button = QString::fromWCharArray(button);
        box.ownerEnabled = IsWindowEnabled(main);
        EnumChildWindows(found, ReadBoxControl, reinterpret_cast<LPARAM>(&box));
        PostMessageW(found, WM_COMMAND, IDOK, 0);
    };
    connect(&poll, &QTimer::timeout, this, look);
    poll.start(20);
    ShowDefaultErrorBox(QStringLiteral("La Altura no puede ser cero"));

    QVERIFY2(box.window, "no message box of the system's appeared");
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.text, QStringLiteral("La Altura no puede ser cero."));
    QCOMPARE(box.button, QStringLiteral("Aceptar"));
    QVERIFY(box.hasIcon);
    // Modal to the program: its window took no input meanwhile, and does
    // again once the box is closed.
    QVERIFY(!box.ownerEnabled);
    QVERIFY(IsWindowEnabled(main));
}

void WindowsTest::errorMessageBoxHasItsTitleBar()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::unique_ptr<QMessageBox> box =
        MakeErrorMessageBox(&window, QStringLiteral("La Altura no puede ser cero"));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const HWND handle = reinterpret_cast<HWND>(box->winId());
    QCOMPARE(GetWindowLongW(handle, GWL_STYLE) & WS_CAPTION, LONG{WS_CAPTION});
    QCOMPARE(WindowText(handle), QStringLiteral("Error"));
    QCOMPARE(box->buttons().size(), qsizetype{1});
    QCOMPARE(box->buttons().front()->text(), QStringLiteral("Aceptar"));
}

void WindowsTest::shellOpensAddresses_data()
{
    QTest::addColumn<bool>("banner");
    QTest::addColumn<int>("show");
    // The banner: no owner, SW_SHOWNORMAL; the link: the window, SW_SHOW.
    QTest::newRow("banner") << true << SW_SHOWNORMAL;
    QTest::newRow("link label") << false << SW_SHOW;
}

void WindowsTest::shellOpensAddresses()
{
    QFETCH(bool, banner);
    QFETCH(int, show);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString log = QDir::toNativeSeparators(folder.filePath(QStringLiteral("opened.txt")));
    qputenv("MOVIRA_URL_PROBE_LOG", log.toUtf8());
    // The stand-in browser opens "movira-probe:" addresses. (Wine's shell
    // reads the kinds of address from HKEY_CLASSES_ROOT alone, not from the
    // user's own classes that Windows merges into it.)
    const QString command =
        u'"' + QDir::toNativeSeparators(QStringLiteral(URL_PROBE)) + QStringLiteral("\" \"%1\"");
    QSettings classes(QStringLiteral("HKEY_CLASSES_ROOT\\movira-probe"), QSettings::NativeFormat);
    classes.setValue(QStringLiteral("Default"), QStringLiteral("URL:Movira probe"));
    classes.setValue(QStringLiteral("URL Protocol"), QString());
    classes.setValue(QStringLiteral("shell/open/command/Default"), command);
    classes.sync();

    const QString address =
        QStringLiteral("movira-probe://tienda.example/redirect?tool=4711&go=a%2Fb%20c");
    std::vector<BoxRecord> boxes;
    SetBoxObserver([&boxes](const BoxRecord& box) { boxes.push_back(box); });
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (banner) {
        BrowseUrlAction action(&window);
        action.SetURL(address);
        action.Execute();
    } else {
        TLinkLabel label(QStringLiteral("tienda.example"), &window);
        label.SetURL(address);
        label.show();
        QTest::mouseClick(&label, Qt::LeftButton);
    }
    std::optional<Opened> opened;
    QVERIFY(QTest::qWaitFor([&] { return (opened = LastOpened(log)).has_value(); }, kLimitMs));
    SetBoxObserver({});
    classes.remove(QString());
    QCOMPARE(opened->show, show);
    QVERIFY2(opened->commandLine.endsWith(u'"' + address + u'"'), qPrintable(opened->commandLine));
    QVERIFY(boxes.empty());
}

void WindowsTest::shellFailureOfTheLinkIsReported()
{
    // No program opens "movira-none:" addresses: the shell answers 32 or
    // less, which the link reports and the banner does not.
    const QString address = QStringLiteral("movira-none://tienda.example/");
    std::vector<BoxRecord> boxes;
    SetBoxObserver([&boxes](const BoxRecord& box) { boxes.push_back(box); });
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BrowseUrlAction action(&window);
    action.SetURL(address);
    action.Execute();
    QVERIFY(boxes.empty());
    TLinkLabel label(QStringLiteral("tienda.example"), &window);
    label.SetURL(address);
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    SetBoxObserver({});
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].kind, BoxKind::DefaultError);
    QCOMPARE(boxes[0].text, QStringLiteral("Can't access URL \"movira-none://tienda.example/\""));
}

void WindowsTest::regionalSettingsFollowWindows()
{
    // The window of the program listens; its settings are read at start.
    QWidget window;
    int announcements = 0;
    WatchRegionalSettings(&window, [&] {
        ++announcements;
        ReadRegionalSettings();
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ReadRegionalSettings();
    // Mexico's: a decimal point, the day first.
    QCOMPARE(CurrentRegionalSettings().decimalSeparator, '.');
    QCOMPARE(DateOrderOf(CurrentRegionalSettings().shortDateFormat), DateOrder::DayMonthYear);
    QCOMPARE(StrToFloat("70.5"), 70.5L);

    const QString decimal = LocaleValue(LOCALE_SDECIMAL);
    const QString shortDate = LocaleValue(LOCALE_SSHORTDATE);
    const std::optional<std::wstring> decimalOverride = UserOverride(L"sDecimal");
    const std::optional<std::wstring> shortDateOverride = UserOverride(L"sShortDate");
    // The user changes the decimal symbol and the short date in the Region
    // panel; Windows announces it to every window.
    QVERIFY(SetLocaleValue(LOCALE_SDECIMAL, QStringLiteral(",")));
    QVERIFY(SetLocaleValue(LOCALE_SSHORTDATE, QStringLiteral("yyyy-MM-dd")));
    AnnounceRegionalSettings();
    const bool heard = QTest::qWaitFor([&] { return announcements > 0; }, kLimitMs);
    const RegionalSettings after = CurrentRegionalSettings();
    // What the user had comes back whatever happened: the values, and the
    // registry as it was for the tests that run after this one.
    SetLocaleValue(LOCALE_SDECIMAL, decimal);
    SetLocaleValue(LOCALE_SSHORTDATE, shortDate);
    RestoreOverride(L"sDecimal", decimalOverride);
    RestoreOverride(L"sShortDate", shortDateOverride);
    AnnounceRegionalSettings();
    QVERIFY(heard);
    QCOMPARE(after.decimalSeparator, ',');
    QCOMPARE(after.shortDateFormat, std::string("yyyy-MM-dd"));
    QCOMPARE(after.dateSeparator, '-');
    // The next computation reads with them.
    SetRegionalSettings(after);
    QCOMPARE(StrToFloat("70,5"), 70.5L);
    // Back to what Windows has now.
    QVERIFY(QTest::qWaitFor([&] { return announcements > 1; }, kLimitMs));
    QCOMPARE(CurrentRegionalSettings().decimalSeparator, '.');
}

void WindowsTest::layoutFacesScale()
{
    QCOMPARE(SystemFace(QStringLiteral("MS Sans Serif")), QStringLiteral("Microsoft Sans Serif"));
    QCOMPARE(SystemFace(QStringLiteral("Arial")), QStringLiteral("Arial"));
    // Each face the layout names resolves to one that draws every size
    // crisply, at 125, 150 and 200 % too (no bitmap face), with the
    // stand-ins the window registers where Windows lacks a face (Wine).
    RegisterFontSubstitutes();
    for (const char* family : {"MS Sans Serif", "Arial", "Verdana"}) {
        for (int pixels : {11, 12, 13, 16, 22, 26}) {
            const QFontInfo info(PixelFont(QString::fromLatin1(family), pixels));
            QVERIFY2(
                QFontDatabase::isSmoothlyScalable(info.family()),
                qPrintable(
                    QStringLiteral("%1 %2 px: %3").arg(family).arg(pixels).arg(info.family())));
            QCOMPARE(info.pixelSize(), pixels);
        }
    }
}

void WindowsTest::statusBarInTheSystemsFace()
{
    // The status bar takes the system's status-bar font; the face must be
    // one Qt draws, not a stand-in of Qt's own choosing.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const QString face = QString::fromWCharArray(metrics.lfStatusFont.lfFaceName);
    const QFont font = QApplication::font("QStatusBar");
    QCOMPARE(font.family(), face);
    QCOMPARE(QFontInfo(font).family(), face);
}

void WindowsTest::desktopStyle()
{
    // The desktop's own style, not Qt's classic one nor Fusion.
    const QString style = QApplication::style()->name();
    QVERIFY2(style == u"windowsvista" || style == u"windows11", qPrintable(style));
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
