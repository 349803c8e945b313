// SPDX-License-Identifier: GPL-3.0-or-later
// Core benchmarks (Google Benchmark): the three computations, the date
// field's value rules and the number text both ways, each next to a baseline
// that does the bare job with the standard library (std::chrono, sscanf,
// snprintf, strtold). After the usual table the program prints each
// operation's time over its baseline's.
//
// usage: movira_core_bench [Google Benchmark options, e.g. --benchmark_repetitions=5]

#include "core/BodyMass.h"
#include "core/DateFieldText.h"
#include "core/DateTime.h"
#include "core/DueDate.h"
#include "core/Fertility.h"
#include "core/NumberText.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace movira;
namespace chrono = std::chrono;

constexpr const char* kBaselineSuffix = ":baseline";

// 64 first days of a last period spread over 25 years, months and days.
const std::vector<CivilDate>& CivilDates()
{
    static const std::vector<CivilDate> dates = [] {
        std::vector<CivilDate> result;
        for (int i = 0; i < 64; ++i)
            result.push_back({2000 + i % 25, 1 + (i * 5) % 12, 1 + (i * 7) % 28});
        return result;
    }();
    return dates;
}

std::vector<TDateTime> SerialDates()
{
    std::vector<TDateTime> result;
    for (const CivilDate& date : CivilDates())
        result.push_back(EncodeDate(date));
    return result;
}

std::vector<chrono::sys_days> ChronoDates()
{
    std::vector<chrono::sys_days> result;
    for (const CivilDate& date : CivilDates())
        result.push_back(chrono::year(date.year) / date.month / date.day);
    return result;
}

// ---- the three computations ------------------------------------------------

void ComputeDueDateBench(benchmark::State& state)
{
    const std::vector<TDateTime> dates = SerialDates();
    const TDateTime today = EncodeDate(2025, 12, 15);
    std::size_t i = 0;
    for (auto _ : state) {
        DueDateResult result = ComputeDueDate(dates[i++ % dates.size()], today);
        benchmark::DoNotOptimize(result);
    }
}

// The same dates with std::chrono: the due date, its thirteen days as civil
// dates in a vector, and the whole weeks since the last period.
void DueDateBaseline(benchmark::State& state)
{
    const std::vector<chrono::sys_days> dates = ChronoDates();
    const chrono::sys_days today = chrono::year(2025) / 12 / 15;
    std::size_t i = 0;
    for (auto _ : state) {
        const chrono::sys_days last = dates[i++ % dates.size()];
        const chrono::sys_days due = last + chrono::days(280);
        std::vector<chrono::year_month_day> window;
        for (int d = -6; d <= 6; ++d)
            window.emplace_back(due + chrono::days(d));
        const auto weeks = std::abs((today - last).count()) / 7;
        benchmark::DoNotOptimize(window);
        benchmark::DoNotOptimize(weeks);
    }
}

void ComputeFertileDaysBench(benchmark::State& state)
{
    const std::vector<TDateTime> dates = SerialDates();
    std::size_t i = 0;
    for (auto _ : state) {
        const int shortest = kShortestCycle + int(i % 7);
        const int longest = shortest + int(i % 8);
        FertilityResult result = ComputeFertileDays(dates[i++ % dates.size()], shortest, longest);
        benchmark::DoNotOptimize(result);
    }
}

void FertileDaysBaseline(benchmark::State& state)
{
    const std::vector<chrono::sys_days> dates = ChronoDates();
    std::size_t i = 0;
    for (auto _ : state) {
        const int shortest = kShortestCycle + int(i % 7);
        const int longest = shortest + int(i % 8);
        const chrono::sys_days last = dates[i++ % dates.size()];
        const int s = shortest - 18 - 1;
        const int e = longest - 11 - 1;
        std::vector<chrono::year_month_day> run;
        for (int d = s; d <= e; ++d)
            run.emplace_back(last + chrono::days(d));
        const chrono::year_month_day ovulation(last + chrono::days(s + (e - s) / 2 + 1));
        benchmark::DoNotOptimize(run);
        benchmark::DoNotOptimize(ovulation);
    }
}

constexpr std::array<std::array<double, 2>, 6> kBodies{{
    {72.5, 170},
    {45, 180},
    {120, 165},
    {60, 155},
    {88.8, 190.5},
    {50, 150},
}};

void BodyMassBench(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& body = kBodies[i++ % kBodies.size()];
        const double index = BodyMassIndex(body[0], body[1]);
        BodyMassClass bodyClass = ClassifyBodyMass(index);
        benchmark::DoNotOptimize(index);
        benchmark::DoNotOptimize(bodyClass);
    }
}

void BodyMassBaseline(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& body = kBodies[i++ % kBodies.size()];
        const double metres = body[1] / 100;
        const double index = std::round(body[0] / (metres * metres) * 10) / 10;
        int bodyClass = index < 19 ? 0 : index > 28 ? 2 : 1;
        benchmark::DoNotOptimize(index);
        benchmark::DoNotOptimize(bodyClass);
    }
}

// ---- the date field's value rules ---------------------------------------------

const DateFieldLayout kLayout{DateOrder::DayMonthYear, '/', true};

struct FieldCase {
    const char* name;
    const char* text;
};

constexpr std::array<FieldCase, 6> kFieldTexts{{
    {"full", "05/03/2025"},
    {"blanks inside", " 5/ 3/2025"},
    {"two-digit year", "05/03/25  "},
    {"blank", "  /  /    "},
    {"impossible day", "31/02/2025"},
    {"stripped", "5/3/2025"},
}};

void DateFromFieldTextBench(benchmark::State& state)
{
    const FieldCase& field = kFieldTexts[state.range(0)];
    state.SetLabel(field.name);
    for (auto _ : state) {
        TDateTime date = DateFromFieldText(field.text, kLayout, 2025);
        benchmark::DoNotOptimize(date);
    }
}

// sscanf of three numbers and a validity check with std::chrono.
void DateFromFieldTextBaseline(benchmark::State& state)
{
    const FieldCase& field = kFieldTexts[state.range(0)];
    state.SetLabel(field.name);
    for (auto _ : state) {
        int day = 0;
        int month = 0;
        int year = 0;
        long serial = 0;
        if (std::sscanf(field.text, "%d/%d/%d", &day, &month, &year) == 3) {
            const chrono::year_month_day date{chrono::year{year}, chrono::month{unsigned(month)},
                                              chrono::day{unsigned(day)}};
            if (date.ok())
                serial = chrono::sys_days(date).time_since_epoch().count();
        }
        benchmark::DoNotOptimize(serial);
    }
}

void FieldTextFromDateBench(benchmark::State& state)
{
    const std::vector<TDateTime> dates = SerialDates();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = FieldTextFromDate(dates[i++ % dates.size()], kLayout);
        benchmark::DoNotOptimize(text);
    }
}

void FieldTextFromDateBaseline(benchmark::State& state)
{
    const std::vector<chrono::sys_days> dates = ChronoDates();
    std::size_t i = 0;
    for (auto _ : state) {
        const chrono::year_month_day date(dates[i++ % dates.size()]);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", unsigned(date.day()),
                      unsigned(date.month()), int(date.year()));
        std::string text(buffer);
        benchmark::DoNotOptimize(text);
    }
}

// ---- number text ----------------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* text;  // with the decimal comma
    const char* cText; // the same number for strtold
};

constexpr std::array<NumberCase, 6> kNumberTexts{{
    {"integer", "72", "72"},
    {"decimal", "72,5", "72.5"},
    {"exponent", "1,75E2", "1.75E2"},
    {"blanks and sign", "  -0,001  ", "  -0.001  "},
    {"15 digits", "123456789012345", "123456789012345"},
    {"not a number", "72,5kg", "72.5kg"},
}};

void StrToFloatBench(benchmark::State& state)
{
    const NumberCase& number = kNumberTexts[state.range(0)];
    state.SetLabel(number.name);
    for (auto _ : state) {
        long double value = 0;
        bool ok = TryStrToFloat(number.text, ',', value);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(value);
    }
}

void StrToFloatBaseline(benchmark::State& state)
{
    const NumberCase& number = kNumberTexts[state.range(0)];
    state.SetLabel(number.name);
    for (auto _ : state) {
        char* end = nullptr;
        long double value = std::strtold(number.cText, &end);
        while (*end == ' ')
            ++end;
        bool ok = *end == '\0';
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(value);
    }
}

struct ValueCase {
    const char* name;
    double value;
};

constexpr std::array<ValueCase, 6> kValues{{
    {"zero", 0.0},
    {"index", 24.2},
    {"one third", 1.0 / 3},
    {"15 digits", 123456789012345.0},
    {"scientific large", 1e16},
    {"scientific small", 1.5e-5},
}};

void FloatToStrBench(benchmark::State& state)
{
    const ValueCase& value = kValues[state.range(0)];
    state.SetLabel(value.name);
    for (auto _ : state) {
        std::string text = FloatToStr(value.value, ',');
        benchmark::DoNotOptimize(text);
    }
}

void FloatToStrBaseline(benchmark::State& state)
{
    const ValueCase& value = kValues[state.range(0)];
    state.SetLabel(value.name);
    for (auto _ : state) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15G", value.value);
        std::string text(buffer);
        benchmark::DoNotOptimize(text);
    }
}

void Register(const char* name, void (*operation)(benchmark::State&),
              void (*baseline)(benchmark::State&), int cases = 0)
{
    const std::string baselineName = std::string(name) + kBaselineSuffix;
    auto* mine = benchmark::RegisterBenchmark(name, operation);
    auto* theirs = benchmark::RegisterBenchmark(baselineName.c_str(), baseline);
    if (cases > 0) {
        mine->DenseRange(0, cases - 1);
        theirs->DenseRange(0, cases - 1);
    }
}

// The console table, then each operation over its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            std::string function = run.run_name.function_name;
            const bool isBaseline = function.size() > std::string(kBaselineSuffix).size()
                && function.ends_with(kBaselineSuffix);
            if (isBaseline)
                function.resize(function.size() - std::string(kBaselineSuffix).size());
            const std::string key =
                function + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            Entry& entry = m_entries[key];
            if (entry.order == 0)
                entry.order = ++m_order;
            Figure& figure = isBaseline ? entry.baseline : entry.mine;
            // Processor time: on a shared machine the wall clock also counts
            // the moments other programs had the processor.
            const double ns = run.GetAdjustedCPUTime()
                * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond)
                / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median) {
                figure = {ns, 1, true};
            } else if (!figure.fromMedian) {
                figure.ns = (figure.ns * figure.count + ns) / (figure.count + 1);
                ++figure.count;
            }
            if (!run.report_label.empty())
                entry.label = run.report_label;
        }
    }

    void PrintRatios() const
    {
        std::vector<std::pair<int, std::string>> ordered;
        for (const auto& [key, entry] : m_entries)
            ordered.emplace_back(entry.order, key);
        std::sort(ordered.begin(), ordered.end());
        std::printf("\nprocessor time per call\n%-24s %-18s %12s %12s %8s\n", "operation", "case",
                    "movira ns", "baseline ns", "ratio");
        for (const auto& [order, key] : ordered) {
            const Entry& entry = m_entries.at(key);
            if (entry.mine.count == 0 || entry.baseline.count == 0)
                continue;
            std::printf("%-24s %-18s %12.1f %12.1f %8.2f\n", key.c_str(), entry.label.c_str(),
                        entry.mine.ns, entry.baseline.ns, entry.mine.ns / entry.baseline.ns);
        }
        std::printf(
            "baselines: std::chrono date arithmetic (due date, fertile run), plain double "
            "arithmetic with std::round (index),\nsscanf + std::chrono (field text to date), "
            "snprintf (date to field text, %%.15G), strtold (text to number)\n");
    }

private:
    struct Figure {
        double ns = 0;
        int count = 0;
        bool fromMedian = false;
    };
    struct Entry {
        int order = 0;
        std::string label;
        Figure mine;
        Figure baseline;
    };
    std::map<std::string, Entry> m_entries;
    int m_order = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Register("ComputeDueDate", ComputeDueDateBench, DueDateBaseline);
    Register("ComputeFertileDays", ComputeFertileDaysBench, FertileDaysBaseline);
    Register("BodyMassIndex+Classify", BodyMassBench, BodyMassBaseline);
    Register("DateFromFieldText", DateFromFieldTextBench, DateFromFieldTextBaseline,
             int(kFieldTexts.size()));
    Register("FieldTextFromDate", FieldTextFromDateBench, FieldTextFromDateBaseline);
    Register("TryStrToFloat", StrToFloatBench, StrToFloatBaseline, int(kNumberTexts.size()));
    Register("FloatToStr", FloatToStrBench, FloatToStrBaseline, int(kValues.size()));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
