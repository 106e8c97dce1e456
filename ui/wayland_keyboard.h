// The compositor's keymap on Wayland. Qt keeps the keymap of its own keyboard to itself,
// so a second keyboard of ours on Qt's connection receives the same keymap (again whenever
// the layout changes) and the layout group of the modifiers events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct wl_display;
struct wl_event_queue;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;

namespace kesvo {

class CWaylandKeyboard {
public:
    using KeymapHandler = std::function<void(const std::string& text)>;

    // A keyboard on the Wayland connection of Qt's platform; null off Wayland or when the
    // compositor offers no keyboard.
    static std::unique_ptr<CWaylandKeyboard> OnQtDisplay();
    // The same on any connection (tests bring their own compositor).
    static std::unique_ptr<CWaylandKeyboard> OnDisplay(wl_display* display);
    ~CWaylandKeyboard();
    CWaylandKeyboard(const CWaylandKeyboard&) = delete;
    CWaylandKeyboard& operator=(const CWaylandKeyboard&) = delete;

    // onKeymap gets each keymap (XKB text) as it comes, starting with the newest one that
    // came before.
    void SetKeymapHandler(KeymapHandler onKeymap);
    // Handles the events that have been read already, without waiting. The compositor sends
    // a new keymap or group before the keys it applies to, so once Qt delivers a key, what
    // came before it is here too.
    void Dispatch();
    // The layout group of the last modifiers event (Qt's modifier mask leaves it out).
    std::uint32_t Group() const { return m_group; }
    bool HasKeyboard() const { return m_keyboard != nullptr; }

private:
    explicit CWaylandKeyboard(wl_display* display) : m_display(display) {}
    bool Connect();

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void OnSeatName(void* data, wl_seat* seat, const char* name);
    static void OnKeymap(void* data, wl_keyboard* keyboard, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size);
    static void OnModifiers(void* data, wl_keyboard* keyboard, std::uint32_t serial, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t group);

    wl_display* m_display;
    KeymapHandler m_onKeymap;
    std::string m_unhandledKeymap; // until there is a handler
    wl_event_queue* m_queue = nullptr;
    wl_display* m_wrapper = nullptr; // Qt's display, with our events on our own queue
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    std::uint32_t m_seatVersion = 0;
    wl_keyboard* m_keyboard = nullptr;
    std::uint32_t m_group = 0;
};

} // namespace kesvo
