/*
 * Finds keys in kKeyNames by scanning from its start, so the first matching row wins, and tells
 * tokens typed character by character from those that name one key.
 */
#include "key_names.h"

#include <algorithm>

namespace kesvo {
namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace

// Without the empty() test an empty token would equal the empty caption of "0" and find that key.
const KeyName* FindKey(std::string_view token) {
    for (const KeyName& key : kKeyNames)
        if (SameWord(token, key.name) || (!key.caption.empty() && token == key.caption)) return &key;
    return nullptr;
}

const KeyName* FindKey(KeyHandler press) {
    for (const KeyName& key : kKeyNames)
        if (key.press == press) return &key;
    return nullptr;
}

// Only the characters are checked, not their order: "1.2.3" passes, an empty token does not.
bool IsNumberToken(std::string_view token) {
    const auto isNumberKey = [](char c) {
        return std::any_of(kKeyNames, kKeyNames + kNumberKeys,
                           [c](const KeyName& key) { return key.name.size() == 1 && key.name[0] == c; });
    };
    return !token.empty() && std::all_of(token.begin(), token.end(), isNumberKey);
}

} // namespace kesvo
