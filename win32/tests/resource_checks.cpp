// The compiled resources against the tables that both builds read: both dialog templates
// field by field, the menu bar, the string table, the icon group and the version block.
#include "checks.h"
#include "test_support.h"

#include "kesvo_config.h"
#include "resource.h"
#include "resources.h"
#include "version.h"
#include "wide_text.h"

#include <winver.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace kesvo::win32::test {

namespace {

using res::ControlKind;
using res::ControlTemplate;
using res::DialogTemplate;
using res::TemplateForm;

// A name-or-ordinal field of a template: absent, an ordinal, or a text.
struct NameOrOrdinal {
    // True for an ordinal as well as for a text; only a leading zero word leaves it false.
    bool present = false;
    std::optional<std::uint16_t> ordinal;
    std::wstring text;
};

// A cursor over the raw bytes of one resource. Reading past the end yields zeros and sets a flag
// instead of touching memory beyond the data, so parsing code can run straight through and ask
// Overrun() once at the end.
class TemplateReader {
public:
    explicit TemplateReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // The bytes are copied with memcpy because template fields need not be aligned for their type.
    // The position moves on even when the read fails, so a short resource stays marked as overrun.
    template <class T> T Get() {
        T value{};
        if (m_pos + sizeof(T) <= m_size)
            std::memcpy(&value, m_data + m_pos, sizeof(T));
        else
            m_overrun = true;
        m_pos += sizeof(T);
        return value;
    }
    // Reads UTF-16 up to and including the terminator. A read past the end returns 0, so
    // unterminated text ends the loop too.
    std::wstring Text() {
        std::wstring text;
        for (wchar_t c = Get<wchar_t>(); c != 0 && !m_overrun; c = Get<wchar_t>()) text += c;
        return text;
    }
    // The first word decides the form: 0 is an absent field (also an empty string), 0xFFFF
    // announces an ordinal in the next word, and anything else is already the first character. The
    // words FFFF 0080 therefore give ordinal 0x0080.
    NameOrOrdinal Name() {
        NameOrOrdinal name;
        const std::uint16_t first = Get<std::uint16_t>();
        if (first == 0) return name;
        name.present = true;
        if (first == 0xFFFF) {
            name.ordinal = Get<std::uint16_t>();
            return name;
        }
        // The word just read belongs to the text, so step back and let Text() read it again from
        // its first character.
        m_pos -= sizeof(std::uint16_t);
        name.text = Text();
        return name;
    }
    // Rounds up the offset from the start of the resource, not the memory address: 45 becomes 48,
    // and 48 stays 48.
    void AlignToDword() { m_pos = (m_pos + 3) & ~std::size_t{3}; }
    void Skip(std::size_t n) { m_pos += n; }
    // Skip() moves without reading and so never sets the flag; comparing the position catches a
    // jump past the end. Stopping exactly at the end is no overrun.
    bool Overrun() const { return m_overrun || m_pos > m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_overrun = false;
};

// One control, in the same fields for both template forms, so that the comparison need not know
// the field order of either.
struct ParsedItem {
    std::uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::int32_t id = 0;
    NameOrOrdinal cls, title;
};

// The header of either template form and its controls. A plain template stores no weight, italic
// or charset, so those stay 0 there.
struct ParsedDialog {
    bool extended = false;
    std::uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    NameOrOrdinal menu, cls;
    std::wstring caption;
    int point = 0, weight = 0, italic = 0, charset = 0;
    std::wstring face;
    std::vector<ParsedItem> items;
    bool overrun = false;
};

// Returns nothing only when the resource does not exist. A template that ends too early still
// comes back, with overrun set, and the caller has to test that before relying on the fields.
std::optional<ParsedDialog> ParseDialog(int id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)); // RT_DIALOG
    if (!found) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    TemplateReader in(data, SizeofResource(nullptr, found));
    ParsedDialog d;
    std::uint16_t count = 0;
    // An extended template opens with version 1 and signature 0xFFFF. In a plain one the same four
    // bytes are the style, so the reader starts again from the beginning when the test fails.
    if (in.Get<std::uint16_t>() == 1 && in.Get<std::uint16_t>() == 0xFFFF) {
        d.extended = true;
        in.Get<std::uint32_t>(); // help id
        d.exStyle = in.Get<std::uint32_t>();
        d.style = in.Get<std::uint32_t>();
    } else {
        in = TemplateReader(data, SizeofResource(nullptr, found));
        // The plain form stores style before extended style, the reverse of the extended form; the
        // controls below differ in the same way.
        d.style = in.Get<std::uint32_t>();
        d.exStyle = in.Get<std::uint32_t>();
    }
    count = in.Get<std::uint16_t>();
    d.x = in.Get<std::int16_t>();
    d.y = in.Get<std::int16_t>();
    d.w = in.Get<std::int16_t>();
    d.h = in.Get<std::int16_t>();
    d.menu = in.Name();
    d.cls = in.Name();
    d.caption = in.Text();
    // The font fields exist only when this style bit is set. Reading them without it would take
    // the bytes of the first control for a font.
    if (d.style & DS_SETFONT) {
        d.point = in.Get<std::uint16_t>();
        if (d.extended) {
            d.weight = in.Get<std::uint16_t>();
            d.italic = in.Get<std::uint8_t>();
            d.charset = in.Get<std::uint8_t>();
        }
        d.face = in.Text();
    }
    for (int i = 0; i < count; ++i) {
        // Each control starts on a 4-byte boundary, while the texts before it end at any even
        // offset. Without this step every later field could be read two bytes off.
        in.AlignToDword();
        ParsedItem item;
        if (d.extended) {
            in.Get<std::uint32_t>(); // help id
            item.exStyle = in.Get<std::uint32_t>();
            item.style = in.Get<std::uint32_t>();
        } else {
            item.style = in.Get<std::uint32_t>();
            item.exStyle = in.Get<std::uint32_t>();
        }
        item.x = in.Get<std::int16_t>();
        item.y = in.Get<std::int16_t>();
        item.w = in.Get<std::int16_t>();
        item.h = in.Get<std::int16_t>();
        // The extended form has 32-bit ids, the plain one 16-bit ids, which are sign-extended
        // here: 0xFFFF becomes -1. CheckTemplate narrows the expected id in the same way.
        item.id = d.extended ? in.Get<std::int32_t>() : in.Get<std::int16_t>();
        item.cls = in.Name();
        item.title = in.Name();
        // The word read here gives the number of creation data bytes after it; they are stepped
        // over so that the next control is found.
        in.Skip(in.Get<std::uint16_t>());
        d.items.push_back(item);
    }
    d.overrun = in.Overrun();
    return d;
}

// The predefined window class ordinals of a template.
std::uint16_t ClassOrdinal(ControlKind kind) {
    switch (kind) {
    case ControlKind::EDIT:
        return 0x0081;
    case ControlKind::LISTBOX:
        return 0x0083;
    // An icon control is a static control whose title names the icon, so both kinds share one
    // class.
    case ControlKind::STATIC:
    case ControlKind::ICON:
        return 0x0082;
    default:
        return 0x0080; // the button kinds
    }
}

// A template may give a class as an ordinal or by name. Names are compared without regard to case,
// as Windows does for window classes; an absent class has an empty name and matches no kind.
bool SameClass(const NameOrOrdinal& cls, ControlKind kind) {
    if (cls.ordinal) return *cls.ordinal == ClassOrdinal(kind);
    return _wcsicmp(cls.text.c_str(), ExpectedClassName(kind)) == 0;
}

// An icon's title has to be the ordinal of the main icon, any other title has to be a text. An
// absent title counts as empty text.
bool SameTitle(const NameOrOrdinal& title, const ControlTemplate& row) {
    if (row.kind == ControlKind::ICON) return title.ordinal && *title.ordinal == IDR_MAINFRAME;
    return !title.ordinal && title.text == Widen(row.text);
}

// The header fields share one check, while each control has its own, so that a failure names the
// control by position and id.
void CheckTemplate(const DialogTemplate& want, const char* name) {
    const std::optional<ParsedDialog> got = ParseDialog(want.id);
    const std::string where = std::string(name) + " template";
    Check(got.has_value(), where + " is in the resources");
    if (!got) return;
    // Menu 0 in the table means that the template must have no menu field at all; any other value
    // must be there as an ordinal.
    const bool menuOk =
        want.menu == 0 ? !got->menu.present : got->menu.ordinal && *got->menu.ordinal == want.menu;
    const bool fontOk =
        got->point == want.fontPoint && got->face == Widen(want.fontFace) &&
        (!got->extended || (got->weight == 0 && got->italic == 0 && got->charset == DEFAULT_CHARSET));
    Check(!got->overrun && got->extended == (want.form == TemplateForm::EX) && got->style == want.style &&
              got->exStyle == want.exStyle && got->x == want.x && got->y == want.y && got->w == want.w &&
              got->h == want.h && menuOk && !got->cls.present && got->caption == Widen(want.caption) &&
              fontOk,
          where + ": form, styles, position, size, menu, class, caption and font");
    Check(got->items.size() == want.controls.size(), where + ": number of controls");
    // The loop stops at the shorter list, so a wrong number of controls is reported above and the
    // common ones are still compared.
    for (std::size_t i = 0; i < got->items.size() && i < want.controls.size(); ++i) {
        const ParsedItem& item = got->items[i];
        const ControlTemplate& row = want.controls[i];
        // Matches the sign extension done while parsing a plain template: an id of 40000 is read
        // as -25536, so the table's value has to become that too.
        const std::int32_t wantId = got->extended ? row.id : static_cast<std::int16_t>(row.id);
        Check(item.id == wantId && SameClass(item.cls, row.kind) && SameTitle(item.title, row) &&
                  item.style == row.style && item.exStyle == row.exStyle && item.x == row.x &&
                  item.y == row.y && item.w == row.w && item.h == row.h,
              where + ": control #" + std::to_string(i + 1) + " (id " + std::to_string(row.id) + ")");
    }
}

void CheckMenu() {
    HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINMENU));
    Check(bar != nullptr, "menu IDR_MAINMENU is in the resources");
    if (!bar) return;
    CheckMenuAgainstTable(bar, "menu resource");
    // A menu loaded this way and attached to no window is not freed by the system before the
    // process ends.
    DestroyMenu(bar);
}

void CheckStrings() {
    for (const res::StringEntry& s : res::kStrings)
        Check(LoadText(static_cast<UINT>(s.id)) == Widen(s.text), "string " + std::to_string(s.id));
}

// Reads the group directory: a header of three words, then 14 bytes for each image, so two images
// take 6 + 2 * 14 = 34 bytes. The pixel data lies in other resources and is not looked at.
void CheckIcon() {
    // The icon group: a 32x32 and a 16x16 image, 16 colours (4 bits) each.
    HRSRC found =
        FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    Check(found != nullptr, "icon IDR_MAINFRAME is in the resources");
    if (!found) return;
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    TemplateReader in(data, SizeofResource(nullptr, found));
    in.Get<std::uint16_t>();
    // Type 1 marks an icon group; a cursor group has type 2 and a different entry layout.
    const bool isIcon = in.Get<std::uint16_t>() == 1;
    const int count = in.Get<std::uint16_t>();
    // The colour flag starts true and would stay so for an empty group; the test for exactly two
    // images rules that out.
    bool has32 = false, has16 = false, all16Colours = true;
    for (int i = 0; i < count; ++i) {
        const int w = in.Get<std::uint8_t>(), h = in.Get<std::uint8_t>(), colours = in.Get<std::uint8_t>();
        in.Get<std::uint8_t>();
        in.Get<std::uint16_t>(); // planes
        const int bits = in.Get<std::uint16_t>();
        // The size of the image data and, in the next word, the id of its icon resource; both are
        // read only to reach the next entry.
        in.Get<std::uint32_t>();
        in.Get<std::uint16_t>();
        has32 = has32 || (w == 32 && h == 32);
        has16 = has16 || (w == 16 && h == 16);
        all16Colours = all16Colours && colours == 16 && bits == 4;
    }
    Check(isIcon && count == 2 && has32 && has16 && all16Colours && !in.Overrun(),
          "icon IDR_MAINFRAME: a 32x32 and a 16x16 image of 16 colours");
}

// Reads the version block from the file of the running program, then compares its fixed part, its
// translation and its strings with the version constants.
void CheckVersion() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    // A size of 0 means that there is no version block; the buffer is then empty and the load is
    // not tried.
    std::vector<std::uint8_t> block(GetFileVersionInfoSizeW(path, &ignored));
    const bool loaded =
        !block.empty() && GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data());
    Check(loaded, "the version block can be read");
    if (!loaded) return;

    // VerQueryValueW returns pointers into block, so block must outlive them and none of them is
    // freed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    const bool hasFixed =
        VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed;
    const DWORD high = MAKELONG(KESVO_VERSION_MINOR, KESVO_VERSION_MAJOR);
    const DWORD low = MAKELONG(KESVO_VERSION_BUILD, KESVO_VERSION_PATCH);
    // Only the flag bits that the mask declares valid are compared, and among those the private
    // build bit must be the only one set.
    Check(hasFixed && fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low &&
              fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low &&
              (fixed->dwFileFlags & fixed->dwFileFlagsMask) == VS_FF_PRIVATEBUILD &&
              fixed->dwFileOS == VOS__WINDOWS32 && fixed->dwFileType == VFT_APP,
          "version block: versions 1.0.0.7, private build, VOS__WINDOWS32, VFT_APP");

    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    const bool hasTranslation = VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                                               reinterpret_cast<void**>(&translation), &len);
    // Each translation is a pair of words, so a length of 4 means exactly one. The length is
    // tested before the pair is read.
    Check(hasTranslation && len == sizeof(Translation) && translation->language == KESVO_VERSION_LANGUAGE &&
              translation->codePage == KESVO_VERSION_CODEPAGE,
          "version block: one translation, 0x0411 with code page 1200");

    const struct {
        const wchar_t* name;
        std::string_view value;
    } kValues[] = {
        {L"FileVersion", KESVO_VERSION_TEXT},
        {L"ProductVersion", KESVO_VERSION_TEXT},
        {L"PrivateBuild", KESVO_PRIVATE_BUILD},
        {L"InternalName", KESVO_INTERNAL_NAME},
        {L"FileDescription", KESVO_FILE_DESCRIPTION},
        {L"CompanyName", KESVO_COMPANY_NAME},
        {L"LegalCopyright", KESVO_COPYRIGHT},
        {L"ProductName", KESVO_PRODUCT_NAME},
        {L"OriginalFilename", "kesvo.exe"},
        {L"Comments", ""},
        {L"LegalTrademarks", ""},
        {L"SpecialBuild", ""},
    };
    wchar_t prefix[64];
    // The string table is named by language and code page as eight hex digits: 0x0411 and 1200
    // (0x04B0) give 041104B0.
    swprintf(prefix, 64, L"\\StringFileInfo\\%04X%04X\\", KESVO_VERSION_LANGUAGE, KESVO_VERSION_CODEPAGE);
    for (const auto& v : kValues) {
        const std::wstring query = std::wstring(prefix) + v.name;
        wchar_t* text = nullptr;
        len = 0;
        const bool found = VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &len);
        // An empty value may come back with a length of 0 and no text.
        const std::wstring got = found && text && len > 0 ? std::wstring(text) : std::wstring();
        // Whether the entry was found is tested apart from its text, because got is empty both for
        // a missing entry and for one without text.
        Check(found && got == Widen(v.value), "version block: " + Utf8(v.name));
    }
}

} // namespace

// The names behind the ordinals in ClassOrdinal. The two switches group the kinds alike and have
// to change together.
const wchar_t* ExpectedClassName(ControlKind kind) {
    switch (kind) {
    case ControlKind::EDIT:
        return L"Edit";
    case ControlKind::LISTBOX:
        return L"ListBox";
    case ControlKind::STATIC:
    case ControlKind::ICON:
        return L"Static";
    default:
        return L"Button";
    }
}

// Makes a single check out of the whole walk. Items are looked up by position, so their order
// counts as well as their content.
void CheckMenuAgainstTable(HMENU bar, const std::string& where) {
    // Walk the table's rows alongside the menu: popups on the bar, items inside them.
    int barPos = 0, itemPos = 0;
    HMENU popup = nullptr;
    bool ok = true;
    std::string first;
    // Keeps only the first difference, since one missing item shifts those after it and makes them
    // differ as well.
    auto fail = [&](const std::string& what) {
        if (ok) first = what;
        ok = false;
    };
    for (const res::MenuEntry& row : res::kMainMenu) {
        // Text buffer and info are set up anew for each row, because GetMenuItemInfoW writes into
        // both, including the character count.
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        switch (row.row) {
        case res::MenuRow::POPUP:
            // A state of 0 means enabled, unchecked and not the default item, so any such mark in
            // the menu is a difference.
            if (!GetMenuItemInfoW(bar, static_cast<UINT>(barPos), TRUE, &info) || !info.hSubMenu ||
                text != Widen(row.text) || info.fState != 0)
                fail("popup " + std::string(row.text));
            // If the lookup failed this is null, and the rows inside the popup then fail instead
            // of being looked up in the previous one.
            popup = info.hSubMenu;
            itemPos = 0;
            break;
        case res::MenuRow::ITEM:
            if (!popup || !GetMenuItemInfoW(popup, static_cast<UINT>(itemPos), TRUE, &info) ||
                static_cast<int>(info.wID) != row.id || text != Widen(row.text) || info.fState != 0 ||
                info.hSubMenu)
                fail("item " + std::string(row.text));
            // Counts up after a mismatch too, so that the following rows are still compared with
            // their own positions.
            ++itemPos;
            break;
        case res::MenuRow::SEPARATOR:
            if (!popup || !GetMenuItemInfoW(popup, static_cast<UINT>(itemPos), TRUE, &info) ||
                !(info.fType & MFT_SEPARATOR))
                fail("separator");
            ++itemPos;
            break;
        case res::MenuRow::POPUP_END:
            // Finds items after the table's last row: three commands and a separator leave itemPos
            // at 4, and a fifth item in the menu would fail here.
            if (!popup || GetMenuItemCount(popup) != itemPos) fail("end of a popup");
            popup = nullptr;
            ++barPos;
            break;
        }
    }
    if (GetMenuItemCount(bar) != barPos) fail("number of popups");
    Check(ok, where + " matches the menu table" + (ok ? "" : " (first difference: " + first + ")"));
}

// Works on the resources of the running program alone; no calculator window is created for these
// checks.
void RunResourceChecks() {
    CheckTemplate(res::kMainDialog, "IDD_MAIN");
    CheckTemplate(res::kAboutDialog, "IDD_ABOUTBOX");
    CheckMenu();
    CheckStrings();
    CheckIcon();
    CheckVersion();
}

} // namespace kesvo::win32::test
