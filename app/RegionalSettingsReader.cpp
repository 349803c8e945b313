// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RegionalSettingsReader.h"

#include "widgets/CalendarNames.h"

namespace movira {

namespace {

// One ASCII character, or the fallback.
char AsciiChar(const QString& text, char fallback)
{
    if (text.size() == 1 && text.at(0).unicode() > 0x20 && text.at(0).unicode() < 0x7F)
        return static_cast<char>(text.at(0).unicode());
    return fallback;
}

// The first character of a date format that is neither a letter nor a quote.
char SeparatorOf(const QString& format)
{
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'')
            return AsciiChar(QString(c), '/');
    }
    return '/';
}

} // namespace

RegionalSettings RegionalSettingsFrom(const QLocale& locale, const QLocale& numberLocale)
{
    RegionalSettings settings = RegionalSettings::Fallback();
    for (int month = 1; month <= 12; ++month) {
        const QString name = MonthName(locale, month);
        if (!name.isEmpty())
            settings.longMonthNames[month - 1] = name.toStdString();
    }
    // Qt numbers the weekdays 1 (Monday) ... 7 (Sunday); ours start on Sunday.
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day;
        const QString shortName = DayName(locale, qtDay, QLocale::ShortFormat);
        if (!shortName.isEmpty())
            settings.shortDayNames[day] = shortName.toStdString();
        const QString longName = DayName(locale, qtDay, QLocale::LongFormat);
        if (!longName.isEmpty())
            settings.longDayNames[day] = longName.toStdString();
    }
    settings.decimalSeparator = AsciiChar(numberLocale.decimalPoint(), '.');
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // The locale data often abbreviates the year of its short format, where
    // desktops show four digits. A two-digit year field cannot hold every date
    // the drop-down calendar offers: a picked 1950 would read back as 2050
    // when the field is left and recomputed. The date fields keep four.
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    if (!dateFormat.isEmpty()) {
        settings.shortDateFormat = dateFormat.toStdString();
        settings.dateSeparator = SeparatorOf(dateFormat);
    }
    return settings;
}

void ReadRegionalSettings()
{
    SetRegionalSettings(RegionalSettingsFrom(DateLocale(), UserLocale("LC_NUMERIC")));
}

} // namespace movira
