// SPDX-License-Identifier: GPL-3.0-or-later
// Response benchmark: the real main window (offscreen, fixed clock) driven
// through each page's computation many times. One sample is the time from
// delivering the input event (Enter in the last-period field, the release of
// a click on "Calcular") until every control that shows the result has run its
// paintEvent; paints are counted with an event filter while the event loop
// runs, so nothing is painted on the benchmark's behalf.
//
// The baseline, measured in the same run on the same page, is the floor of
// any response there: the same controls asked to repaint (update()) with no
// input and no computation.
//
// usage: movira_response_bench [--samples N] [--warmup N]

#include "app/RegionalSettingsReader.h"
#include "app/WindowAccessibility.h"
#include "app/rtMain.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/RegionalSettings.h"
#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/Page.h"
#include "widgets/PageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace movira;

// A control of the window by its layout name.
template <class T> T* Find(const QObject& window, const char* name)
{
    T* const control = window.findChild<T*>(QLatin1String(name));
    if (!control)
        qFatal("The window has no %s named %s", T::staticMetaObject.className(), name);
    return control;
}

class PaintCounter : public QObject {
public:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        m_counts[widget] = 0;
    }
    int Count(QObject* widget) const { return m_counts.at(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto found = m_counts.find(watched);
            if (found != m_counts.end())
                ++found->second;
        }
        return false;
    }

private:
    std::map<QObject*, int> m_counts;
};

// Processor time of this thread: unlike the wall-clock time it leaves out
// the moments the machine gave to other programs.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto low = std::size_t(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

Figures Summarise(const std::vector<double>& samples)
{
    return {Quantile(samples, 0.5), Quantile(samples, 0.99),
            *std::max_element(samples.begin(), samples.end())};
}

// Runs the event loop until every watched control has painted once more than
// `before` says; answers false after a second without it.
bool WaitForPaints(const PaintCounter& counter, const std::vector<QWidget*>& targets,
                   const std::vector<int>& before)
{
    QElapsedTimer guard;
    guard.start();
    for (;;) {
        bool all = true;
        for (std::size_t i = 0; i < targets.size(); ++i)
            all = all && counter.Count(targets[i]) > before[i];
        if (all)
            return true;
        if (guard.elapsed() > 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

std::vector<int> CountsOf(const PaintCounter& counter, const std::vector<QWidget*>& targets)
{
    std::vector<int> counts;
    for (QWidget* target : targets)
        counts.push_back(counter.Count(target));
    return counts;
}

// Lets everything the preparation of a sample started (field repaints,
// hover effects) finish before the clock starts.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Page {
    const char* name;
    const char* input;
    QWidget* page;
    std::vector<QWidget*> results;
    std::function<void(int)> prepare; // sets the inputs of sample i
    std::function<void()> fire;       // the timed input event
    std::function<void()> finish;     // what the user does after (untimed)
    std::function<QString()> shown;   // a text that changes with every result
};

struct Series {
    std::vector<double> response;
    std::vector<double> responseCpu;
    std::vector<double> floor;
    std::vector<double> floorCpu;
};

bool Measure(PaintCounter& counter, const Page& page, int warmup, int samples, Series& series)
{
    QElapsedTimer clock;
    QString last;
    for (int i = 0; i < warmup + samples; ++i) {
        page.prepare(i);
        Settle();
        const QString before = page.shown();
        std::vector<int> counts = CountsOf(counter, page.results);
        double cpu = ThreadCpuMs();
        clock.start();
        page.fire();
        if (!WaitForPaints(counter, page.results, counts)) {
            std::fprintf(stderr, "%s: the results were never repainted (sample %d)\n", page.name,
                         i);
            return false;
        }
        const qint64 responseNs = clock.nsecsElapsed();
        const double responseCpu = ThreadCpuMs() - cpu;
        page.finish();
        if (page.shown() == before || page.shown() == last) {
            std::fprintf(stderr, "%s: sample %d showed no new result (\"%s\")\n", page.name, i,
                         qPrintable(page.shown()));
            return false;
        }
        last = page.shown();

        Settle();
        counts = CountsOf(counter, page.results);
        cpu = ThreadCpuMs();
        clock.start();
        for (QWidget* result : page.results)
            result->update();
        if (!WaitForPaints(counter, page.results, counts))
            return false;
        const qint64 floorNs = clock.nsecsElapsed();
        const double floorCpu = ThreadCpuMs() - cpu;
        if (i >= warmup) {
            series.response.push_back(double(responseNs) / 1e6);
            series.responseCpu.push_back(responseCpu);
            series.floor.push_back(double(floorNs) / 1e6);
            series.floorCpu.push_back(floorCpu);
        }
    }
    return true;
}

int ArgValue(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const int samples = std::max(1, ArgValue(argc, argv, "--samples", 2000));
    const int warmup = std::max(0, ArgValue(argc, argv, "--warmup", 100));

    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    FixedClock clock(EncodeDate(2025, 12, 15));
    ReadRegionalSettings();
    InstallAccessibility();
    int boxes = 0;
    SetBoxObserver([&boxes](const BoxRecord&) { ++boxes; });

    TMoviraForm form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }

    auto* const pageControl = Find<TPageControl>(form, "PageControl1");
    // Each page other than the first is built when it first comes into view:
    // that first view is timed (page change until painted), and every page
    // has been on view once before its responses are measured.
    std::printf("First view of a page (built, shown and painted), ms:");
    for (int index = pageControl->count() - 1; index >= 0; --index) {
        QElapsedTimer timer;
        timer.start();
        pageControl->setCurrentIndex(index);
        form.repaint();
        std::printf("  %s %.2f", qPrintable(pageControl->tabText(index)),
                    double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  (FPP: built with the window, shown again)\n");

    // The controls, looked up once by their layout names.
    auto* const AlturaEdit = Find<QLineEdit>(form, "AlturaEdit");
    auto* const CalcIMCBtn = Find<QPushButton>(form, "CalcIMCBtn");
    auto* const CalcularBtn = Find<QPushButton>(form, "CalcularBtn");
    auto* const CalendarF1 = Find<TCalendarLighted>(form, "CalendarF1");
    auto* const CalendarF2 = Find<TCalendarLighted>(form, "CalendarF2");
    auto* const CalendarL1 = Find<TCalendarLighted>(form, "CalendarL1");
    auto* const CalendarL2 = Find<TCalendarLighted>(form, "CalendarL2");
    auto* const EALbl = Find<QLabel>(form, "EALbl");
    auto* const FPPLbl = Find<QLabel>(form, "FPPLbl");
    auto* const FPPpg = Find<TPage>(form, "FPPpg");
    auto* const FUM1Edit = Find<TDateEdit>(form, "FUM1Edit");
    auto* const FUM2Edit = Find<TDateEdit>(form, "FUM2Edit");
    auto* const Fer1Lbl = Find<QLabel>(form, "Fer1Lbl");
    auto* const Fer2Lbl = Find<QLabel>(form, "Fer2Lbl");
    auto* const FertilPg = Find<TPage>(form, "FertilPg");
    auto* const IMCLbl = Find<QLabel>(form, "IMCLbl");
    auto* const MaximoCB = Find<QComboBox>(form, "MaximoCB");
    auto* const MinimoCB = Find<QComboBox>(form, "MinimoCB");
    auto* const PageControl1 = Find<TPageControl>(form, "PageControl1");
    auto* const PesoEdit = Find<QLineEdit>(form, "PesoEdit");
    auto* const TabSheet1 = Find<TPage>(form, "TabSheet1");

    PaintCounter counter;
    for (QWidget* w :
         std::initializer_list<QWidget*>{CalendarL1, CalendarL2, CalendarF1, CalendarF2, IMCLbl})
        counter.Watch(w);

    // Dates 37 days apart: every sample moves the calendars to other days.
    const TDateTime firstDate = EncodeDate(2020, 1, 3);
    const auto dateOf = [&](int i) { return firstDate + double(i % 60) * 37; };

    const std::vector<Page> pages{
        {"FPP",
         "Enter in FUM1Edit",
         FPPpg,
         {CalendarL1, CalendarL2},
         [&](int i) {
             FUM1Edit->SetDate(dateOf(i));
             FUM1Edit->setFocus(Qt::OtherFocusReason);
         },
         [&] { QTest::keyPress(FUM1Edit, Qt::Key_Return); },
         [&] { QTest::keyRelease(FUM1Edit, Qt::Key_Return); },
         [&] { return FPPLbl->text() + EALbl->text(); }},
        {"Fertilidad",
         "click on Calcular",
         FertilPg,
         {CalendarF1, CalendarF2},
         [&](int i) {
             FUM2Edit->SetDate(dateOf(i));
             MinimoCB->setCurrentIndex(i % 5);
             MaximoCB->setCurrentIndex(8 + i % 5);
             QTest::mousePress(CalcularBtn, Qt::LeftButton);
         },
         [&] { QTest::mouseRelease(CalcularBtn, Qt::LeftButton); },
         [] {},
         [&] {
             return Fer1Lbl->text() + Fer2Lbl->text() + QString::number(CalendarF1->DisplayDate())
                 + QString::number(CalendarF2->DisplayDate());
         }},
        {"IMC",
         "click on Calcular",
         TabSheet1,
         {IMCLbl},
         [&](int i) {
             // 40.5 ... 139.5 kg over 170 cm: a new index every time.
             PesoEdit->setText(QStringLiteral("%1%25")
                                   .arg(40 + i % 100)
                                   .arg(QLatin1Char(CurrentRegionalSettings().decimalSeparator)));
             AlturaEdit->setText(QStringLiteral("170"));
             QTest::mousePress(CalcIMCBtn, Qt::LeftButton);
         },
         [&] { QTest::mouseRelease(CalcIMCBtn, Qt::LeftButton); },
         [] {},
         [&] { return IMCLbl->text(); }},
    };

    std::printf("Response: %d samples per page after %d warm-up samples, offscreen, "
                "times in ms\n",
                samples, warmup);
    std::printf("%-11s %-18s %-22s | %-23s | %-15s | %-6s | %-25s | %s\n", "", "", "",
                "response (wall clock)", "floor", "ratio", "processor time, response", "goals");
    std::printf("%-11s %-18s %-22s | %7s %7s %7s | %7s %7s | %6s | %7s %7s %7s |\n", "page",
                "input", "repainted", "median", "p99", "max", "median", "p99", "median", "median",
                "p99", "floor");
    for (const Page& page : pages) {
        PageControl1->setCurrentWidget(page.page);
        Settle();
        Series series;
        if (!Measure(counter, page, warmup, samples, series))
            return 1;
        const Figures r = Summarise(series.response);
        const Figures f = Summarise(series.floor);
        QStringList names;
        for (QWidget* w : page.results)
            names << w->objectName();
        const bool met = r.median < 1.0 && r.p99 < 3.0;
        std::printf("%-11s %-18s %-22s | %7.3f %7.3f %7.3f | %7.3f %7.3f | %6.2f | %7.3f %7.3f "
                    "%7.3f | %s\n",
                    page.name, page.input, qPrintable(names.join(QLatin1Char('+'))), r.median,
                    r.p99, r.max, f.median, f.p99, r.median / f.median,
                    Quantile(series.responseCpu, 0.5), Quantile(series.responseCpu, 0.99),
                    Quantile(series.floorCpu, 0.5), met ? "met" : "MISSED");
    }
    std::printf("goals: median < 1 ms and 99th percentile < 3 ms (wall clock); floor = the same "
                "controls repainted without input or computation; ratio = median / floor median; "
                "processor time = this thread's CPU time (floor: median)\n");
    if (boxes != 0) {
        std::fprintf(stderr, "%d error boxes were raised\n", boxes);
        return 1;
    }
    SetBoxObserver({});
    return 0;
}
