#include "key_mapper.h"

#include "key_table.h"
#include "wayland_keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <iterator>
#include <string>

namespace kesvo {
namespace {

// A run of consecutive keysyms (or Qt keys) with consecutive codes.
struct Run {
    std::uint32_t first, last;
    int vkFirst;
};

template <std::size_t N> int Lookup(const Run (&runs)[N], std::uint32_t sym) {
    for (const Run& r : runs)
        if (sym >= r.first && sym <= r.last) return r.vkFirst + static_cast<int>(sym - r.first);
    return 0;
}

// Keys whose code the unshifted keysym alone decides. With Num Lock off the keypad digits
// come as KP_Home .. KP_Delete and so get the navigation codes, as on Windows.
constexpr Run kDirectKeysyms[] = {
    {XKB_KEY_0, XKB_KEY_9, '0'},
    {XKB_KEY_A, XKB_KEY_Z, 'A'},
    {XKB_KEY_a, XKB_KEY_z, 'A'},
    {XKB_KEY_KP_0, XKB_KEY_KP_9, vk::Numpad0},
    {XKB_KEY_KP_Multiply, XKB_KEY_KP_Divide, vk::Multiply}, // * + separator - . /
    {XKB_KEY_F1, XKB_KEY_F24, vk::F1},
    {XKB_KEY_BackSpace, XKB_KEY_BackSpace, vk::Back},
    {XKB_KEY_Tab, XKB_KEY_Tab, vk::Tab},
    {XKB_KEY_Return, XKB_KEY_Return, vk::Return},
    {XKB_KEY_KP_Enter, XKB_KEY_KP_Enter, vk::Return},
    {XKB_KEY_Escape, XKB_KEY_Escape, vk::Escape},
    {XKB_KEY_space, XKB_KEY_space, vk::Space},
    {XKB_KEY_KP_Space, XKB_KEY_KP_Space, vk::Space},
    {XKB_KEY_Delete, XKB_KEY_Delete, vk::Delete},
    {XKB_KEY_KP_Delete, XKB_KEY_KP_Delete, vk::Delete},
    {XKB_KEY_Insert, XKB_KEY_Insert, vk::Insert},
    {XKB_KEY_KP_Insert, XKB_KEY_KP_Insert, vk::Insert},
    {XKB_KEY_Home, XKB_KEY_Down, vk::Home}, // Home Left Up Right Down
    {XKB_KEY_Prior, XKB_KEY_Next, vk::Prior},
    {XKB_KEY_End, XKB_KEY_End, vk::End},
    {XKB_KEY_KP_Home, XKB_KEY_KP_Down, vk::Home},
    {XKB_KEY_KP_Prior, XKB_KEY_KP_Next, vk::Prior},
    {XKB_KEY_KP_End, XKB_KEY_KP_End, vk::End},
    {XKB_KEY_KP_Begin, XKB_KEY_KP_Begin, vk::Clear},
};

// The four OEM keys that Windows names after a character, whichever level it is on:
// "the key with + on it" is VK_OEM_PLUS on US (=+) and Japanese (;+) keyboards alike.
constexpr Run kOemNamedKeysyms[] = {
    {XKB_KEY_plus, XKB_KEY_plus, vk::OemPlus},
    {XKB_KEY_comma, XKB_KEY_comma, vk::OemComma},
    {XKB_KEY_minus, XKB_KEY_minus, vk::OemMinus},
    {XKB_KEY_period, XKB_KEY_period, vk::OemPeriod},
};

// The other OEM keys, by the character of their unshifted level first.
constexpr Run kOemOtherKeysyms[] = {
    {XKB_KEY_semicolon, XKB_KEY_semicolon, vk::Oem1},
    {XKB_KEY_colon, XKB_KEY_colon, vk::Oem1}, // the Japanese :* key
    {XKB_KEY_slash, XKB_KEY_slash, vk::Oem2},
    {XKB_KEY_question, XKB_KEY_question, vk::Oem2},
    {XKB_KEY_grave, XKB_KEY_grave, vk::Oem3},
    {XKB_KEY_at, XKB_KEY_at, vk::Oem3}, // the Japanese @` key
    {XKB_KEY_asciitilde, XKB_KEY_asciitilde, vk::Oem3},
    {XKB_KEY_bracketleft, XKB_KEY_bracketleft, vk::Oem4},
    {XKB_KEY_braceleft, XKB_KEY_braceleft, vk::Oem4},
    {XKB_KEY_backslash, XKB_KEY_backslash, vk::Oem5},
    {XKB_KEY_bar, XKB_KEY_bar, vk::Oem5},
    {XKB_KEY_bracketright, XKB_KEY_bracketright, vk::Oem6},
    {XKB_KEY_braceright, XKB_KEY_braceright, vk::Oem6},
    {XKB_KEY_apostrophe, XKB_KEY_apostrophe, vk::Oem7},
    {XKB_KEY_quotedbl, XKB_KEY_quotedbl, vk::Oem7},
    {XKB_KEY_asciicircum, XKB_KEY_asciicircum, vk::Oem7}, // the Japanese ^~ key
    {XKB_KEY_less, XKB_KEY_less, vk::Oem102},             // the extra key of ISO boards
    {XKB_KEY_greater, XKB_KEY_greater, vk::Oem102},
};

// Qt keys of the keypad (with Qt::KeypadModifier); the rest fall through to kQtKeys.
constexpr Run kQtKeypadKeys[] = {
    {Qt::Key_0, Qt::Key_9, vk::Numpad0},          {Qt::Key_Asterisk, Qt::Key_Asterisk, vk::Multiply},
    {Qt::Key_Plus, Qt::Key_Plus, vk::Add},        {Qt::Key_Comma, Qt::Key_Comma, vk::Separator},
    {Qt::Key_Minus, Qt::Key_Minus, vk::Subtract}, {Qt::Key_Period, Qt::Key_Period, vk::Decimal},
    {Qt::Key_Slash, Qt::Key_Slash, vk::Divide},   {Qt::Key_Clear, Qt::Key_Clear, vk::Clear},
};

// Qt keys as a US keyboard makes them; a shifted character gives its key's code.
constexpr Run kQtKeys[] = {
    {Qt::Key_0, Qt::Key_9, '0'},
    {Qt::Key_A, Qt::Key_Z, 'A'},
    {Qt::Key_F1, Qt::Key_F24, vk::F1},
    {Qt::Key_Backspace, Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, Qt::Key_Tab, vk::Tab},
    {Qt::Key_Return, Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, Qt::Key_Enter, vk::Return},
    {Qt::Key_Escape, Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, Qt::Key_Space, vk::Space},
    {Qt::Key_Insert, Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, Qt::Key_Delete, vk::Delete},
    {Qt::Key_Home, Qt::Key_Home, vk::Home},
    {Qt::Key_End, Qt::Key_End, vk::End},
    {Qt::Key_Left, Qt::Key_Left, vk::Left},
    {Qt::Key_Up, Qt::Key_Up, vk::Up},
    {Qt::Key_Right, Qt::Key_Right, vk::Right},
    {Qt::Key_Down, Qt::Key_Down, vk::Down},
    {Qt::Key_PageUp, Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, Qt::Key_PageDown, vk::Next},
    {Qt::Key_Clear, Qt::Key_Clear, vk::Clear},
    {Qt::Key_ParenRight, Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, Qt::Key_Exclam, '1'},
    {Qt::Key_At, Qt::Key_At, '2'},
    {Qt::Key_NumberSign, Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, Qt::Key_ParenLeft, '9'},
    {Qt::Key_Colon, Qt::Key_Semicolon, vk::Oem1},
    {Qt::Key_Equal, Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_Plus, Qt::Key_Plus, vk::OemPlus},
    {Qt::Key_Comma, Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, Qt::Key_Less, vk::OemComma},
    {Qt::Key_Minus, Qt::Key_Minus, vk::OemMinus},
    {Qt::Key_Underscore, Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Period, Qt::Key_Period, vk::OemPeriod},
    {Qt::Key_Greater, Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, Qt::Key_Slash, vk::Oem2},
    {Qt::Key_Question, Qt::Key_Question, vk::Oem2},
    {Qt::Key_QuoteLeft, Qt::Key_QuoteLeft, vk::Oem3},
    {Qt::Key_AsciiTilde, Qt::Key_AsciiTilde, vk::Oem3},
    {Qt::Key_BracketLeft, Qt::Key_BracketLeft, vk::Oem4},
    {Qt::Key_BraceLeft, Qt::Key_BraceLeft, vk::Oem4},
    {Qt::Key_Backslash, Qt::Key_Backslash, vk::Oem5},
    {Qt::Key_Bar, Qt::Key_Bar, vk::Oem5},
    {Qt::Key_BracketRight, Qt::Key_BracketRight, vk::Oem6},
    {Qt::Key_BraceRight, Qt::Key_BraceRight, vk::Oem6},
    {Qt::Key_Apostrophe, Qt::Key_Apostrophe, vk::Oem7},
    {Qt::Key_QuoteDbl, Qt::Key_QuoteDbl, vk::Oem7},
};

bool IsKeypadKeysym(xkb_keysym_t sym) {
    return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal;
}

// On a layout without Latin letters (Cyrillic, Greek, ...) Windows gives each key of the
// main block the code of the US key in the same place, so E, P and S stay "EXP", "％" and
// "√" there. X keycodes of a pc105 keyboard, row by row; 0 ends a row.
struct PositionRow {
    std::uint32_t firstKeycode;
    std::array<int, 12> codes;
};
constexpr PositionRow kUsPositions[] = {
    {10, {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', vk::OemMinus, vk::OemPlus}},
    {24, {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', vk::Oem4, vk::Oem6}},
    {38, {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', vk::Oem1, vk::Oem7, vk::Oem3}},
    {51, {vk::Oem5, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', vk::OemComma, vk::OemPeriod, vk::Oem2}},
};

int UsPositionCode(std::uint32_t keycode) {
    for (const PositionRow& row : kUsPositions)
        if (keycode >= row.firstKeycode && keycode - row.firstKeycode < row.codes.size())
            if (int v = row.codes[keycode - row.firstKeycode]) return v;
    return 0;
}

// A letter of a script other than Latin: from the Greek block on.
bool IsNonLatinLetter(xkb_keysym_t sym) {
    constexpr std::uint32_t kFirstGreek = 0x0370;
    return xkb_keysym_to_utf32(sym) >= kFirstGreek;
}

constexpr std::uint32_t kXModifierBits = 0xff; // Shift, Lock, Control, Mod1 .. Mod5
constexpr int kXGroupShift = 13;               // the layout group, bits 13-14 of a core state
constexpr std::uint32_t kXGroupBits = 3;

} // namespace

int VkFromKeysyms(std::uint32_t unshifted, std::uint32_t shifted) {
    if (int v = Lookup(kDirectKeysyms, unshifted)) return v;
    if (int v = Lookup(kOemNamedKeysyms, unshifted)) return v;
    if (int v = Lookup(kOemNamedKeysyms, shifted)) return v;
    if (shifted >= XKB_KEY_0 && shifted <= XKB_KEY_9)
        return '0' + static_cast<int>(shifted - XKB_KEY_0); // AZERTY
    if (int v = Lookup(kOemOtherKeysyms, unshifted)) return v;
    return Lookup(kOemOtherKeysyms, shifted);
}

std::uint32_t CoreStateFromWayland(std::uint32_t modifiers, std::uint32_t group) {
    // An xkbcommon keymap numbers its eight real modifiers as X does, in the same order.
    return (modifiers & kXModifierBits) | ((group & kXGroupBits) << kXGroupShift);
}

int VkFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    const auto k = static_cast<std::uint32_t>(key);
    if (modifiers & Qt::KeypadModifier)
        if (int v = Lookup(kQtKeypadKeys, k)) return v;
    return Lookup(kQtKeys, k);
}

CKeyMapper::CKeyMapper() : m_context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES)) {
    // A keymap that cannot be read leaves the old one in force; nothing to tell the user.
    if (m_context) xkb_context_set_log_level(m_context, XKB_LOG_LEVEL_CRITICAL);
}

CKeyMapper::~CKeyMapper() {
    m_wayland.reset(); // it calls back into this keymap
    Reset(nullptr);
    xkb_context_unref(m_context);
}

void CKeyMapper::Reset(xkb_keymap* keymap) {
    if (m_state) xkb_state_unref(m_state);
    if (m_keymap) xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = keymap ? xkb_state_new(keymap) : nullptr;
    if (!m_state && m_keymap) {
        xkb_keymap_unref(m_keymap);
        m_keymap = nullptr;
    }
    m_numLockMask = m_shiftMask = 0;
    if (!m_keymap) return;
    const xkb_mod_index_t num = xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_NUM);
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_SHIFT);
    if (num < 32) m_numLockMask = 1u << num;
    if (shift < 32) m_shiftMask = 1u << shift;
}

bool CKeyMapper::LoadFromX11() {
    // The offscreen platform answers for QX11Application too, with no connection, and
    // xkbcommon-x11 would crash on that: only xcb has a server to ask.
    if (!m_context || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    std::uint8_t eventBase = 0;
    if (!connection || !xkb_x11_setup_xkb_extension(
                           connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                           XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr))
        return false;
    m_xkbEventBase = eventBase;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return false;
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(m_context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false; // keep the keymap we had
    Reset(keymap);
    return true;
}

bool CKeyMapper::LoadFromNames(const char* layout, const char* variant) {
    if (!m_context) return false;
    const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    Reset(keymap);
    return true;
}

bool CKeyMapper::LoadFromString(std::string_view text) {
    if (!m_context) return false;
    const std::string terminated(text); // xkbcommon reads up to the first NUL
    xkb_keymap* keymap = xkb_keymap_new_from_string(m_context, terminated.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    Reset(keymap);
    return true;
}

bool CKeyMapper::LoadFromWayland() {
    auto keyboard = CWaylandKeyboard::OnQtDisplay();
    if (!keyboard) return false;
    FollowWayland(std::move(keyboard));
    return IsValid();
}

void CKeyMapper::FollowWayland(std::unique_ptr<CWaylandKeyboard> keyboard) {
    m_wayland = std::move(keyboard);
    if (!m_wayland) return;
    m_wayland->SetKeymapHandler([this](const std::string& text) { LoadFromString(text); });
}

int CKeyMapper::VkFor(std::uint32_t keycode, std::uint32_t xstate) const {
    if (!m_state) return 0;
    const std::uint32_t group = (xstate >> kXGroupShift) & kXGroupBits;
    // The keypad answers to the whole state, so that Shift with Num Lock gives a
    // navigation key as on Windows; every other key is read without Shift, Caps Lock,
    // Ctrl or Alt.
    xkb_state_update_mask(m_state, xstate & kXModifierBits, 0, 0, 0, 0, group);
    const xkb_keysym_t actual = xkb_state_key_get_one_sym(m_state, keycode);
    const std::uint32_t numLock = xstate & m_numLockMask;
    xkb_state_update_mask(m_state, numLock, 0, 0, 0, 0, group);
    const xkb_keysym_t unshifted =
        IsKeypadKeysym(actual) ? actual : xkb_state_key_get_one_sym(m_state, keycode);
    xkb_state_update_mask(m_state, numLock | m_shiftMask, 0, 0, 0, 0, group);
    const xkb_keysym_t shifted = xkb_state_key_get_one_sym(m_state, keycode);
    if (int v = VkFromKeysyms(unshifted, shifted)) return v;
    return IsNonLatinLetter(unshifted) ? UsPositionCode(keycode) : 0;
}

int CKeyMapper::VirtualKeyFor(const QKeyEvent& event) const {
    if (m_wayland) {
        m_wayland->Dispatch(); // a new layout or group that came before this key
        if (IsValid() && event.nativeScanCode() != 0)
            return VkFor(event.nativeScanCode(),
                         CoreStateFromWayland(event.nativeModifiers(), m_wayland->Group()));
    } else if (IsValid() && event.nativeScanCode() != 0) {
        return VkFor(event.nativeScanCode(), event.nativeModifiers());
    }
    return VkFromQtKey(event.key(), event.modifiers());
}

bool CKeymapWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    constexpr std::uint8_t kNewKeyboardNotify = 0; // xkbType of the XKB events
    constexpr std::uint8_t kMapNotify = 1;
    if (m_xkbEventBase == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    if ((bytes[0] & 0x7f) == m_xkbEventBase && (bytes[1] == kNewKeyboardNotify || bytes[1] == kMapNotify))
        m_reload();
    return false; // Qt needs the event too
}

} // namespace kesvo
