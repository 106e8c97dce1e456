// The shared tables against each other: what a key, a button and a tooltip stand for.
#include "calc_engine.h"
#include "clipboard_keys.h"
#include "command_keys.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Never constructed: only its member pointers are compared.
struct TableDlg : kesvo::CCalcEngine {
    void OnAbout() {}
    void OnHomePage() {}
};

TEST(KeyTable, EachKeyOnceAndOnAButton) {
    std::set<int> seen;
    for (const auto& k : kesvo::kKeyTable<TableDlg>) {
        // A second row for the same code would never run.
        EXPECT_TRUE(seen.insert(k.vk).second) << k.keyName;
        // A key whose handler no button has would be missing from every tooltip.
        bool onButton = false;
        for (const auto& c : kesvo::kCommandTable<TableDlg>) onButton |= c.handler == k.handler;
        EXPECT_TRUE(onButton) << k.keyName;
    }
}

TEST(KeyTable, ClipboardKeysAreFreeOfIt) {
    // The clipboard keys are looked up first; a code of the key table among them would
    // take that key away from its button whenever the modifier is held.
    for (const kesvo::ClipboardKey& c : kesvo::kClipboardKeys)
        for (const auto& k : kesvo::kKeyTable<TableDlg>) EXPECT_NE(c.vk, k.vk) << k.keyName;
}

TEST(ClipboardKeys, ExactModifiersOnly) {
    using kesvo::ClipboardAction;
    namespace mod = kesvo::mod;
    const struct {
        int vk;
        unsigned modifiers;
        std::optional<ClipboardAction> action;
    } cases[] = {
        {'C', mod::Ctrl, ClipboardAction::CopyDisplay},
        {kesvo::vk::Insert, mod::Ctrl, ClipboardAction::CopyDisplay},
        {'V', mod::Ctrl, ClipboardAction::Paste},
        {kesvo::vk::Insert, mod::Shift, ClipboardAction::Paste},
        {'C', 0, std::nullopt},
        {'C', mod::Ctrl | mod::Shift, std::nullopt},
        {'V', mod::Ctrl | mod::Alt, std::nullopt},
        {kesvo::vk::Insert, 0, std::nullopt},
        {kesvo::vk::Insert, mod::Ctrl | mod::Shift, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kesvo::FindClipboardKey(c.vk, c.modifiers), c.action) << c.vk << " " << c.modifiers;
}

TEST(ButtonToolTip, NamesTheKeysOfTheButton) {
    const struct {
        int id;
        const char* caption;
        const char* tip;
    } cases[] = {
        {IDC_SQRT, "√", "√ (S)"},
        {IDC_DIGIT_1, "１", "１ (1, Num 1)"},
        {IDC_CLEAR, "C", "C (Backspace)"},
        {IDC_UNIT_PA, "Pa", "Pa (F2)"},
        {IDOK, "OFF", ""},           // no key ends the program
        {IDM_ABOUTBOX, "about", ""}, // a command without a key
    };
    for (const auto& c : cases) EXPECT_EQ(kesvo::ButtonToolTip<TableDlg>(c.caption, c.id), c.tip) << c.id;
}

} // namespace
