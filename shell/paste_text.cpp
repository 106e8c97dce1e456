#include "paste_text.h"

#include "entry_limits.h"
#include "resource.h"

#include <cstddef>
#include <string>

namespace kesvo {
namespace {

// Grouping marks: "," (also full-width) and the thin spaces, read as this character.
constexpr char kThin = '_';

// Characters other than the ASCII ones that a pasted number may hold, with what they
// stand for. Full-width digits are a range and handled beside this table.
struct Alias {
    char32_t code;
    char ascii;
};
constexpr Alias kAliases[] = {
    {U'－', '-'}, {U'−', '-'}, {U'＋', '+'}, {U'．', '.'},       {U'ｅ', 'e'},
    {U'Ｅ', 'e'}, {U'E', 'e'}, {U'，', ','}, {U'\u2009', kThin}, {U'\u202F', kThin},
};

constexpr char32_t kSpaces[] = {U' ', U'\t', U'\n', U'\r', U'\v', U'\f', U'\u00A0', U'\u3000'};

constexpr int kDigitCommands[] = {IDC_DIGIT_0, IDC_DIGIT_1, IDC_DIGIT_2, IDC_DIGIT_3, IDC_DIGIT_4,
                                  IDC_DIGIT_5, IDC_DIGIT_6, IDC_DIGIT_7, IDC_DIGIT_8, IDC_DIGIT_9};

constexpr std::size_t kGroupSize = 3;

// The code points of a UTF-8 text; nothing for text that is not UTF-8.
std::optional<std::u32string> Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        out.push_back(code);
        i += length;
    }
    return out;
}

bool IsSpace(char32_t c) {
    for (char32_t s : kSpaces)
        if (c == s) return true;
    return false;
}

// The text in the ASCII forms that the parser reads; nothing on any other character.
std::optional<std::string> Normalise(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c >= U'０' && c <= U'９') {
            out.push_back(static_cast<char>('0' + (c - U'０')));
            continue;
        }
        char ascii = 0;
        if (c < 0x80 &&
            std::string_view("0123456789-+.eE,").find(static_cast<char>(c)) != std::string_view::npos)
            ascii = static_cast<char>(c);
        for (const Alias& a : kAliases)
            if (a.code == c) ascii = a.ascii;
        if (ascii == 0) return std::nullopt;
        out.push_back(ascii);
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with grouping marks: in threes from the point (leftwards for the integer part,
// rightwards for the fraction), or no marks at all. Returns the digits alone.
std::optional<std::string> Ungroup(std::string_view part, bool fraction) {
    std::string digits;
    std::size_t groupLength = 0;
    bool grouped = false;
    for (char c : part) {
        if (c == ',' || c == kThin) {
            if (groupLength == 0 ||
                (grouped || fraction ? groupLength != kGroupSize : groupLength > kGroupSize))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else if (IsDigit(c)) {
            digits.push_back(c);
            ++groupLength;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && (groupLength == 0 || (fraction ? groupLength > kGroupSize : groupLength != kGroupSize)))
        return std::nullopt;
    return digits;
}

} // namespace

std::optional<std::vector<int>> PasteCommands(std::string_view text) {
    const std::optional<std::u32string> decoded = Decode(text);
    if (!decoded) return std::nullopt;
    std::u32string_view view = *decoded;
    while (!view.empty() && IsSpace(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsSpace(view.back())) view.remove_suffix(1);
    const std::optional<std::string> normal = Normalise(view);
    if (!normal) return std::nullopt;
    std::string_view rest = *normal;

    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative) rest.remove_prefix(1);

    const std::size_t e = rest.find('e');
    std::string_view mantissa = rest.substr(0, e);
    std::string_view exponent = e == std::string_view::npos ? std::string_view{} : rest.substr(e + 1);
    const bool hasExponent = e != std::string_view::npos;

    const std::size_t point = mantissa.find('.');
    const bool hasPoint = point != std::string_view::npos;
    // Grouping commas belong to the integer part only.
    const std::string_view fractionText = hasPoint ? mantissa.substr(point + 1) : std::string_view{};
    if (fractionText.find(',') != std::string_view::npos) return std::nullopt;
    const std::optional<std::string> integer = Ungroup(mantissa.substr(0, point), false);
    const std::optional<std::string> fraction = Ungroup(fractionText, true);
    if (!integer || !fraction || (integer->empty() && fraction->empty())) return std::nullopt;

    // Leading zeros type nothing on a display of "0"; the digit limit counts the others.
    const std::size_t firstSignificant = integer->find_first_not_of('0');
    const std::string_view integerKeys = firstSignificant == std::string::npos
                                             ? std::string_view{}
                                             : std::string_view(*integer).substr(firstSignificant);
    if (integerKeys.size() + fraction->size() > kMaxMantissaDigits) return std::nullopt;

    std::vector<int> commands;
    for (char c : integerKeys) commands.push_back(kDigitCommands[c - '0']);
    if (hasPoint) {
        commands.push_back(IDC_POINT);
    } else if (integerKeys.empty()) {
        // A zero: typed as "0", which over a result starts the new number.
        if (hasExponent) return std::nullopt; // EXP is refused on a lone "0"
        commands.push_back(IDC_DIGIT_0);
    }
    for (char c : *fraction) commands.push_back(kDigitCommands[c - '0']);

    if (hasExponent) {
        commands.push_back(IDC_EXP);
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
            commands.push_back(exponent.front() == '+' ? IDC_ADD : IDC_SUB);
            exponent.remove_prefix(1);
        }
        if (exponent.empty() || exponent.size() > kMaxExponentDigits) return std::nullopt;
        for (char c : exponent) {
            if (!IsDigit(c)) return std::nullopt;
            commands.push_back(kDigitCommands[c - '0']);
        }
    }
    // "+/-" puts the "-" in front of the number being typed, wherever its entry stands.
    if (negative) commands.push_back(IDC_SIGN);
    return commands;
}

} // namespace kesvo
