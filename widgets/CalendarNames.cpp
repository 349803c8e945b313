// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CalendarNames.h"

#include "desktop/SystemRegionalSettings.h"

namespace movira {

namespace {

// The stand-alone name, with the case of the name used inside a date where
// the two differ in nothing else.
QString InPhrase(const QString& standalone, const QString& inDate)
{
    if (standalone.compare(inDate, Qt::CaseInsensitive) == 0)
        return inDate;
    return standalone;
}

} // namespace

QLocale UserLocale(const char* category)
{
    if (const std::optional<QLocale> system = SystemUserLocale())
        return *system;
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        QString name = qEnvironmentVariable(variable);
        if (name.isEmpty())
            continue;
        name = name.section(u'.', 0, 0).section(u'@', 0, 0); // es_MX.UTF-8@euro -> es_MX
        if (name == u"C" || name == u"POSIX")
            return QLocale::c();
        return QLocale(name);
    }
    return QLocale::system();
}

QLocale DateLocale()
{
    return UserLocale("LC_TIME");
}

bool HasOwnCalendarNames(const QLocale& locale)
{
    // CLDR's root calendar numbers its months; no language names March "M03".
    return locale.standaloneMonthName(3, QLocale::LongFormat) != QLatin1String("M03");
}

QLocale CalendarNamesLocale(const QLocale& locale)
{
    return HasOwnCalendarNames(locale) ? locale : QLocale(QLocale::Spanish, QLocale::Spain);
}

QString MonthName(const QLocale& locale, int month)
{
    if (!HasOwnCalendarNames(locale))
        return {};
    return InPhrase(locale.standaloneMonthName(month, QLocale::LongFormat),
                    locale.monthName(month, QLocale::LongFormat));
}

QString DayName(const QLocale& locale, int weekday, QLocale::FormatType format)
{
    if (!HasOwnCalendarNames(locale))
        return {};
    return InPhrase(locale.standaloneDayName(weekday, format), locale.dayName(weekday, format));
}

} // namespace movira
