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

RegionalSettings RegionalSettingsFrom(const SystemRegionalTexts& texts)
{
    RegionalSettings settings = RegionalSettings::Fallback();
    for (std::size_t month = 0; month < 12; ++month) {
        if (!texts.longMonthNames[month].isEmpty())
            settings.longMonthNames[month] = texts.longMonthNames[month].toStdString();
    }
    for (std::size_t day = 0; day < 7; ++day) {
        if (!texts.shortDayNames[day].isEmpty())
            settings.shortDayNames[day] = texts.shortDayNames[day].toStdString();
        if (!texts.longDayNames[day].isEmpty())
            settings.longDayNames[day] = texts.longDayNames[day].toStdString();
    }
    settings.decimalSeparator = AsciiChar(texts.decimalSeparator, '.');
    QString dateFormat = texts.shortDateFormat;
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

RegionalSettings RegionalSettingsFrom(const QLocale& locale, const QLocale& numberLocale)
{
    SystemRegionalTexts texts;
    for (int month = 1; month <= 12; ++month)
        texts.longMonthNames[month - 1] = MonthName(locale, month);
    // Qt numbers the weekdays 1 (Monday) ... 7 (Sunday); ours start on Sunday.
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day;
        texts.shortDayNames[day] = DayName(locale, qtDay, QLocale::ShortFormat);
        texts.longDayNames[day] = DayName(locale, qtDay, QLocale::LongFormat);
    }
    texts.decimalSeparator = numberLocale.decimalPoint();
    texts.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    return RegionalSettingsFrom(texts);
}

void ReadRegionalSettings()
{
    // Where the system keeps the user's settings itself (Windows), those.
    if (const std::optional<SystemRegionalTexts> system = SystemRegionalSettings())
        SetRegionalSettings(RegionalSettingsFrom(*system));
    else
        SetRegionalSettings(RegionalSettingsFrom(DateLocale(), UserLocale("LC_NUMERIC")));
}

} // namespace movira
