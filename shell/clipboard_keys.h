// Copy and paste on keys that the key table leaves free, and the texts of the context
// menus that offer the same. Toolkit-free: both windows map a key-down to a virtual-key
// code and the modifiers held, and look it up here before the key table.
#pragma once

#include "key_table.h"

#include <optional>

namespace kesvo {

// Modifier keys, as a window layer reports them held.
namespace mod {
inline constexpr unsigned Shift = 1;
inline constexpr unsigned Ctrl = 2;
inline constexpr unsigned Alt = 4;
inline constexpr unsigned Meta = 8;
} // namespace mod

enum class ClipboardAction { CopyDisplay, Paste };

// The copy and paste keys, with exactly these modifiers held.
struct ClipboardKey {
    int vk;
    unsigned modifiers;
    ClipboardAction action;
};
inline constexpr ClipboardKey kClipboardKeys[] = {
    {'C', mod::Ctrl, ClipboardAction::CopyDisplay},
    {vk::Insert, mod::Ctrl, ClipboardAction::CopyDisplay},
    {'V', mod::Ctrl, ClipboardAction::Paste},
    {vk::Insert, mod::Shift, ClipboardAction::Paste},
};

// The action of a key-down, or nothing for a key that is no copy or paste key.
inline std::optional<ClipboardAction> FindClipboardKey(int vk, unsigned modifiers) {
    for (const ClipboardKey& k : kClipboardKeys)
        if (k.vk == vk && k.modifiers == modifiers) return k.action;
    return std::nullopt;
}

// Runs an action on a window layer's copy and paste: its CopyDisplay or its Paste.
template <class Actions> void RunClipboardAction(Actions& actions, ClipboardAction action) {
    struct Row {
        ClipboardAction action;
        void (Actions::*run)();
    };
    static constexpr Row kRows[] = {
        {ClipboardAction::CopyDisplay, &Actions::CopyDisplay},
        {ClipboardAction::Paste, &Actions::Paste},
    };
    for (const Row& r : kRows)
        if (r.action == action) (actions.*r.run)();
}

// The context menus' items in UTF-8, with the key hint after the tab. The main display
// offers copy and paste, the memory display copy, the tape one line or all lines.
inline constexpr const char* kCopyText = "コピー(&C)\tCtrl+C";
inline constexpr const char* kPasteText = "貼り付け(&V)\tCtrl+V";
inline constexpr const char* kCopyLineText = "この行をコピー(&L)";
inline constexpr const char* kCopyAllText = "すべての行をコピー(&A)";

} // namespace kesvo
