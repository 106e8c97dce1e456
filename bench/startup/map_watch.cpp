// map_watch: one start-up measurement of an X program on the display in $DISPLAY.
//   map_watch PROGRAM [ARG...]
// Starts the program in its own process group and prints one line:
//   map_ms=<exec to the first top-level window mapped> rss_kb=<resident> anon_kb=<anonymous>
//   exit_ms=<WM_DELETE_WINDOW to the process gone>
// with the memory read from /proc/PID/smaps_rollup one second after the mapping. The
// mapping is seen as a MapNotify on the root window (SubstructureNotifyMask), so the
// display must have no window manager. Everything the program started is killed at the
// end. Exits with 1 when the program fails to map a window or to exit in time.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kMapTimeoutMs = 30000;
constexpr double kExitTimeoutMs = 5000;
constexpr unsigned kSettleMicroseconds = 1000000; // the memory is read this long after the mapping

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int PidFd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit items of a window property, empty when it is not set.
std::vector<std::uint32_t> Property32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                      xcb_atom_t type) {
    const auto cookie = xcb_get_property(c, 0, w, property, type, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

// Waits for the first top-level window that is not override-redirect to be mapped, or for
// the process to end, or for the deadline. Returns the window or XCB_WINDOW_NONE.
xcb_window_t WaitForMap(xcb_connection_t* c, int pidfd, double deadline) {
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {pidfd, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            xcb_window_t mapped = XCB_WINDOW_NONE;
            if ((ev->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (!map->override_redirect) mapped = map->window;
            }
            std::free(ev);
            if (mapped != XCB_WINDOW_NONE) return mapped;
        }
        if (xcb_connection_has_error(c)) return XCB_WINDOW_NONE;
        const double left = deadline - NowMs();
        if (left <= 0) return XCB_WINDOW_NONE;
        if (poll(fds, 2, static_cast<int>(left) + 1) > 0 && (fds[1].revents & POLLIN)) return XCB_WINDOW_NONE;
    }
}

bool WaitForExit(int pidfd, double deadline) {
    pollfd fd = {pidfd, POLLIN, 0};
    for (;;) {
        const double left = deadline - NowMs();
        if (left <= 0) return false;
        if (poll(&fd, 1, static_cast<int>(left) + 1) > 0) return true;
    }
}

// "Rss:" and "Anonymous:" of /proc/PID/smaps_rollup, in kB; -1 when unreadable.
void ReadMemory(pid_t pid, long& rssKb, long& anonKb) {
    rssKb = anonKb = -1;
    const std::string path = "/proc/" + std::to_string(pid) + "/smaps_rollup";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) rssKb = kb;
        if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) anonKb = kb;
    }
    std::fclose(f);
}

void SendDelete(xcb_connection_t* c, xcb_window_t w, xcb_atom_t protocols, xcb_atom_t deleteWindow) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = protocols;
    ev.data.data32[0] = deleteWindow;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_watch PROGRAM [ARG...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map_watch: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"); // also a round trip: the mask is in force
    const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
    const xcb_atom_t netWmPid = Atom(c, "_NET_WM_PID");

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t child = 0;
    const double start = NowMs();
    if (posix_spawnp(&child, argv[1], nullptr, &attr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "map_watch: cannot start %s\n", argv[1]);
        return 2;
    }
    const int childFd = PidFd(child);

    int status = 1;
    const xcb_window_t window = WaitForMap(c, childFd, start + kMapTimeoutMs);
    const double mapped = NowMs();
    if (window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "map_watch: %s mapped no window\n", argv[1]);
    } else {
        // The window's own process, should the program have handed over to another one.
        const auto pids = Property32(c, window, netWmPid, XCB_ATOM_CARDINAL);
        const pid_t owner = pids.empty() ? child : static_cast<pid_t>(pids[0]);
        const int ownerFd = owner == child ? childFd : PidFd(owner);
        usleep(kSettleMicroseconds);
        long rssKb = 0, anonKb = 0;
        ReadMemory(owner, rssKb, anonKb);

        const auto supported = Property32(c, window, protocols, XCB_ATOM_ATOM);
        const bool takesDelete =
            std::find(supported.begin(), supported.end(), deleteWindow) != supported.end();
        const double closing = NowMs();
        if (takesDelete) SendDelete(c, window, protocols, deleteWindow);
        const bool exited = takesDelete && ownerFd >= 0 && WaitForExit(ownerFd, closing + kExitTimeoutMs);
        const double gone = NowMs();
        std::printf("map_ms=%.2f rss_kb=%ld anon_kb=%ld exit_ms=%.2f\n", mapped - start, rssKb, anonKb,
                    exited ? gone - closing : -1.0);
        if (!exited) std::fprintf(stderr, "map_watch: %s did not exit after WM_DELETE_WINDOW\n", argv[1]);
        status = exited ? 0 : 1;
    }
    kill(-child, SIGKILL); // whatever is left of the program's process group
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    std::fflush(stdout);
    return status;
}
