// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: how long a program takes from its start until its main
// window is on the screen and fully painted, and how much memory it needed,
// against a bare Qt window of the same size started the same way.
//
// Each run forks `/usr/bin/time -v -o <file> <program>` on the current X
// display. The clock starts just before the fork. The window is found by its
// caption as soon as the X server creates it; an X Damage object on it then
// reports every drawing into it. "Mapped" is the MapNotify of the window;
// "painted" is the moment the drawing received since it was mapped covers the
// whole window; the processor time the program has used until then is read
// from /proc. Then the window gets the input focus, as a window manager gives
// it, the program has --settle-ms to finish what it left for later, and the
// window is closed through WM_DELETE_WINDOW (as a window manager's close
// button does). The peak resident memory comes from /usr/bin/time's report.
//
// usage: movira_startup_bench --app <exe> --app-caption <text>
//                             --bare <exe> --bare-caption <text>
//                             [--text <exe> --text-caption <text>]
//                             [--runs N] [--warmup N] [--settle-ms N] [--verbose]
//
// The bare window is the floor and the goals are set against it; the window
// with one line of text (optional) shows how much of the rest any program
// that draws text pays.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Sample {
    double mappedMs = 0;
    double paintedMs = 0;
    double cpuMs = 0; // processor time of the program's threads until painted
    long peakKb = 0;
};

struct Options {
    std::string app;
    std::string appCaption;
    std::string bare;
    std::string bareCaption;
    std::string text;
    std::string textCaption;
    int runs = 15;
    int warmup = 3;
    int settleMs = 250;
    int timeoutMs = 30000;
    bool verbose = false;
};

// Windows vanish and come while we look at them; their errors are expected.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

std::string WindowName(Display* display, Window window)
{
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data)
            == Success
        && data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!name.empty())
            return name;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

long AreaOf(Display* display, XserverRegion region, int width, int height)
{
    int count = 0;
    XRectangle bounds;
    XRectangle* rects = XFixesFetchRegionAndBounds(display, region, &count, &bounds);
    long area = 0;
    for (int i = 0; i < count; ++i) {
        // A region's rectangles never overlap; clip them to the window.
        const int x0 = std::max(0, int(rects[i].x));
        const int y0 = std::max(0, int(rects[i].y));
        const int x1 = std::min(width, rects[i].x + int(rects[i].width));
        const int y1 = std::min(height, rects[i].y + int(rects[i].height));
        if (x1 > x0 && y1 > y0)
            area += long(x1 - x0) * (y1 - y0);
    }
    if (rects)
        XFree(rects);
    return area;
}

// The processor time the program that /usr/bin/time started has used so far,
// all its threads together, also those that have ended. Unlike the
// wall-clock times it hardly depends on what else the machine runs.
double CpuMsOfChild(pid_t timePid)
{
    std::ifstream children("/proc/" + std::to_string(timePid) + "/task/" + std::to_string(timePid)
                           + "/children");
    long program = 0;
    clockid_t clock{};
    timespec used{};
    if (!(children >> program) || clock_getcpuclockid(pid_t(program), &clock) != 0
        || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

long PeakKbFromTimeReport(const std::string& path)
{
    std::ifstream in(path);
    const std::string key = "Maximum resident set size (kbytes):";
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(key);
        if (at != std::string::npos)
            return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
    }
    return -1;
}

class Launcher {
public:
    Launcher(Display* display, int damageEvent, const Options& options)
        : m_display(display),
          m_damageEvent(damageEvent),
          m_options(options)
    {
    }

    std::optional<Sample> Run(const std::string& program, const std::string& caption)
    {
        const std::string report = "/tmp/movira-startup-time." + std::to_string(getpid());
        const Window root = DefaultRootWindow(m_display);
        XSelectInput(m_display, root, SubstructureNotifyMask);
        XSync(m_display, True); // drop what earlier runs left behind

        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return std::nullopt;
        }
        if (child == 0) {
            setpgid(0, 0);
            execl("/usr/bin/time", "time", "-v", "-o", report.c_str(), program.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(child, child);

        Window target = None;
        Damage damage = None;
        XserverRegion drawn = XFixesCreateRegion(m_display, nullptr, 0);
        XserverRegion part = XFixesCreateRegion(m_display, nullptr, 0);
        int width = 0;
        int height = 0;
        std::optional<double> mappedMs;
        std::optional<double> paintedMs;
        double cpuMs = -1;

        const auto consider = [&](Window window) {
            if (target != None || WindowName(m_display, window) != caption)
                return;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, window, &attributes)
                || attributes.c_class != InputOutput)
                return;
            target = window;
            width = attributes.width;
            height = attributes.height;
            damage = XDamageCreate(m_display, window, XDamageReportNonEmpty);
            if (attributes.map_state == IsViewable && !mappedMs)
                mappedMs = MsSince(start);
        };

        while (!paintedMs && MsSince(start) < m_options.timeoutMs && !Exited(child)) {
            if (!XPending(m_display)) {
                pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                XSelectInput(m_display, event.xcreatewindow.window,
                             PropertyChangeMask | StructureNotifyMask);
                consider(event.xcreatewindow.window);
            } else if (event.type == PropertyNotify) {
                consider(event.xproperty.window);
            } else if (event.type == MapNotify && event.xmap.window == target) {
                if (!mappedMs)
                    mappedMs = MsSince(start);
            } else if (event.type == ConfigureNotify && event.xconfigure.window == target) {
                width = event.xconfigure.width;
                height = event.xconfigure.height;
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                if (notify->drawable != target)
                    continue;
                XDamageSubtract(m_display, damage, None, part);
                if (!mappedMs)
                    continue;
                XFixesUnionRegion(m_display, drawn, drawn, part);
                const long area = AreaOf(m_display, drawn, width, height);
                if (m_options.verbose)
                    std::fprintf(stderr, "  %8.2f ms  drawn %ld of %d px\n", MsSince(start), area,
                                 width * height);
                if (area >= long(width) * height) {
                    paintedMs = MsSince(start);
                    cpuMs = CpuMsOfChild(child);
                }
            }
        }

        std::optional<Sample> sample;
        if (paintedMs) {
            // A window manager gives a new window the focus once it is on the
            // screen; the work a program leaves for that moment belongs to its
            // start-up too.
            XSetInputFocus(m_display, target, RevertToPointerRoot, CurrentTime);
            XFlush(m_display);
            // Let the start-up's queued work run before the window closes.
            const Clock::time_point settled = Clock::now();
            while (MsSince(settled) < m_options.settleMs && !Exited(child)) {
                while (XPending(m_display)) {
                    XEvent event;
                    XNextEvent(m_display, &event);
                }
                usleep(5000);
            }
            Close(target);
            sample = Sample{*mappedMs, *paintedMs, cpuMs, 0};
        } else {
            std::fprintf(stderr, "%s: no painted window \"%s\" within %d ms\n", program.c_str(),
                         caption.c_str(), m_options.timeoutMs);
        }
        if (damage != None)
            XDamageDestroy(m_display, damage);
        XFixesDestroyRegion(m_display, drawn);
        XFixesDestroyRegion(m_display, part);

        const int status = Reap(child);
        if (sample) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr,
                             "%s did not end normally after its window closed (status %d)\n",
                             program.c_str(), status);
                sample.reset();
            } else {
                sample->peakKb = PeakKbFromTimeReport(report);
                if (sample->peakKb <= 0 || sample->cpuMs < 0)
                    sample.reset();
            }
        }
        std::remove(report.c_str());
        return sample;
    }

private:
    bool Exited(pid_t child)
    {
        if (m_exited)
            return true;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            m_exited = true;
            m_status = status;
        }
        return m_exited;
    }

    void Close(Window window)
    {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &message);
        XFlush(m_display);
    }

    int Reap(pid_t child)
    {
        const Clock::time_point start = Clock::now();
        while (!Exited(child) && MsSince(start) < 5000)
            usleep(5000);
        if (!Exited(child)) {
            kill(-child, SIGKILL);
            waitpid(child, &m_status, 0);
            m_exited = true;
        }
        m_exited = false;
        return m_status;
    }

    Display* m_display;
    int m_damageEvent;
    const Options& m_options;
    bool m_exited = false;
    int m_status = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto low = std::size_t(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

struct Subject {
    const char* label;
    std::string program;
    std::string caption;
    std::vector<Sample> samples;
};

template <typename Field> std::vector<double> Column(const Subject& subject, Field field)
{
    std::vector<double> values;
    for (const Sample& sample : subject.samples)
        values.push_back(double(sample.*field));
    return values;
}

template <typename Field>
void PrintFigure(const char* what, const char* unit, Field field, const Subject& app,
                 const std::vector<Subject>& floors, double goal)
{
    const std::vector<double> mine = Column(app, field);
    std::printf("%-14s %-3s  program %8.1f  (IQR %.1f ... %.1f)\n", what, unit, Median(mine),
                Quantile(mine, 0.25), Quantile(mine, 0.75));
    for (const Subject& floor : floors) {
        const std::vector<double> theirs = Column(floor, field);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < mine.size(); ++i)
            ratios.push_back(mine[i] / theirs[i]);
        const double ratio = Median(mine) / Median(theirs);
        std::printf("%-14s %-3s  %-7s %8.1f  (IQR %.1f ... %.1f)   program / %-4s = %5.3f"
                    "  (pair ratios: IQR %.3f ... %.3f, range %.3f ... %.3f)",
                    "", "", floor.label, Median(theirs), Quantile(theirs, 0.25),
                    Quantile(theirs, 0.75), floor.label, ratio, Quantile(ratios, 0.25),
                    Quantile(ratios, 0.75), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
        if (goal > 0 && &floor == &floors.front())
            std::printf("  %s (goal <= %.2f)", ratio <= goal ? "met" : "MISSED", goal);
        std::printf("\n");
    }
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--app")
            options.app = value();
        else if (arg == "--app-caption")
            options.appCaption = value();
        else if (arg == "--bare")
            options.bare = value();
        else if (arg == "--bare-caption")
            options.bareCaption = value();
        else if (arg == "--text")
            options.text = value();
        else if (arg == "--text-caption")
            options.textCaption = value();
        else if (arg == "--runs")
            options.runs = std::atoi(value());
        else if (arg == "--warmup")
            options.warmup = std::atoi(value());
        else if (arg == "--settle-ms")
            options.settleMs = std::atoi(value());
        else if (arg == "--verbose")
            options.verbose = true;
        else
            return false;
    }
    return !options.app.empty() && !options.bare.empty() && !options.appCaption.empty()
        && !options.bareCaption.empty() && options.text.empty() == options.textCaption.empty()
        && options.runs >= 1 && options.warmup >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --app EXE --app-caption TEXT --bare EXE --bare-caption TEXT "
                     "[--text EXE --text-caption TEXT] [--runs N] [--warmup N] [--settle-ms N] "
                     "[--verbose]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display (DISPLAY=%s)\n", std::getenv("DISPLAY") ?: "");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    int damageEvent = 0;
    int damageError = 0;
    int fixesEvent = 0;
    int fixesError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)
        || !XFixesQueryExtension(display, &fixesEvent, &fixesError)) {
        std::fprintf(stderr, "the X server lacks the DAMAGE or XFIXES extension\n");
        return 2;
    }

    std::vector<Subject> subjects{{"program", options.app, options.appCaption, {}},
                                  {"bare", options.bare, options.bareCaption, {}}};
    if (!options.text.empty())
        subjects.push_back({"text", options.text, options.textCaption, {}});

    Launcher launcher(display, damageEvent, options);
    const auto runOne = [&](Subject& subject, bool keep) {
        if (options.verbose)
            std::fprintf(stderr, "%s%s\n", keep ? "" : "warm-up ", subject.label);
        const std::optional<Sample> sample = launcher.Run(subject.program, subject.caption);
        if (!sample)
            return false;
        if (keep)
            subject.samples.push_back(*sample);
        if (options.verbose)
            std::fprintf(stderr, "  mapped %.2f ms, painted %.2f ms, cpu %.2f ms, peak %ld kB\n",
                         sample->mappedMs, sample->paintedMs, sample->cpuMs, sample->peakKb);
        return true;
    };

    for (int i = 0; i < options.warmup + options.runs; ++i) {
        // Rotating which goes first keeps a drift of the machine from
        // favouring one of the set.
        for (std::size_t k = 0; k < subjects.size(); ++k) {
            if (!runOne(subjects[(k + i) % subjects.size()], i >= options.warmup))
                return 1;
        }
    }
    XCloseDisplay(display);

    const Subject& app = subjects.front();
    const std::vector<Subject> floors(subjects.begin() + 1, subjects.end());
    std::printf("Start-up: %d runs of each after %d warm-up runs (medians; ratios of medians)\n",
                options.runs, options.warmup);
    for (const Subject& subject : subjects)
        std::printf("  %-7s %s\n", subject.label, subject.program.c_str());
    PrintFigure("mapped", "ms", &Sample::mappedMs, app, floors, 0);
    PrintFigure("painted", "ms", &Sample::paintedMs, app, floors, 1.10);
    PrintFigure("cpu (painted)", "ms", &Sample::cpuMs, app, floors, 0);
    PrintFigure("peak memory", "kB", &Sample::peakKb, app, floors, 1.15);
    std::printf("each run, painted ms / cpu ms / peak kB:\n     ");
    for (const Subject& subject : subjects)
        std::printf("  %26s", subject.label);
    std::printf("\n");
    for (int i = 0; i < options.runs; ++i) {
        std::printf("  %2d ", i + 1);
        for (const Subject& subject : subjects)
            std::printf("  %7.1f / %6.1f / %7ld", subject.samples[i].paintedMs,
                        subject.samples[i].cpuMs, subject.samples[i].peakKb);
        std::printf("\n");
    }
    return 0;
}
