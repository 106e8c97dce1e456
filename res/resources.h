// The resource data of Kesvo (dialog templates, menu, string table) as C++ tables,
// expanded from the same .def files that the Windows resource script reads.
// Toolkit-free: both window layers and the tests read these tables.
#pragma once

#include "kesvo_config.h"
#include "resource.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kesvo::res {

enum class ControlKind { PUSH, RADIO, GROUPBOX, EDIT, LISTBOX, STATIC, ICON };
enum class TemplateForm { PLAIN, EX };

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view text; // UTF-8
    int x, y, w, h;        // dialog units
    std::uint32_t style, exStyle;
};

struct DialogTemplate {
    int id;
    int x, y, w, h; // dialog units
    std::uint32_t style, exStyle;
    std::string_view caption;
    int menu; // 0: none
    int fontPoint;
    std::string_view fontFace;
    TemplateForm form;
    std::span<const ControlTemplate> controls;
};

namespace detail {
#define KESVO_DIALOG(...)
#define KESVO_CONTROL(id, kind, text, x, y, w, h, style, ex) {id, ControlKind::kind, text, x, y, w, h, style, ex},
inline constexpr ControlTemplate kMainControls[] = {
#include "main_dialog.def"
};
inline constexpr ControlTemplate kAboutControls[] = {
#include "about_dialog.def"
};
#undef KESVO_DIALOG
#undef KESVO_CONTROL
} // namespace detail

#define KESVO_CONTROL(...)
#define KESVO_DIALOG(id, x, y, w, h, style, ex, caption, menu, pt, face, form)                                  \
    {id, x, y, w, h, style, ex, caption, menu, pt, face, TemplateForm::form,
inline constexpr DialogTemplate kMainDialog =
#include "main_dialog.def"
    detail::kMainControls};
inline constexpr DialogTemplate kAboutDialog =
#include "about_dialog.def"
    detail::kAboutControls};
#undef KESVO_DIALOG
#undef KESVO_CONTROL

enum class MenuRow { POPUP, ITEM, SEPARATOR, POPUP_END };
struct MenuEntry {
    MenuRow row;
    std::string_view text;
    int id; // 0 for popups and separators
};

#define KESVO_POPUP(text) {MenuRow::POPUP, text, 0},
#define KESVO_ITEM(text, id) {MenuRow::ITEM, text, id},
#define KESVO_SEPARATOR() {MenuRow::SEPARATOR, "", 0},
#define KESVO_POPUP_END() {MenuRow::POPUP_END, "", 0},
inline constexpr MenuEntry kMainMenu[] = {
#include "menu.def"
};
#undef KESVO_POPUP
#undef KESVO_ITEM
#undef KESVO_SEPARATOR
#undef KESVO_POPUP_END

struct StringEntry {
    int id;
    std::string_view text;
};
#define KESVO_STRING(id, text) {id, text},
inline constexpr StringEntry kStrings[] = {
#include "strings.def"
};
#undef KESVO_STRING

// The string table lookup; an id that is not in the table gives an empty text.
constexpr std::string_view FindString(int id) {
    for (const StringEntry& s : kStrings)
        if (s.id == id) return s.text;
    return {};
}

// The template row of a control, or nullptr.
constexpr const ControlTemplate* FindControl(const DialogTemplate& dlg, int id) {
    for (const ControlTemplate& c : dlg.controls)
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace kesvo::res
