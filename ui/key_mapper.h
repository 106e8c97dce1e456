// Key events to Windows virtual-key codes, by the key and not by the character it types,
// so that the key table works on any layout: Shift, Ctrl and Caps Lock change nothing, the
// keypad is told apart from the main keyboard, and Num Lock off turns the keypad digits
// into navigation keys, as on Windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QKeyEvent;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace kesvo {

class CWaylandKeyboard;

// The virtual-key code of a key from its keysyms without Shift (level 1) and with Shift
// (level 2); 0 when no code fits.
int VkFromKeysyms(std::uint32_t unshifted, std::uint32_t shifted);

// The fallback for key events that carry no X keycode (synthetic events, other
// platforms): Qt's key and the keypad flag, read as on a US keyboard.
int VkFromQtKey(int key, Qt::KeyboardModifiers modifiers);

// An X core state (modifier bits, layout group in bits 13-14) from what Wayland gives: the
// xkb modifier mask of the key event and the group of the last modifiers event.
std::uint32_t CoreStateFromWayland(std::uint32_t modifiers, std::uint32_t group);

// An XKB keymap (the X server's, the compositor's, or one built from layout names) read
// key by key.
class CKeyMapper {
public:
    CKeyMapper();
    ~CKeyMapper();
    CKeyMapper(const CKeyMapper&) = delete;
    CKeyMapper& operator=(const CKeyMapper&) = delete;

    // The X server's current keymap, on Qt's own connection; false off X11.
    bool LoadFromX11();
    // The compositor's keymap, kept up to date as the layout changes; false off Wayland.
    bool LoadFromWayland();
    // A keymap from XKB names ("us", "jp", "us,jp"), as setxkbmap would build it.
    bool LoadFromNames(const char* layout, const char* variant = "");
    // A keymap in XKB's text form, as a Wayland compositor sends it.
    bool LoadFromString(std::string_view text);
    bool IsValid() const { return m_keymap != nullptr; }
    // The first event code of the XKB extension on Qt's connection; 0 off X11.
    int XkbEventBase() const { return m_xkbEventBase; }

    // The code of an X keycode under an X core state (modifier bits and layout group).
    int VkFor(std::uint32_t keycode, std::uint32_t xstate) const;
    // The code of a key event: by X keycode where the event has one, else VkFromQtKey.
    // On Wayland the scan code is the same X keycode and the modifiers are xkb's.
    int VirtualKeyFor(const QKeyEvent& event) const;
    // Take keymaps and the layout group from this keyboard from now on.
    void FollowWayland(std::unique_ptr<CWaylandKeyboard> keyboard);

private:
    void Reset(xkb_keymap* keymap);

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr; // scratch state for lookups
    std::uint32_t m_numLockMask = 0;
    std::uint32_t m_shiftMask = 0;
    int m_xkbEventBase = 0;
    std::unique_ptr<CWaylandKeyboard> m_wayland;
};

// Calls reload when the X server's keymap changes (a new layout, setxkbmap, xmodmap).
// Qt itself sends no event for that, so the XKB events are read as they pass by.
class CKeymapWatcher : public QAbstractNativeEventFilter {
public:
    CKeymapWatcher(int xkbEventBase, std::function<void()> reload)
        : m_xkbEventBase(xkbEventBase), m_reload(std::move(reload)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    int m_xkbEventBase;
    std::function<void()> m_reload;
};

} // namespace kesvo
