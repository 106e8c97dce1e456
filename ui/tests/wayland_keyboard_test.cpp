// The compositor's keymap on Wayland: our own keyboard against a small compositor in the
// test (one seat with a keyboard, on a socket pair), and the key mapping that follows it.
#include "key_mapper.h"
#include "key_table.h"
#include "wayland_keyboard.h"

#include <QKeyEvent>
#include <QtTest>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-server.h>
#include <xkbcommon/xkbcommon.h>

#include <functional>
#include <string>
#include <thread>

using namespace kesvo;

namespace {

// X keycodes (evdev + 8): the ;+ key of JP (;: on US), the 8 key, the E key, keypad 1.
constexpr std::uint32_t kKeySemicolon = 47, kKey8 = 17, kKeyE = 26, kKp1 = 87;
// xkb modifier bits as a compositor sends them.
constexpr std::uint32_t kShift = 0x1, kNumLock = 0x10;

std::string KeymapText(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names{"evdev", "pc105", layout, "", nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    std::string result = text ? text : "";
    free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return result;
}

// A compositor with one seat and its keyboard; the client end of the connection is
// display(). It sends the keymap when a keyboard is made, as compositors do.
class FakeCompositor {
public:
    explicit FakeCompositor(std::string keymap) : m_keymap(std::move(keymap)) {
        int fds[2];
        m_server = wl_display_create();
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
        m_client = wl_client_create(m_server, fds[0]);
        m_display = wl_display_connect_to_fd(fds[1]);
        wl_global_create(m_server, &wl_seat_interface, 5, this, &BindSeat);
    }
    ~FakeCompositor() {
        if (m_display) wl_display_disconnect(m_display);
        if (m_client) wl_client_destroy(m_client); // the display leaves its clients alone
        wl_display_destroy(m_server);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    wl_display* display() const { return m_display; }

    // Answers the client while connect runs (it waits for the compositor's replies).
    std::unique_ptr<CWaylandKeyboard> Connect() {
        std::thread server([this] { wl_display_run(m_server); });
        auto keyboard = CWaylandKeyboard::OnDisplay(m_display);
        wl_display_terminate(m_server);
        server.join();
        return keyboard;
    }

    // A new layout, as after a layout switch; the client reads it but runs nothing yet.
    // claimedSize: a size the file does not have (and then the text comes without its NUL).
    void SendKeymap(const std::string& text, std::uint32_t format = WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1,
                    std::uint32_t claimedSize = 0) {
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        QVERIFY(fd >= 0);
        const std::size_t length = text.size() + (claimedSize ? 0 : 1);
        QCOMPARE(write(fd, text.c_str(), length), ssize_t(length));
        wl_keyboard_send_keymap(m_keyboard, format, fd, claimedSize ? claimedSize : std::uint32_t(length));
        close(fd);
        Deliver();
    }
    void SendModifiers(std::uint32_t locked, std::uint32_t group) {
        wl_keyboard_send_modifiers(m_keyboard, wl_display_next_serial(m_server), 0, 0, locked, group);
        Deliver();
    }

private:
    // What a platform's reading thread does: the events go to their queues, undispatched.
    void Deliver() {
        wl_display_flush_clients(m_server);
        while (wl_display_prepare_read(m_display) != 0) wl_display_dispatch_pending(m_display);
        wl_display_read_events(m_display);
    }

    static void BindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        static const struct wl_seat_interface kSeat = {
            [](wl_client*, wl_resource*, std::uint32_t) {}, // get_pointer
            &GetKeyboard,
            [](wl_client*, wl_resource*, std::uint32_t) {}, // get_touch
            [](wl_client*, wl_resource* seat) { wl_resource_destroy(seat); },
        };
        wl_resource* seat = wl_resource_create(client, &::wl_seat_interface, int(version), id);
        wl_resource_set_implementation(seat, &kSeat, data, nullptr);
        wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_KEYBOARD);
    }
    static void GetKeyboard(wl_client* client, wl_resource* seat, std::uint32_t id) {
        static const struct wl_keyboard_interface kKeyboard = {
            [](wl_client*, wl_resource* keyboard) { wl_resource_destroy(keyboard); },
        };
        auto* self = static_cast<FakeCompositor*>(wl_resource_get_user_data(seat));
        self->m_keyboard =
            wl_resource_create(client, &::wl_keyboard_interface, wl_resource_get_version(seat), id);
        wl_resource_set_implementation(self->m_keyboard, &kKeyboard, self, nullptr);
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd < 0 || write(fd, self->m_keymap.c_str(), self->m_keymap.size() + 1) < 0) return;
        wl_keyboard_send_keymap(self->m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                std::uint32_t(self->m_keymap.size() + 1));
        close(fd);
    }

    std::string m_keymap;
    wl_display* m_server = nullptr;
    wl_client* m_client = nullptr;
    wl_display* m_display = nullptr;
    wl_resource* m_keyboard = nullptr;
};

// A key event as Qt's Wayland platform makes it: the X keycode, xkb's modifier mask, and
// for JIS keys often no Qt key at all.
int VkOfKey(const CKeyMapper& mapper, std::uint32_t scanCode, std::uint32_t modifiers) {
    const QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, scanCode, 0, modifiers);
    return mapper.VirtualKeyFor(event);
}

} // namespace

class WaylandKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void keymapOnConnect();
    void newKeymapAndGroupWaitForDispatch();
    void unreadableKeymapIsDropped();
    void coreState_data();
    void coreState();
    void mapperFollowsTheCompositor();
};

void WaylandKeyboardTest::keymapOnConnect() {
    const std::string us = KeymapText("us");
    FakeCompositor compositor(us);
    QVERIFY(compositor.display());
    auto keyboard = compositor.Connect();
    QVERIFY(keyboard && keyboard->HasKeyboard());
    // The keymap came while connecting, before anyone asked for it: it is handed over.
    std::string got;
    keyboard->SetKeymapHandler([&got](const std::string& text) { got = text; });
    QCOMPARE(got, us);
    QCOMPARE(keyboard->Group(), 0u);
}

void WaylandKeyboardTest::newKeymapAndGroupWaitForDispatch() {
    FakeCompositor compositor(KeymapText("us"));
    auto keyboard = compositor.Connect();
    QVERIFY(keyboard);
    int keymaps = 0;
    std::string last;
    keyboard->SetKeymapHandler([&](const std::string& text) { ++keymaps, last = text; });
    const std::string jp = KeymapText("jp");
    compositor.SendKeymap(jp);
    compositor.SendModifiers(0, 1);
    // Qt dispatching its own queue runs none of ours; our Dispatch does, and never waits.
    wl_display_dispatch_pending(compositor.display());
    QCOMPARE(keymaps, 1);
    QCOMPARE(keyboard->Group(), 0u);
    keyboard->Dispatch();
    QCOMPARE(keymaps, 2);
    QCOMPARE(last, jp);
    QCOMPARE(keyboard->Group(), 1u);
    keyboard->Dispatch();
    QCOMPARE(keymaps, 2);
}

void WaylandKeyboardTest::unreadableKeymapIsDropped() {
    FakeCompositor compositor(KeymapText("jp"));
    CKeyMapper mapper;
    mapper.FollowWayland(compositor.Connect());
    QVERIFY(mapper.IsValid());
    compositor.SendKeymap("xkb_keymap { this is no keymap", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1);
    compositor.SendKeymap(KeymapText("us"), WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP);
    // A size past the file's end is refused: reading the mapping there can fault.
    compositor.SendKeymap(KeymapText("us"), WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, 1u << 20);
    // Still the JP keymap: ;+ is ＋.
    QCOMPARE(VkOfKey(mapper, kKeySemicolon, 0), vk::OemPlus);
}

void WaylandKeyboardTest::coreState_data() {
    QTest::addColumn<uint>("modifiers");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("state");
    QTest::newRow("Shift") << 0x1u << 0u << 0x1u;
    QTest::newRow("Num Lock") << 0x10u << 0u << 0x10u;
    QTest::newRow("second group") << 0u << 1u << (1u << 13);
    QTest::newRow("Num Lock, fourth group") << 0x10u << 3u << (0x10u | 3u << 13);
    QTest::newRow("virtual modifier bits are no X bits") << 0x1100u << 0u << 0u;
}

void WaylandKeyboardTest::coreState() {
    QFETCH(uint, modifiers);
    QFETCH(uint, group);
    QFETCH(uint, state);
    QCOMPARE(CoreStateFromWayland(modifiers, group), state);
}

void WaylandKeyboardTest::mapperFollowsTheCompositor() {
    FakeCompositor compositor(KeymapText("us,jp"));
    CKeyMapper mapper;
    mapper.FollowWayland(compositor.Connect());
    QVERIFY(mapper.IsValid());
    QCOMPARE(VkOfKey(mapper, kKeySemicolon, 0), vk::Oem1); // US ;: is ×
    // Switched to the second layout: the group comes with the modifiers, not the key.
    compositor.SendModifiers(0, 1);
    QCOMPARE(VkOfKey(mapper, kKeySemicolon, 0), vk::OemPlus); // JP ;+ is ＋
    QCOMPARE(VkOfKey(mapper, kKey8, kShift), int('8'));       // JP Shift+8 shows "(", is 8
    // Num Lock from the key's own modifier mask.
    QCOMPARE(VkOfKey(mapper, kKp1, kNumLock), vk::Numpad0 + 1);
    QCOMPARE(VkOfKey(mapper, kKp1, 0), vk::End);
    // A new keymap, as after choosing a layout in the desktop's settings.
    compositor.SendKeymap(KeymapText("jp"));
    compositor.SendModifiers(0, 0);
    QCOMPARE(VkOfKey(mapper, kKeySemicolon, 0), vk::OemPlus);
    compositor.SendKeymap(KeymapText("us"));
    QCOMPARE(VkOfKey(mapper, kKeySemicolon, kShift), vk::Oem1);
    // No Latin letters: the key where US has E is still EXP, as on X11.
    compositor.SendKeymap(KeymapText("ru"));
    QCOMPARE(VkOfKey(mapper, kKeyE, 0), int('E'));
}

QTEST_GUILESS_MAIN(WaylandKeyboardTest)
#include "wayland_keyboard_test.moc"
