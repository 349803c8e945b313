// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark of the Windows build, under Wine on an X server: how long
// Movira.exe takes from its start until its window is on the screen with its
// final content, and how much memory it needed, against a bare Qt window of
// the same size built with the same static Qt, and a bare Win32 window.
//
// Each run starts `wine startup_launcher.exe [--painted-event] -- PROGRAM`
// (StartupLauncher.c), which tells on its standard output the moment it
// calls CreateProcess; that line starts the clock. The program's window is
// found on the X server by its caption as soon as Wine creates it, and an X
// Damage object reports each drawing into it; after each report the window's
// pixels are read back (XGetImage) and hashed. A run ends once no content
// new to the run has come for --quiet-ms, longer than a text cursor's blink;
// the last new content and those that came back after it are the final ones
// (a blinking cursor's two states), and "painted" is the first moment from
// which the window shows nothing but final contents. That is what a person
// sees, it needs nothing in the program, and it is measured the same way for
// all three programs. The bare programs also say themselves when they have
// painted (the launcher's --painted-event: a named event they set once
// their first paint has been handed to Windows); that moment is shown
// beside, and its gap to the pixels on the X server is what Wine takes to
// bring a drawing there.
//
// A launcher of its own holds Wine's desktop (explorer.exe /desktop) open for
// the whole benchmark: Wine ends it a moment after the last program that used
// it, and a program started then would wait for the next one, which Windows,
// whose desktop is always there, never makes a program do.
//
// Then the launcher reads the program's memory counters (GetProcessMemoryInfo:
// PeakWorkingSetSize, which Wine's server reads from the process's VmHWM) while
// this side reads VmHWM from /proc itself, of the Unix process that runs the
// program (found as an orphan this benchmark adopts, a child subreaper, by its
// command line). Last, the launcher posts WM_CLOSE to the program's windows
// and waits for its end.
//
// usage: movira_wine_startup_bench --launcher EXE
//            --subject LABEL CAPTION outside|reports WINDOWS_PATH ...
//            [--goal LABEL RATIO] [--wine COMMAND] [--runs N] [--warmup N]
//            [--quiet-ms N] [--timeout-ms N] [--save-frames DIR] [--verbose]
//
// The first subject is the program; the others are its baselines. A goal
// holds the program's median painted time to at most RATIO times that of the
// subject LABEL.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Sample {
    double createdMs = 0; // the window created on the X server
    double mappedMs = 0;
    double paintedMs = 0;        // its pixels final from then on
    double reportedMs = NAN;     // the program's own word (the bare ones)
    double peakWorkingSetKb = 0; // GetProcessMemoryInfo
    double hwmKb = 0;            // /proc/PID/status of the Wine process
    int frames = 0;
    std::string ending; // the launcher's word after WM_CLOSE
};

struct Subject {
    std::string label;
    std::string caption;
    bool reports = false;
    std::string program;
    std::vector<Sample> samples;
    std::vector<Sample> warmups;
};

struct Options {
    std::string wine = "wine";
    std::string launcher;
    std::vector<Subject> subjects;
    std::vector<std::pair<std::string, double>> goals;
    int runs = 15;
    int warmup = 3;
    // Windows shows and hides a text cursor every GetCaretBlinkTime()
    // (530 ms; 500 under Wine): a quiet stretch this long sees it come back.
    int quietMs = 1500;
    int timeoutMs = 60000;
    std::string saveFrames;
    bool verbose = false;
};

// Windows come and go while we look at them; their errors are expected.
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

// A window's pixels, row by row without the padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB
};

std::optional<Picture> Grab(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    Picture picture{attributes.width, attributes.height, {}};
    picture.pixels.reserve(std::size_t(picture.width) * std::size_t(picture.height));
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < picture.height; ++y) {
        // A grab runs after each drawing: read the common layout straight.
        const auto* row =
            reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(direct ? row[x] & 0xffffff
                                            : uint32_t(XGetPixel(image, x, y) & 0xffffff));
    }
    XDestroyImage(image);
    return picture;
}

uint64_t Hash(const Picture& picture)
{
    // FNV-1a over the size and the pixels.
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    add(uint32_t(picture.width));
    add(uint32_t(picture.height));
    for (const uint32_t pixel : picture.pixels)
        add(pixel);
    return hash;
}

void SavePpm(const Picture& picture, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (const uint32_t pixel : picture.pixels) {
        const char rgb[3] = {char((pixel >> 16) & 0xff), char((pixel >> 8) & 0xff),
                             char(pixel & 0xff)};
        out.write(rgb, 3);
    }
}

// VmHWM of a process in kB, or -1.
double HwmKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    }
    return -1;
}

std::string CommandLineOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::replace(line.begin(), line.end(), '\0', ' ');
    // Wine quotes a path with spaces; compared without the quotes.
    line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    return line;
}

pid_t ParentOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("PPid:", 0) == 0)
            return pid_t(std::atoi(line.c_str() + 5));
    }
    return -1;
}

// The Unix process that runs the program: Wine starts it through a fork
// that ends at once, so that it is adopted by the nearest subreaper, this
// benchmark. Wine writes the Windows command line over the process's own.
pid_t FindProgramProcess(const std::string& program, pid_t launcher)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return -1;
    pid_t found = -1;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0 || pid == launcher || ParentOf(pid) != getpid())
            continue;
        if (CommandLineOf(pid).rfind(program, 0) == 0) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// What this side's children left: Wine's processes of the programs are
// adopted and must be reaped too.
std::set<pid_t>& Ended()
{
    static std::set<pid_t> ended;
    return ended;
}

void ReapChildren()
{
    int status = 0;
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;)
        Ended().insert(pid);
}

// One `wine startup_launcher.exe ...`, and the lines it writes.
class Launcher {
public:
    Launcher(const Options& options, const std::vector<std::string>& arguments) : m_options(options)
    {
        int toLauncher[2];
        int fromLauncher[2];
        if (pipe2(toLauncher, O_CLOEXEC) != 0 || pipe2(fromLauncher, O_CLOEXEC) != 0) {
            std::perror("pipe");
            return;
        }
        m_pid = fork();
        if (m_pid < 0) {
            std::perror("fork");
            return;
        }
        if (m_pid == 0) {
            setpgid(0, 0);
            dup2(toLauncher[0], STDIN_FILENO);
            dup2(fromLauncher[1], STDOUT_FILENO);
            if (!options.verbose) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, STDERR_FILENO);
            }
            std::vector<const char*> argv{options.wine.c_str(), options.launcher.c_str()};
            for (const std::string& argument : arguments)
                argv.push_back(argument.c_str());
            argv.push_back(nullptr);
            execvp(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        setpgid(m_pid, m_pid);
        close(toLauncher[0]);
        close(fromLauncher[1]);
        m_in = toLauncher[1];
        m_out = fromLauncher[0];
    }

    ~Launcher()
    {
        if (m_in >= 0)
            close(m_in);
        // Its end of input ends it; what is left after 10 s is killed.
        const Clock::time_point since = Clock::now();
        while (m_pid > 0 && !HasEnded() && MsBetween(since, Clock::now()) < 10000) {
            ReapChildren();
            usleep(5000);
        }
        if (m_pid > 0 && !HasEnded()) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    bool Started() const { return m_pid > 0 && m_in >= 0; }
    pid_t Pid() const { return m_pid; }
    int Output() const { return m_out; }
    bool HasEnded() const { return Ended().count(m_pid) > 0; }

    void Say(const char* line)
    {
        const std::string text = std::string(line) + "\n";
        if (write(m_in, text.data(), text.size()) != ssize_t(text.size()))
            std::perror("write to the launcher");
    }

    // The complete lines read so far.
    std::vector<std::string> Lines()
    {
        char chunk[512];
        for (;;) {
            pollfd fd{m_out, POLLIN, 0};
            if (poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP)))
                break;
            const ssize_t got = read(m_out, chunk, sizeof chunk);
            if (got <= 0)
                break;
            m_buffer.append(chunk, std::size_t(got));
        }
        std::vector<std::string> lines;
        for (std::size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
            lines.push_back(m_buffer.substr(0, end));
            m_buffer.erase(0, end + 1);
            if (m_options.verbose)
                std::fprintf(stderr, "    launcher: %s\n", lines.back().c_str());
        }
        return lines;
    }

    // The first line that begins with one of the words, within 10 s (60 s
    // for the desktop, which the first program of a prefix waits for).
    std::optional<std::string> Await(std::initializer_list<const char*> words,
                                     Display* display = nullptr, int limitMs = 10000)
    {
        const Clock::time_point since = Clock::now();
        while (MsBetween(since, Clock::now()) < limitMs) {
            // Once it has ended, what it wrote before is still to be read.
            const bool ended = HasEnded();
            for (const std::string& line : Lines()) {
                for (const char* word : words) {
                    if (line.rfind(word, 0) == 0)
                        return line;
                }
            }
            if (ended)
                break;
            pollfd fd{m_out, POLLIN, 0};
            poll(&fd, 1, 10);
            ReapChildren();
            while (display && XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        return std::nullopt;
    }

private:
    const Options& m_options;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

class Runner {
public:
    Runner(Display* display, int damageEvent, const Options& options)
        : m_display(display),
          m_damageEvent(damageEvent),
          m_options(options)
    {
    }

    std::optional<Sample> Run(const Subject& subject, std::optional<Picture>* final)
    {
        const Window root = DefaultRootWindow(m_display);
        XSync(m_display, True); // what earlier runs left behind

        std::vector<std::string> arguments;
        if (subject.reports)
            arguments.push_back("--painted-event");
        arguments.push_back("--");
        arguments.push_back(subject.program);
        Launcher launcher(m_options, arguments);
        if (!launcher.Started())
            return std::nullopt;

        std::optional<Sample> sample = Watch(subject, root, launcher, final);
        if (sample && !Measure(subject, launcher, *sample))
            sample.reset();
        // Its figures are taken by then; how it ends is told beside them.
        launcher.Say("close");
        const std::optional<std::string> ending = launcher.Await({"exited", "killed"}, m_display);
        if (sample)
            sample->ending = ending ? *ending : "no answer from the launcher";
        return sample;
    }

private:
    // Until the window's content has stopped being new, or a failure.
    std::optional<Sample> Watch(const Subject& subject, Window root, Launcher& launcher,
                                std::optional<Picture>* final)
    {
        struct Frame {
            Clock::time_point at;
            uint64_t hash;
        };
        const Clock::time_point launched = Clock::now();
        std::optional<Clock::time_point> start;
        std::optional<Clock::time_point> created;
        std::optional<Clock::time_point> mapped;
        std::optional<Clock::time_point> reported;
        std::optional<Clock::time_point> lastNew;
        std::map<Window, Damage> candidates;
        Window target = None;
        std::vector<Frame> frames;
        std::set<uint64_t> seen;
        std::optional<Picture> last;

        const auto grab = [&] {
            const Clock::time_point at = Clock::now();
            std::optional<Picture> picture = Grab(m_display, target);
            if (!picture)
                return;
            const uint64_t hash = Hash(*picture);
            const bool isNew = seen.insert(hash).second;
            if (isNew)
                lastNew = at;
            frames.push_back({at, hash});
            if (m_options.verbose && start)
                std::fprintf(stderr, "    %8.1f ms  %016llx%s\n", MsBetween(*start, at),
                             static_cast<unsigned long long>(hash), isNew ? "" : " (seen)");
            last = std::move(picture);
        };
        const auto consider = [&](Window window) {
            if (target != None || candidates.count(window)
                || WindowName(m_display, window) != subject.caption)
                return;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, window, &attributes)
                || attributes.c_class != InputOutput)
                return;
            candidates[window] = XDamageCreate(m_display, window, XDamageReportNonEmpty);
            if (!created)
                created = Clock::now();
            if (attributes.map_state == IsViewable) {
                target = window;
                mapped = Clock::now();
                grab();
            }
        };
        const auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s: %s\n", subject.label.c_str(), why.c_str());
            for (const auto& [window, damage] : candidates)
                XDamageDestroy(m_display, damage);
            return std::nullopt;
        };

        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                    XSelectInput(m_display, event.xcreatewindow.window,
                                 PropertyChangeMask | StructureNotifyMask);
                    consider(event.xcreatewindow.window);
                } else if (event.type == PropertyNotify) {
                    consider(event.xproperty.window);
                } else if (event.type == MapNotify && target == None
                           && candidates.count(event.xmap.window)) {
                    target = event.xmap.window;
                    mapped = Clock::now();
                    grab();
                } else if (event.type == m_damageEvent + XDamageNotify) {
                    const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                    const auto candidate = candidates.find(notify->drawable);
                    if (candidate == candidates.end())
                        continue;
                    XDamageSubtract(m_display, candidate->second, None, None);
                    if (notify->drawable == target)
                        grab();
                }
            }
            const bool ended = launcher.HasEnded();
            for (const std::string& line : launcher.Lines()) {
                if (line == "starting")
                    start = Clock::now();
                else if (line == "painted")
                    reported = Clock::now();
                else if (line.rfind("failed", 0) == 0)
                    return fail("the launcher " + line);
            }
            if (ended)
                return fail("the launcher ended early");
            const Clock::time_point now = Clock::now();
            if (start && mapped && lastNew && MsBetween(*lastNew, now) >= m_options.quietMs
                && (!subject.reports || reported))
                break;
            if (MsBetween(launched, now) > m_options.timeoutMs)
                return fail("no window \"" + subject.caption + "\" painted within "
                            + std::to_string(m_options.timeoutMs) + " ms");
            pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0},
                             {launcher.Output(), POLLIN, 0}};
            // Wakes at least every 10 ms to see whether the quiet stretch
            // has passed.
            poll(fds, 2, 10);
            ReapChildren();
        }
        for (const auto& [window, damage] : candidates)
            XDamageDestroy(m_display, damage);

        // The final contents: the last new one and those that came back
        // after it (a text cursor's two states).
        std::set<uint64_t> finals;
        for (const Frame& frame : frames) {
            if (frame.at >= *lastNew)
                finals.insert(frame.hash);
        }
        std::size_t first = frames.size() - 1;
        while (first > 0 && finals.count(frames[first - 1].hash))
            --first;

        Sample sample;
        sample.createdMs = MsBetween(*start, *created);
        sample.mappedMs = MsBetween(*start, *mapped);
        sample.paintedMs = MsBetween(*start, frames[first].at);
        if (reported)
            sample.reportedMs = MsBetween(*start, *reported);
        sample.frames = int(frames.size());
        if (final)
            *final = std::move(last);
        return sample;
    }

    bool Measure(const Subject& subject, Launcher& launcher, Sample& sample)
    {
        launcher.Say("memory");
        const pid_t program = FindProgramProcess(subject.program, launcher.Pid());
        sample.hwmKb = program > 0 ? HwmKb(program) : -1;
        const std::optional<std::string> answer = launcher.Await({"memory"}, m_display);
        if (!answer || sample.hwmKb < 0) {
            std::fprintf(stderr, "%s: no memory figures (%s)\n", subject.label.c_str(),
                         program > 0 ? "the launcher did not answer" : "no Wine process found");
            return false;
        }
        std::istringstream words(*answer);
        std::string word;
        unsigned long long peak = 0;
        words >> word >> peak;
        sample.peakWorkingSetKb = double(peak) / 1024;
        return peak > 0;
    }

    Display* m_display;
    int m_damageEvent;
    const Options& m_options;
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

template <typename Field> std::vector<double> Column(const Subject& subject, Field field)
{
    std::vector<double> values;
    for (const Sample& sample : subject.samples)
        values.push_back(double(sample.*field));
    return values;
}

void PrintSpread(const char* what, const char* unit, const std::string& label,
                 const std::vector<double>& values)
{
    std::printf("%-22s %-2s  %-8s %9.1f  (IQR %.1f ... %.1f, range %.1f ... %.1f)", what, unit,
                label.c_str(), Median(values), Quantile(values, 0.25), Quantile(values, 0.75),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

// The program against each baseline: ratio of the medians, and the spread of
// the ratios within a round (the runs of one round follow each other).
template <typename Field>
bool PrintFigure(const char* what, const char* unit, Field field,
                 const std::vector<Subject>& subjects,
                 const std::vector<std::pair<std::string, double>>& goals)
{
    bool met = true;
    const Subject& program = subjects.front();
    const std::vector<double> mine = Column(program, field);
    PrintSpread(what, unit, program.label, mine);
    std::printf("\n");
    for (std::size_t k = 1; k < subjects.size(); ++k) {
        const std::vector<double> theirs = Column(subjects[k], field);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < mine.size(); ++i)
            ratios.push_back(mine[i] / theirs[i]);
        PrintSpread("", "", subjects[k].label, theirs);
        const double ratio = Median(mine) / Median(theirs);
        std::printf("   ratio %.3f (of a round: IQR %.3f ... %.3f)", ratio, Quantile(ratios, 0.25),
                    Quantile(ratios, 0.75));
        for (const auto& [label, limit] : goals) {
            if (label != subjects[k].label)
                continue;
            const bool ok = ratio <= limit;
            met = met && ok;
            std::printf("  %s (goal <= %.2f)", ok ? "met" : "MISSED", limit);
        }
        std::printf("\n");
    }
    return met;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--wine")
            options.wine = value();
        else if (arg == "--launcher")
            options.launcher = value();
        else if (arg == "--subject") {
            Subject subject;
            subject.label = value();
            subject.caption = value();
            const std::string kind = value();
            if (kind != "outside" && kind != "reports")
                return false;
            subject.reports = kind == "reports";
            subject.program = value();
            if (subject.label.empty() || subject.caption.empty() || subject.program.empty())
                return false;
            options.subjects.push_back(subject);
        } else if (arg == "--goal") {
            const std::string label = value();
            options.goals.emplace_back(label, std::atof(value().c_str()));
        } else if (arg == "--runs")
            options.runs = std::atoi(value().c_str());
        else if (arg == "--warmup")
            options.warmup = std::atoi(value().c_str());
        else if (arg == "--quiet-ms")
            options.quietMs = std::atoi(value().c_str());
        else if (arg == "--timeout-ms")
            options.timeoutMs = std::atoi(value().c_str());
        else if (arg == "--save-frames")
            options.saveFrames = value();
        else if (arg == "--verbose")
            options.verbose = true;
        else
            return false;
    }
    return !options.launcher.empty() && options.subjects.size() >= 2 && options.runs >= 1
        && options.warmup >= 0 && options.quietMs > 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --launcher EXE --subject LABEL CAPTION outside|reports PROGRAM "
                     "--subject ... [--goal LABEL RATIO] [--wine COMMAND] [--runs N] "
                     "[--warmup N] [--quiet-ms N] [--timeout-ms N] [--save-frames DIR] "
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
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server lacks the DAMAGE extension\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // The programs' Wine processes become ours when their first parent ends.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    // Wine's desktop, open for the whole benchmark as Windows' always is.
    Launcher desktop(options, {"--hold-desktop"});
    if (!desktop.Started() || !desktop.Await({"holding"}, display, 60000)) {
        std::fprintf(stderr, "Wine's desktop did not open\n");
        return 1;
    }

    Runner runner(display, damageEvent, options);
    std::vector<Subject>& subjects = options.subjects;
    std::vector<std::optional<Picture>> finals(subjects.size());
    for (int i = 0; i < options.warmup + options.runs; ++i) {
        const bool keep = i >= options.warmup;
        // Rotating which goes first keeps a drift of the machine from
        // favouring one of them.
        for (std::size_t k = 0; k < subjects.size(); ++k) {
            const std::size_t which = (k + std::size_t(i)) % subjects.size();
            Subject& subject = subjects[which];
            if (options.verbose)
                std::fprintf(stderr, "%s%s\n", keep ? "" : "warm-up ", subject.label.c_str());
            const std::optional<Sample> sample = runner.Run(subject, &finals[which]);
            if (!sample)
                return 1;
            if (options.verbose)
                std::fprintf(stderr,
                             "  created %.1f, mapped %.1f, painted %.1f, reported %.1f ms; "
                             "%d frames; peak working set %.0f kB, VmHWM %.0f kB; %s\n",
                             sample->createdMs, sample->mappedMs, sample->paintedMs,
                             sample->reportedMs, sample->frames, sample->peakWorkingSetKb,
                             sample->hwmKb, sample->ending.c_str());
            (keep ? subject.samples : subject.warmups).push_back(*sample);
        }
    }
    XCloseDisplay(display);
    if (!options.saveFrames.empty()) {
        for (std::size_t k = 0; k < subjects.size(); ++k) {
            if (finals[k])
                SavePpm(*finals[k], options.saveFrames + "/" + subjects[k].label + ".ppm");
        }
    }

    std::printf("Start-up under Wine: %d runs of each after %d warm-up runs, in rotating order; "
                "medians, ratio = %s / other\n",
                options.runs, options.warmup, subjects.front().label.c_str());
    for (const Subject& subject : subjects)
        std::printf("  %-8s %s\n", subject.label.c_str(), subject.program.c_str());
    bool met = true;
    PrintFigure("window created", "ms", &Sample::createdMs, subjects, {});
    PrintFigure("window mapped", "ms", &Sample::mappedMs, subjects, {});
    met =
        PrintFigure("painted (X pixels)", "ms", &Sample::paintedMs, subjects, options.goals) && met;
    PrintFigure("peak working set", "kB", &Sample::peakWorkingSetKb, subjects, {});
    PrintFigure("VmHWM (/proc)", "kB", &Sample::hwmKb, subjects, {});
    std::printf("the bare programs' own word, against the pixels on the X server:\n");
    for (const Subject& subject : subjects) {
        if (!subject.reports)
            continue;
        PrintSpread("painted (own word)", "ms", subject.label,
                    Column(subject, &Sample::reportedMs));
        std::vector<double> gaps;
        for (const Sample& sample : subject.samples)
            gaps.push_back(sample.paintedMs - sample.reportedMs);
        // Negative where the pixels were there before the word came: the
        // program sets its event after the paint, and the word goes through
        // the wineserver to the launcher.
        std::printf("   pixels on X minus own word %.1f ms (IQR %.1f ... %.1f)\n", Median(gaps),
                    Quantile(gaps, 0.25), Quantile(gaps, 0.75));
    }
    std::printf("goals: %s\n", met ? "all met" : "not all met");
    int abnormal = 0;
    for (const Subject& subject : subjects) {
        std::vector<Sample> all = subject.warmups;
        all.insert(all.end(), subject.samples.begin(), subject.samples.end());
        for (const Sample& sample : all) {
            if (sample.ending.rfind("exited 0 ", 0) != 0) {
                std::printf("%s did not end normally after WM_CLOSE in one run: %s\n",
                            subject.label.c_str(), sample.ending.c_str());
                ++abnormal;
            }
        }
    }
    if (abnormal == 0)
        std::printf("after WM_CLOSE every run ended normally (exit code 0)\n");
    std::printf("each run, painted ms / peak working set kB (warm-up runs first, in brackets;"
                " the first one of the first subject is the fresh prefix's first start):\n");
    for (const Subject& subject : subjects) {
        std::printf("  %-8s", subject.label.c_str());
        for (const Sample& sample : subject.warmups)
            std::printf("  [%.0f/%.0f]", sample.paintedMs, sample.peakWorkingSetKb);
        for (const Sample& sample : subject.samples)
            std::printf("  %.0f/%.0f", sample.paintedMs, sample.peakWorkingSetKb);
        std::printf("\n");
    }
    return 0;
}
