// The main window's key table: Windows virtual-key codes of key-downs and their handlers.
// Toolkit-free and shared by both window layers (see command_table.h). The table is
// consulted before the focused control and the dialog see a key; a key it names is
// consumed whatever the handler does. Modifiers are not looked at.
#pragma once

namespace kesvo {

// The virtual-key codes that the table and the window layers name (Win32 values; not
// called VK_* so that they never meet the Windows headers' macros).
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Return = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Delete = 0x2E;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Separator = 0x6C;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F3 = 0x72;
inline constexpr int F4 = 0x73;
inline constexpr int F5 = 0x74;
inline constexpr int F6 = 0x75;
inline constexpr int F7 = 0x76;
inline constexpr int F8 = 0x77;
inline constexpr int F9 = 0x78;
inline constexpr int F12 = 0x7B;
inline constexpr int Oem1 = 0xBA;
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int Oem2 = 0xBF;
// Codes outside the table, which the key mapping of a window layer also produces.
inline constexpr int Tab = 0x09;
inline constexpr int Clear = 0x0C;
inline constexpr int Prior = 0x21;
inline constexpr int Next = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int F24 = 0x87;
inline constexpr int OemComma = 0xBC;
inline constexpr int Oem3 = 0xC0;
inline constexpr int Oem4 = 0xDB;
inline constexpr int Oem5 = 0xDC;
inline constexpr int Oem6 = 0xDD;
inline constexpr int Oem7 = 0xDE;
inline constexpr int Oem102 = 0xE2;
} // namespace vk

template <class Dlg> struct KeyEntry {
    int vk;
    void (Dlg::*handler)();
    const char* keyName; // what the key is called, for tooltips and the help page
};

template <class Dlg>
inline constexpr KeyEntry<Dlg> kKeyTable[] = {
    {vk::Back, &Dlg::OnClear, "Backspace"},
    {vk::Return, &Dlg::OnEqual, "Enter"},
    {vk::Delete, &Dlg::OnAllClear, "Delete"},
    {'0', &Dlg::OnDigit0, "0"},
    {'1', &Dlg::OnDigit1, "1"},
    {'2', &Dlg::OnDigit2, "2"},
    {'3', &Dlg::OnDigit3, "3"},
    {'4', &Dlg::OnDigit4, "4"},
    {'5', &Dlg::OnDigit5, "5"},
    {'6', &Dlg::OnDigit6, "6"},
    {'7', &Dlg::OnDigit7, "7"},
    {'8', &Dlg::OnDigit8, "8"},
    {'9', &Dlg::OnDigit9, "9"},
    {vk::Numpad0 + 0, &Dlg::OnDigit0, "Num 0"},
    {vk::Numpad0 + 1, &Dlg::OnDigit1, "Num 1"},
    {vk::Numpad0 + 2, &Dlg::OnDigit2, "Num 2"},
    {vk::Numpad0 + 3, &Dlg::OnDigit3, "Num 3"},
    {vk::Numpad0 + 4, &Dlg::OnDigit4, "Num 4"},
    {vk::Numpad0 + 5, &Dlg::OnDigit5, "Num 5"},
    {vk::Numpad0 + 6, &Dlg::OnDigit6, "Num 6"},
    {vk::Numpad0 + 7, &Dlg::OnDigit7, "Num 7"},
    {vk::Numpad0 + 8, &Dlg::OnDigit8, "Num 8"},
    {vk::Numpad0 + 9, &Dlg::OnDigit9, "Num 9"},
    {'E', &Dlg::OnExp, "E"},
    {'P', &Dlg::OnPercent, "P"},
    {'S', &Dlg::OnSqrt, "S"},
    {vk::Multiply, &Dlg::OnMul, "Num *"},
    {vk::Oem1, &Dlg::OnMul, ":* (JP) / ;: (US)"},
    {vk::Add, &Dlg::OnAdd, "Num +"},
    {vk::OemPlus, &Dlg::OnAdd, ";+ (JP) / =+ (US)"},
    {vk::Subtract, &Dlg::OnSub, "Num -"},
    {vk::OemMinus, &Dlg::OnSub, "-"},
    {vk::Decimal, &Dlg::OnPoint, "Num ."},
    {vk::OemPeriod, &Dlg::OnPoint, "."},
    {vk::Divide, &Dlg::OnDiv, "Num /"},
    {vk::Oem2, &Dlg::OnDiv, "/"},
    {vk::F2, &Dlg::OnUnitPa, "F2"},
    {vk::F3, &Dlg::OnUnitMbar, "F3"},
    {vk::F4, &Dlg::OnUnitTorr, "F4"},
    {vk::F5, &Dlg::OnUnitAtm, "F5"},
    {vk::F6, &Dlg::OnMemClear, "F6"},
    {vk::F7, &Dlg::OnMemRecall, "F7"},
    {vk::F8, &Dlg::OnMemSub, "F8"},
    {vk::F9, &Dlg::OnMemAdd, "F9"},
    {vk::F12, &Dlg::OnSign, "F12"},
};

// Runs the handler of a key-down's virtual-key code. Returns whether the key is consumed.
template <class Dlg> bool RunKey(Dlg& dlg, int vk) {
    for (const KeyEntry<Dlg>& k : kKeyTable<Dlg>)
        if (k.vk == vk) {
            (dlg.*k.handler)();
            return true;
        }
    return false;
}

} // namespace kesvo
