#include "wayland_keyboard.h"

#include <QGuiApplication>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && defined(QT_FEATURE_wayland) && QT_FEATURE_wayland == 1
#define KESVO_QT_WAYLAND_APPLICATION 1
#elif __has_include(<qpa/qplatformnativeinterface.h>)
#include <qpa/qplatformnativeinterface.h> // Qt 6.4 hands out its display only here
#endif

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kesvo {
namespace {

// wl_keyboard.release came with version 3; versions up to 7 send nothing we cannot take.
constexpr std::uint32_t kSeatVersion = 7;
constexpr std::uint32_t kSeatReleaseVersion = 3;
// A compiled keymap is some 60 KiB; anything far larger is not one.
constexpr std::uint32_t kMaxKeymapSize = 16u << 20;

wl_display* QtDisplay() {
#ifdef KESVO_QT_WAYLAND_APPLICATION
    auto* wayland = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>() : nullptr;
    return wayland ? wayland->display() : nullptr;
#elif __has_include(<qpa/qplatformnativeinterface.h>)
    QPlatformNativeInterface* native = qGuiApp ? QGuiApplication::platformNativeInterface() : nullptr;
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
#else
    return nullptr;
#endif
}

} // namespace

std::unique_ptr<CWaylandKeyboard> CWaylandKeyboard::OnQtDisplay() {
    // Other platforms answer for the display too (with something else): only Qt's Wayland
    // platform has one.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    return OnDisplay(QtDisplay());
}

std::unique_ptr<CWaylandKeyboard> CWaylandKeyboard::OnDisplay(wl_display* display) {
    if (!display) return nullptr;
    std::unique_ptr<CWaylandKeyboard> keyboard(new CWaylandKeyboard(display));
    if (!keyboard->Connect()) return nullptr;
    return keyboard;
}

CWaylandKeyboard::~CWaylandKeyboard() {
    if (m_keyboard) {
        if (m_seatVersion >= kSeatReleaseVersion)
            wl_keyboard_release(m_keyboard);
        else
            wl_keyboard_destroy(m_keyboard);
    }
    if (m_seat) wl_seat_destroy(m_seat);
    if (m_registry) wl_registry_destroy(m_registry);
    if (m_wrapper) wl_proxy_wrapper_destroy(m_wrapper);
    if (m_queue) {
        wl_display_flush(m_display);
        wl_event_queue_destroy(m_queue);
    }
}

bool CWaylandKeyboard::Connect() {
    // Our objects live on a queue of their own: Qt dispatches its queue on its own schedule
    // and would otherwise run our handlers, or we its.
    m_queue = wl_display_create_queue(m_display);
    m_wrapper = m_queue ? static_cast<wl_display*>(wl_proxy_create_wrapper(m_display)) : nullptr;
    if (!m_wrapper) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
    m_registry = wl_display_get_registry(m_wrapper);
    static const wl_registry_listener kRegistryListener = {&OnGlobal, &OnGlobalRemove};
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
    // The globals, then the seat's capabilities (and so the keyboard), then its keymap.
    for (int round = 0; round < 3; ++round)
        if (wl_display_roundtrip_queue(m_display, m_queue) < 0) return false;
    return m_keyboard != nullptr;
}

void CWaylandKeyboard::SetKeymapHandler(KeymapHandler onKeymap) {
    m_onKeymap = std::move(onKeymap);
    if (m_onKeymap && !m_unhandledKeymap.empty()) m_onKeymap(std::exchange(m_unhandledKeymap, {}));
}

void CWaylandKeyboard::Dispatch() {
    if (m_queue) wl_display_dispatch_queue_pending(m_display, m_queue);
}

void CWaylandKeyboard::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                std::uint32_t version) {
    auto* self = static_cast<CWaylandKeyboard*>(data);
    if (self->m_seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    self->m_seatVersion = std::min(version, kSeatVersion);
    self->m_seat =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, self->m_seatVersion));
    static const wl_seat_listener kSeatListener = {&OnCapabilities, &OnSeatName};
    wl_seat_add_listener(self->m_seat, &kSeatListener, self);
}

void CWaylandKeyboard::OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

void CWaylandKeyboard::OnSeatName(void*, wl_seat*, const char*) {}

void CWaylandKeyboard::OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<CWaylandKeyboard*>(data);
    if (self->m_keyboard || !(capabilities & WL_SEAT_CAPABILITY_KEYBOARD)) return;
    self->m_keyboard = wl_seat_get_keyboard(seat);
    static const wl_keyboard_listener kKeyboardListener = {
        &OnKeymap,
        [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},                      // enter
        [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},                                 // leave
        [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}, // key: Qt's
        &OnModifiers,
        [](void*, wl_keyboard*, std::int32_t, std::int32_t) {}, // repeat_info
    };
    wl_keyboard_add_listener(self->m_keyboard, &kKeyboardListener, self);
}

void CWaylandKeyboard::OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                                std::uint32_t size) {
    auto* self = static_cast<CWaylandKeyboard*>(data);
    std::string text;
    // A file shorter than the size given would fault on reading the mapping beyond its end.
    struct stat file {};
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && size <= kMaxKeymapSize &&
        fstat(fd, &file) == 0 && file.st_size >= static_cast<off_t>(size)) {
        // Private: from version 7 on the compositor may share one read-only mapping.
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            const auto* chars = static_cast<const char*>(map);
            text.assign(chars, strnlen(chars, size));
            munmap(map, size);
        }
    }
    close(fd);
    // A keymap that cannot be read leaves the one before in force.
    if (text.empty()) return;
    if (self->m_onKeymap)
        self->m_onKeymap(text);
    else
        self->m_unhandledKeymap = std::move(text);
}

void CWaylandKeyboard::OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                                   std::uint32_t, std::uint32_t group) {
    static_cast<CWaylandKeyboard*>(data)->m_group = group;
}

} // namespace kesvo
