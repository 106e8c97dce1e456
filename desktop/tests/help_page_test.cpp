// The help page against the data it describes: each button of the main window must have
// its row in the Japanese and in the English button table, with exactly the keys that the
// key table gives its handler. A key added to or dropped from the table, or a caption
// changed, shows here until the page follows.
#include "calc_engine.h"
#include "command_table.h"
#include "key_table.h"
#include "resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The tables are templates over the window class; this one has the engine's handlers and
// the window's own two. It is never constructed: only its member pointers are compared.
struct HelpDlg : kesvo::CCalcEngine {
    void OnAbout() {}
    void OnHomePage() {}
};
using Handler = void (HelpDlg::*)();

std::string ReadPage() {
    std::ifstream in(KESVO_HELP_PAGE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Japanese part comes first; the English one is its own section.
std::string_view Part(std::string_view page, std::string_view lang) {
    const std::size_t english = page.find("<section id=\"english\"");
    if (english == std::string_view::npos) return {};
    return lang == "en" ? page.substr(english) : page.substr(0, english);
}

// Every text between open and close in text, in order.
std::vector<std::string> Between(std::string_view text, std::string_view open, std::string_view close) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        if (end == std::string_view::npos) break;
        found.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

struct ButtonRow {
    std::string caption;
    std::set<std::string> keys;
};

// The rows of the button tables: a <tr> whose first cell is <td class="cap">.
std::vector<ButtonRow> ButtonRows(std::string_view part) {
    std::vector<ButtonRow> rows;
    for (const std::string& tr : Between(part, "<tr>", "</tr>")) {
        const std::vector<std::string> caption = Between(tr, "<td class=\"cap\">", "</td>");
        if (caption.empty()) continue;
        const std::vector<std::string> keys = Between(tr, "<kbd>", "</kbd>");
        rows.push_back({caption.front(), {keys.begin(), keys.end()}});
    }
    return rows;
}

std::optional<Handler> HandlerOf(int id) {
    for (const auto& c : kesvo::kCommandTable<HelpDlg>)
        if (c.id == id) return c.handler;
    return std::nullopt;
}

std::set<std::string> KeysOf(Handler handler) {
    std::set<std::string> keys;
    for (const auto& k : kesvo::kKeyTable<HelpDlg>)
        if (k.handler == handler) keys.insert(k.keyName);
    return keys;
}

class HelpPageButtons : public testing::TestWithParam<const char*> {};

TEST_P(HelpPageButtons, EveryButtonHasItsRowWithExactlyItsKeys) {
    const std::string page = ReadPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << KESVO_HELP_PAGE;
    const std::vector<ButtonRow> rows = ButtonRows(Part(page, GetParam()));
    ASSERT_FALSE(rows.empty());

    std::set<std::string> captions;
    for (const kesvo::res::ControlTemplate& control : kesvo::res::kMainDialog.controls) {
        if (control.kind != kesvo::res::ControlKind::PUSH && control.kind != kesvo::res::ControlKind::RADIO)
            continue;
        const std::string caption(control.text);
        captions.insert(caption);
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const ButtonRow& r) { return r.caption == caption; });
        if (row == rows.end()) {
            ADD_FAILURE() << "no row for the button " << caption;
            continue;
        }
        // "OFF" is IDOK: no handler of the table, Escape closes the window instead.
        const std::optional<Handler> handler = HandlerOf(control.id);
        const std::set<std::string> expected = handler ? KeysOf(*handler) : std::set<std::string>{"Esc"};
        EXPECT_EQ(row->keys, expected) << "keys of the button " << caption;
    }
    for (const ButtonRow& row : rows)
        EXPECT_TRUE(captions.count(row.caption)) << "a row for " << row.caption << ", which is no button";
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpPageButtons, testing::Values("ja", "en"));

TEST(HelpPage, IsSelfContained) {
    const std::string page = ReadPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << KESVO_HELP_PAGE;
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
    for (const std::string& target : Between(page, "href=\"", "\""))
        EXPECT_EQ(target.front(), '#') << "a link out of the page: " << target;
}

} // namespace
