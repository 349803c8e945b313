// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SystemRegionalSettings.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <windows.h>

#include <cwchar>
#include <memory>
#include <utility>

namespace movira {

namespace {

// One value of the user's settings, with the changes the user made to the
// locale's own (no LOCALE_NOUSEROVERRIDE).
QString LocaleText(LCTYPE type)
{
    wchar_t buffer[128];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, std::size(buffer));
    if (length <= 1)
        return {};
    return QString::fromWCharArray(buffer, length - 1);
}

// Windows' date pictures name the fields as Qt does, but for the year: "y"
// and "yy" are its last digits, three or more "y" the whole year; "g" and
// "gg" are the era, which the Gregorian calendar writes nowhere.
QString ToQtDateFormat(const QString& picture)
{
    QString format;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture.at(i);
        if (c == u'\'') {
            const qsizetype end = picture.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? picture.size() : end + 1;
            format += picture.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < picture.size() && picture.at(i + run) == c)
            ++run;
        if (c == u'y')
            format += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c != u'g')
            format += picture.mid(i, run);
        i += run;
    }
    return format.trimmed();
}

// Windows announces new regional settings to every top-level window with
// WM_SETTINGCHANGE and the section name "intl". Qt's windows are many (the
// main window, its boxes, Qt's own hidden ones), so one announcement
// reaches the filter several times in a row: the call is queued once.
class RegionalSettingsWatcher : public QAbstractNativeEventFilter {
public:
    RegionalSettingsWatcher(QObject* owner, std::function<void()> changed)
        : m_owner(owner),
          m_changed(std::move(changed))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG" && type != "windows_dispatcher_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_SETTINGCHANGE || !msg->lParam
            || std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") != 0)
            return false;
        if (!m_owner || m_pending)
            return false;
        m_pending = true;
        QMetaObject::invokeMethod(
            m_owner,
            [this] {
                m_pending = false;
                m_changed();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QObject> m_owner;
    std::function<void()> m_changed;
    bool m_pending = false;
};

} // namespace

std::optional<SystemRegionalTexts> SystemRegionalSettings()
{
    SystemRegionalTexts texts;
    for (int month = 0; month < 12; ++month)
        texts.longMonthNames[month] = LocaleText(LOCALE_SMONTHNAME1 + month);
    // Windows numbers the weekdays from Monday (LOCALE_SDAYNAME1); ours start
    // on Sunday, its seventh.
    for (int day = 0; day < 7; ++day) {
        const int windowsDay = day == 0 ? 6 : day - 1;
        texts.shortDayNames[day] = LocaleText(LOCALE_SABBREVDAYNAME1 + windowsDay);
        texts.longDayNames[day] = LocaleText(LOCALE_SDAYNAME1 + windowsDay);
    }
    texts.decimalSeparator = LocaleText(LOCALE_SDECIMAL);
    texts.shortDateFormat = ToQtDateFormat(LocaleText(LOCALE_SSHORTDATE));
    return texts;
}

std::optional<QLocale> SystemUserLocale()
{
    // The region the user's formats follow now, by its name: QLocale::system()
    // keeps the one the program started with.
    const QString name = LocaleText(LOCALE_SNAME);
    return name.isEmpty() ? QLocale::system() : QLocale(name);
}

void WatchRegionalSettings(QObject* owner, std::function<void()> changed)
{
    auto* watcher = new RegionalSettingsWatcher(owner, std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(watcher);
    QObject::connect(owner, &QObject::destroyed, QCoreApplication::instance(), [watcher] {
        QCoreApplication::instance()->removeNativeEventFilter(watcher);
        delete watcher;
    });
}

} // namespace movira
