// key_paint: key press to pixels of several X programs, side by side on one X server.
//   key_paint [--rounds N] [--warmup N] [--raw FILE] PROGRAMS-FILE
// Each line of PROGRAMS-FILE is one program, fields separated by tabs:
//   name  setup-keys  timed-key  prefill-keys  command [args...]
// Keys are X keysym names separated by blanks ("-" for none); "{d}" stands for a digit
// that goes 1, 2 ... 9 from trial to trial, so that every timed key changes the window.
// All programs run at once, each in its own cell of the screen, and take turns: in every
// round each program has one trial, in an order that rotates from round to round.
//
// A trial: give the program the keyboard focus, press the setup keys (each followed by a
// quiet screen), take the window's image, wait until no window of any program has been
// damaged for a while, press the timed key through XTest (flushed), collect the damage
// reports of the program's windows until the screen is quiet again, release the key,
// collect again, and take the image once more. The pixels that differ between the two images are where the
// key showed; the latency is the time from the press to the first damage report that touches them. A trial
// whose images do not differ failed: the key showed nothing.
//
// Prints, per program, the median, p90 and p99 in ms, the ratios of the median to the
// first program's (the floor), the damage rectangles per key and the rectangles that
// came before the one that showed the key.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kMapTimeoutMs = 30000;
constexpr double kReadyQuietMs = 500; // a program is ready once its windows are this quiet
constexpr double kReadyTimeoutMs = 15000;
constexpr double kQuietMs = 60;          // the screen counts as idle after this long undamaged
constexpr double kQuietCapMs = 1500;     // a program that never stops painting (a blinking cursor)
constexpr double kTrialTimeoutMs = 3000; // a key that shows nothing in this long failed
constexpr int kCellW = 640;
constexpr int kCellH = 800;
constexpr int kColumns = 4;    // twelve cells on the 2560x2400 screen of bench/latency/run
constexpr int kLeastSide = 20; // pixels: a smaller mapped window is a helper

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> Own(T* p) {
    return Reply<T>(p, &std::free);
}

struct KeysymName {
    const char* name;
    xcb_keysym_t keysym;
};
// The keys that the programs files use; digits are their own keysyms.
constexpr KeysymName kKeysyms[] = {
    {"BackSpace", 0xff08}, {"Return", 0xff0d}, {"Escape", 0xff1b},   {"Delete", 0xffff},
    {"equal", 0x003d},     {"plus", 0x002b},   {"KP_Enter", 0xff8d}, {"KP_Add", 0xffab},
};

xcb_keysym_t KeysymFor(const std::string& name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<xcb_keysym_t>(name[0]);
    for (const KeysymName& k : kKeysyms)
        if (name == k.name) return k.keysym;
    return 0;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct Program {
    std::string name;
    std::vector<std::string> setup, prefill;
    std::string timed;
    std::vector<std::string> argv;
    pid_t pid = 0;
    xcb_window_t top = XCB_WINDOW_NONE;
    std::vector<double> ms;
    long rects = 0, rectsBefore = 0, failed = 0;
};

struct Damaged {
    std::size_t program;
    int dx, dy; // the window's offset in its top-level window
};

class Bench {
public:
    explicit Bench(xcb_connection_t* c) : c_(c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        const auto dmg = xcb_get_extension_data(c, &xcb_damage_id);
        damageEvent_ = dmg && dmg->present ? dmg->first_event + XCB_DAMAGE_NOTIFY : -1;
        Own(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        minKeycode_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto map = Own(xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
        if (map) {
            perKeycode_ = map->keysyms_per_keycode;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
            keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
        }
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
        Sync();
    }

    bool ok() const { return damageEvent_ >= 0 && !keysyms_.empty(); }

    // The keycode whose first keysym is the one named (so that no Shift is needed).
    xcb_keycode_t Keycode(const std::string& name) const {
        const xcb_keysym_t sym = KeysymFor(name);
        for (std::size_t i = 0; sym && i < keysyms_.size(); i += perKeycode_)
            if (keysyms_[i] == sym) return static_cast<xcb_keycode_t>(minKeycode_ + i / perKeycode_);
        return 0;
    }

    bool Start(Program& p, std::size_t index) {
        std::vector<char*> argv;
        for (std::string& a : p.argv) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        // The programs' output goes with the diagnostics, never into the table.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, STDERR_FILENO, STDOUT_FILENO);
        const int failed = posix_spawnp(&p.pid, argv[0], &files, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        if (failed) {
            std::fprintf(stderr, "key_paint: cannot start %s\n", argv[0]);
            p.pid = 0;
            return false;
        }
        p.top = WaitForMap(NowMs() + kMapTimeoutMs);
        if (p.top == XCB_WINDOW_NONE) {
            std::fprintf(stderr, "key_paint: %s mapped no window\n", p.name.c_str());
            return false;
        }
        // No window manager: each program gets its own cell, so that none hides another.
        const std::uint32_t where[] = {static_cast<std::uint32_t>(index % kColumns * kCellW),
                                       static_cast<std::uint32_t>(index / kColumns * kCellH)};
        xcb_configure_window(c_, p.top, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, where);
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, p.top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        Watch(index, p.top, 0, 0);
        WaitQuiet(kReadyQuietMs, kReadyTimeoutMs);
        if (!p.prefill.empty()) {
            Focus(p);
            for (const std::string& k : p.prefill) {
                Press(k);
                usleep(5000);
            }
            WaitQuiet(kReadyQuietMs, kReadyTimeoutMs);
        }
        return true;
    }

    // One trial of program index; digit is what "{d}" stands for.
    void Trial(std::vector<Program>& programs, std::size_t index, char digit, bool record, std::FILE* raw) {
        Program& p = programs[index];
        Focus(p);
        WaitQuiet(kQuietMs, kQuietCapMs);
        for (const std::string& k : p.setup) {
            Press(Expand(k, digit));
            WaitQuiet(kQuietMs, kQuietCapMs);
        }
        const std::vector<std::uint8_t> before = Image(p.top, width_, height_);
        WaitQuiet(kQuietMs, kQuietCapMs);
        events_.clear();
        // The press alone first, and the release once its paints are done, as a finger
        // lifts long after the digit shows: the paints of both count for the key.
        Press(Expand(p.timed, digit), true, false);
        const double t0 = NowMs();
        Collect(t0);
        Press(Expand(p.timed, digit), false, true);
        Collect(NowMs());
        const std::vector<std::uint8_t> after = Image(p.top, width_, height_);
        const Rect changed = Difference(before, after, width_, height_);
        if (!record) return;
        double shown = -1;
        long rects = 0, before_ = 0;
        for (const Event& e : events_) {
            if (e.program != index) continue;
            ++rects;
            if (shown < 0 && e.rect.meets(changed))
                shown = e.t - t0;
            else if (shown < 0)
                ++before_;
        }
        if (changed.empty() || shown < 0) {
            ++p.failed;
        } else {
            p.ms.push_back(shown);
            p.rects += rects;
            p.rectsBefore += before_;
        }
        if (raw) {
            std::fprintf(raw, "%s t0=%.3f ms=%.3f rects=%ld before=%ld changed=%dx%d+%d+%d", p.name.c_str(),
                         t0, shown, rects, before_, changed.w, changed.h, changed.x, changed.y);
            for (const Event& e : events_)
                if (e.program == index)
                    std::fprintf(raw, " %dx%d+%d+%d@%.3f", e.rect.w, e.rect.h, e.rect.x, e.rect.y, e.t - t0);
            std::fprintf(raw, "\n");
        }
    }

    void StopAll(std::vector<Program>& programs) {
        for (Program& p : programs)
            if (p.pid > 0) kill(-p.pid, SIGKILL);
        for (Program& p : programs)
            if (p.pid > 0) waitpid(p.pid, nullptr, 0);
    }

private:
    struct Event {
        std::size_t program;
        Rect rect; // in the top-level window's coordinates
        double t;
    };

    void Sync() { Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    static std::string Expand(const std::string& key, char digit) {
        return key == "{d}" ? std::string(1, digit) : key;
    }

    // Sends the key's press, its release, or both.
    void Press(const std::string& name, bool down = true, bool up = true) {
        const xcb_keycode_t code = Keycode(name);
        if (!code) {
            std::fprintf(stderr, "key_paint: no key for \"%s\"\n", name.c_str());
            return;
        }
        if (down) xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        if (up) xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    void Focus(const Program& p) {
        if (focused_ == p.top) return;
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, p.top, XCB_CURRENT_TIME);
        Sync();
        focused_ = p.top;
    }

    // Damage reports for the window and everything under it (a toolkit that gives every
    // control its own X window paints into those).
    void Watch(std::size_t program, xcb_window_t w, int dx, int dy) {
        const xcb_damage_damage_t d = xcb_generate_id(c_);
        xcb_damage_create(c_, d, w, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        watched_[w] = {program, dx, dy};
        auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) return;
        const xcb_window_t* kids = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto g = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, kids[i]), nullptr));
            if (g) Watch(program, kids[i], dx + g->x + g->border_width, dy + g->y + g->border_width);
        }
    }

    // Handles the events that are there; returns whether any damage came.
    bool Drain() {
        bool damaged = false;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
            if ((ev->response_type & 0x7F) == damageEvent_) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                const auto it = watched_.find(d->drawable);
                if (it != watched_.end()) {
                    damaged = true;
                    events_.push_back({it->second.program,
                                       {d->area.x + it->second.dx, d->area.y + it->second.dy, d->area.width,
                                        d->area.height},
                                       NowMs()});
                }
            } else if ((ev->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (!m->override_redirect) mapped_.push_back(m->window);
            }
            std::free(ev);
        }
        return damaged;
    }

    bool WaitReadable(double ms) {
        pollfd fd = {xcb_get_file_descriptor(c_), POLLIN, 0};
        return poll(&fd, 1, std::max(0, static_cast<int>(ms))) > 0;
    }

    // Waits until no watched window has been damaged for quietMs, at most capMs.
    void WaitQuiet(double quietMs, double capMs) {
        const double end = NowMs() + capMs;
        double last = NowMs();
        while (NowMs() < end && NowMs() - last < quietMs) {
            WaitReadable(std::min(quietMs - (NowMs() - last), end - NowMs()) + 1);
            if (Drain()) last = NowMs();
        }
        events_.clear();
    }

    // The damage after the press, until the screen is quiet (or the trial times out).
    void Collect(double t0) {
        double last = t0;
        while (NowMs() - t0 < kTrialTimeoutMs && NowMs() - last < std::max(kQuietMs, 4 * (last - t0))) {
            WaitReadable(kQuietMs);
            if (Drain()) last = NowMs();
        }
    }

    xcb_window_t WaitForMap(double deadline) {
        mapped_.clear();
        while (NowMs() < deadline) {
            Drain();
            // Some toolkits map a tiny helper window first (KDE's 1x1 one): not the window.
            for (const xcb_window_t w : mapped_) {
                auto g = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
                if (g && g->width >= kLeastSide && g->height >= kLeastSide) return w;
            }
            mapped_.clear();
            WaitReadable(deadline - NowMs());
        }
        return XCB_WINDOW_NONE;
    }

    // The window's pixels (32 bits each), with its size.
    std::vector<std::uint8_t> Image(xcb_window_t w, int& width, int& height) {
        auto g = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
        if (!g) return {};
        width = g->width;
        height = g->height;
        auto img = Own(xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr));
        if (!img) return {};
        const std::uint8_t* data = xcb_get_image_data(img.get());
        return {data, data + xcb_get_image_data_length(img.get())};
    }

    static Rect Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w,
                           int h) {
        if (a.size() != b.size() || a.size() != static_cast<std::size_t>(w) * h * 4) return {};
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                if (std::memcmp(&a[i], &b[i], 3) != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    int damageEvent_;
    int minKeycode_ = 8;
    std::size_t perKeycode_ = 1;
    std::vector<xcb_keysym_t> keysyms_;
    std::map<xcb_window_t, Damaged> watched_;
    std::vector<Event> events_;
    std::vector<xcb_window_t> mapped_;
    xcb_window_t focused_ = XCB_WINDOW_NONE;
    int width_ = 0, height_ = 0;
};

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        if (w != "-") out.push_back(w);
    return out;
}

bool ReadPrograms(const char* path, std::vector<Program>& programs) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f.size() != 5) {
            std::fprintf(stderr, "key_paint: a line needs 5 tab-separated fields: %s\n", line.c_str());
            return false;
        }
        Program p;
        p.name = f[0];
        p.setup = Words(f[1]);
        p.timed = f[2];
        p.prefill = Words(f[3]);
        p.argv = Words(f[4]);
        programs.push_back(std::move(p));
    }
    return !programs.empty();
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 200, warmup = 20;
    const char* rawPath = nullptr;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--warmup"))
            warmup = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--raw"))
            rawPath = argv[i + 1];
        else
            break;
    }
    std::vector<Program> programs;
    if (i + 1 != argc || !ReadPrograms(argv[i], programs)) {
        std::fprintf(stderr, "usage: key_paint [--rounds N] [--warmup N] [--raw FILE] PROGRAMS-FILE\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "key_paint: cannot open the display\n");
        return 2;
    }
    Bench bench(c);
    if (!bench.ok()) {
        std::fprintf(stderr, "key_paint: the X server has no DAMAGE extension or no keyboard map\n");
        return 2;
    }
    std::FILE* raw = rawPath ? std::fopen(rawPath, "w") : nullptr;

    std::vector<std::size_t> running;
    for (std::size_t k = 0; k < programs.size(); ++k) {
        if (bench.Start(programs[k], k))
            running.push_back(k);
        else
            std::fprintf(stderr, "key_paint: leaving out %s\n", programs[k].name.c_str());
    }
    const std::size_t n = running.size();
    for (int r = 0; r < warmup + rounds; ++r) {
        const char digit = static_cast<char>('1' + r % 9);
        for (std::size_t k = 0; k < n; ++k)
            bench.Trial(programs, running[(k + static_cast<std::size_t>(r)) % n], digit, r >= warmup, raw);
        if ((r + 1) % 50 == 0) std::fprintf(stderr, "round %d/%d\n", r + 1, warmup + rounds);
    }
    bench.StopAll(programs);
    if (raw) std::fclose(raw);

    const double floorMedian = programs.front().ms.empty() ? 0 : Quantile(programs.front().ms, 0.5);
    std::printf("%-18s %6s %8s %8s %8s %6s %6s %9s %9s\n", "program", "keys", "median", "p90", "p99", "ratio",
                "p99/m", "rects/key", "before");
    for (const Program& p : programs) {
        if (p.ms.empty()) {
            std::printf("%-18s no key showed (%ld failed)\n", p.name.c_str(), p.failed);
            continue;
        }
        const double med = Quantile(p.ms, 0.5);
        const double keys = static_cast<double>(p.ms.size());
        std::printf("%-18s %6zu %8.3f %8.3f %8.3f %6.2f %6.2f %9.2f %9.2f", p.name.c_str(), p.ms.size(), med,
                    Quantile(p.ms, 0.9), Quantile(p.ms, 0.99), floorMedian > 0 ? med / floorMedian : 0,
                    Quantile(p.ms, 0.99) / med, static_cast<double>(p.rects) / keys,
                    static_cast<double>(p.rectsBefore) / keys);
        if (p.failed) std::printf("  (%ld keys showed nothing)", p.failed);
        std::printf("\n");
    }
    xcb_disconnect(c);
    return 0;
}
