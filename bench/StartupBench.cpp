// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: how long a program takes from its start until its main
// window is on the screen and fully painted, and how much memory it needed,
// against a bare Qt window of the same size started the same way, the same
// window with one line of text, and other programs a user might open instead.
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
//                             --text <exe> --text-caption <text>
//                             [--peer <label> <exe> <caption>]... [--memory-below <label>]
//                             [--runs N] [--warmup N] [--settle-ms N] [--verbose]
//
// The bare window is the floor of any Qt Widgets program; the window with one
// line of text adds what any program that draws text pays, and the goals are
// set against it. Peers are other programs, each found by its window's
// caption; they run in the same rounds and the program's figures are given
// as ratios to theirs too.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <fcntl.h>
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
#include <map>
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
    struct Peer {
        std::string label;
        std::string program;
        std::string caption;
    };
    std::vector<Peer> peers;
    std::string memoryBelow; // the peer whose peak memory is a goal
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
            // What the programs print (a calculator's warnings about currency
            // rates it cannot download) would bury the figures.
            if (!m_options.verbose) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execl("/usr/bin/time", "time", "-v", "-o", report.c_str(), program.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(child, child);

        // Programs may own several windows of the same caption (a hidden
        // leader, a window made before its final one); the one that is mapped
        // first is the main window. Each gets its damage object as soon as it
        // is seen, so that no drawing after its mapping is missed.
        std::map<Window, Damage> candidates;
        Window target = None;
        XserverRegion drawn = XFixesCreateRegion(m_display, nullptr, 0);
        XserverRegion part = XFixesCreateRegion(m_display, nullptr, 0);
        int width = 0;
        int height = 0;
        std::optional<double> mappedMs;
        std::optional<double> paintedMs;
        double cpuMs = -1;

        const auto choose = [&](Window window) {
            XWindowAttributes attributes;
            if (target != None || !XGetWindowAttributes(m_display, window, &attributes))
                return;
            target = window;
            width = attributes.width;
            height = attributes.height;
            mappedMs = MsSince(start);
        };
        const auto consider = [&](Window window) {
            if (target != None || candidates.count(window)
                || WindowName(m_display, window) != caption)
                return;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, window, &attributes)
                || attributes.c_class != InputOutput)
                return;
            candidates[window] = XDamageCreate(m_display, window, XDamageReportNonEmpty);
            if (attributes.map_state == IsViewable)
                choose(window);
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
            } else if (event.type == MapNotify && candidates.count(event.xmap.window)) {
                choose(event.xmap.window);
            } else if (event.type == ConfigureNotify && event.xconfigure.window == target) {
                width = event.xconfigure.width;
                height = event.xconfigure.height;
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                const auto candidate = candidates.find(notify->drawable);
                if (candidate == candidates.end())
                    continue;
                XDamageSubtract(m_display, candidate->second, None, part);
                if (notify->drawable != target)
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
        for (const auto& [window, damage] : candidates)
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
    std::string label;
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

// A goal: the program's median at most (or, strictly, below) ratio times
// the median of the subject with that label.
struct Goal {
    std::string label;
    double ratio;
    bool strictlyBelow = false;
};

template <typename Field>
bool PrintFigure(const char* what, const char* unit, Field field, const Subject& app,
                 const std::vector<Subject>& others, const std::vector<Goal>& goals)
{
    bool met = true;
    const std::vector<double> mine = Column(app, field);
    std::printf("%-14s %-3s  %-16s %8.1f  (IQR %.1f ... %.1f)\n", what, unit, app.label.c_str(),
                Median(mine), Quantile(mine, 0.25), Quantile(mine, 0.75));
    for (const Subject& other : others) {
        const std::vector<double> theirs = Column(other, field);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < mine.size(); ++i)
            ratios.push_back(mine[i] / theirs[i]);
        const double ratio = Median(mine) / Median(theirs);
        std::printf("%-14s %-3s  %-16s %8.1f  (IQR %.1f ... %.1f)   ratio %6.3f"
                    "  (pair ratios: IQR %.3f ... %.3f, range %.3f ... %.3f)",
                    "", "", other.label.c_str(), Median(theirs), Quantile(theirs, 0.25),
                    Quantile(theirs, 0.75), ratio, Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
        for (const Goal& goal : goals) {
            if (goal.label != other.label)
                continue;
            const bool ok = goal.strictlyBelow ? ratio < goal.ratio : ratio <= goal.ratio;
            met = met && ok;
            std::printf("  %s (goal %s %.2f)", ok ? "met" : "MISSED",
                        goal.strictlyBelow ? "<" : "<=", goal.ratio);
        }
        std::printf("\n");
    }
    return met;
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
        else if (arg == "--peer") {
            Options::Peer peer;
            peer.label = value();
            peer.program = value();
            peer.caption = value();
            options.peers.push_back(peer);
        } else if (arg == "--memory-below")
            options.memoryBelow = value();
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
    const bool peersComplete =
        std::all_of(options.peers.begin(), options.peers.end(), [](const Options::Peer& peer) {
            return !peer.label.empty() && !peer.program.empty() && !peer.caption.empty();
        });
    return !options.app.empty() && !options.bare.empty() && !options.appCaption.empty()
        && !options.bareCaption.empty() && !options.text.empty() && !options.textCaption.empty()
        && peersComplete && options.runs >= 1 && options.warmup >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s --app EXE --app-caption TEXT --bare EXE --bare-caption TEXT "
            "--text EXE --text-caption TEXT [--peer LABEL EXE CAPTION]... [--memory-below LABEL] "
            "[--runs N] "
            "[--warmup N] [--settle-ms N] [--verbose]\n",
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
                                  {"bare", options.bare, options.bareCaption, {}},
                                  {"text", options.text, options.textCaption, {}}};
    for (const Options::Peer& peer : options.peers)
        subjects.push_back({peer.label, peer.program, peer.caption, {}});

    Launcher launcher(display, damageEvent, options);
    const auto runOne = [&](Subject& subject, bool keep) {
        if (options.verbose)
            std::fprintf(stderr, "%s%s\n", keep ? "" : "warm-up ", subject.label.c_str());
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
    const std::vector<Subject> others(subjects.begin() + 1, subjects.end());
    std::printf("Start-up: %d runs of each after %d warm-up runs, in rotating order "
                "(medians; ratio = program / other, of the medians)\n",
                options.runs, options.warmup);
    for (const Subject& subject : subjects)
        std::printf("  %-16s %s\n", subject.label.c_str(), subject.program.c_str());
    // The goals: painted within 1.15 times the window with one line of text;
    // peak memory within 1.05 times it, and below the peer named for it.
    std::vector<Goal> memoryGoals{{"text", 1.05}};
    if (!options.memoryBelow.empty())
        memoryGoals.push_back({options.memoryBelow, 1.0, true});
    bool met = true;
    PrintFigure("mapped", "ms", &Sample::mappedMs, app, others, {});
    met = PrintFigure("painted", "ms", &Sample::paintedMs, app, others, {{"text", 1.15}}) && met;
    PrintFigure("cpu (painted)", "ms", &Sample::cpuMs, app, others, {});
    met = PrintFigure("peak memory", "kB", &Sample::peakKb, app, others, memoryGoals) && met;
    std::printf("goals: %s\n", met ? "all met" : "not all met");
    std::printf("each run, painted ms / cpu ms / peak kB:\n");
    for (const Subject& subject : subjects) {
        std::printf("  %-16s", subject.label.c_str());
        for (const Sample& sample : subject.samples)
            std::printf("  %.1f/%.1f/%ld", sample.paintedMs, sample.cpuMs, sample.peakKb);
        std::printf("\n");
    }
    return 0;
}
