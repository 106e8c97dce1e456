// kesvo-keys: runs key presses on the calculator engine and prints what its window would
// show; with no keys on the command line, a small terminal calculator on standard input.
#include "key_reader.h"
#include "version.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kesvo::keys::Calculator;
using kesvo::keys::KeyOp;

// Status 2 means that no key ran, 1 that reading standard input failed. A line refused on standard
// input changes neither: reading goes on and the status stays 0.
constexpr int kExitOk = 0;
constexpr int kExitReadError = 1;
constexpr int kExitBadArguments = 2;

// main cuts off the last character before printing, so the text must end in a newline. The line
// limit is built from kMaxLineLength and follows it when it changes.
std::string Usage() {
    return "Usage: kesvo-keys [--json] KEY...\n"
           "       kesvo-keys [--json]          read lines of keys from standard input\n"
           "       kesvo-keys --help | --version\n"
           "\n"
           "Runs key presses on the Kesvo pressure calculator and prints its main display,\n"
           "or with --json the whole window as one JSON object:\n"
           "  {\"display\", \"memory\", \"unit\", \"error\", \"accumulator\", \"pending\", \"tape\"}\n"
           "With no KEY it reads lines of keys from standard input, one calculation across\n"
           "all lines, and answers after each line; end it with Ctrl+D. A line with an\n"
           "unknown key is refused whole, and so is a line longer than " +
           std::to_string(kesvo::keys::kMaxLineLength) +
           " bytes.\n"
           "\n"
           "Keys (separated by blanks; words in any case):\n"
           "  0-9 .             digits and points, one key per character: 1.50 is 1 . 5 0\n"
           "  EXP +/-           exponent (+ or - next types its sign), change sign\n"
           "  + - * /           also \xEF\xBC\x8B \xEF\xBC\x8D \xC3\x97 \xEF\xBC\x8F\n"
           "  = % sqrt          also \xEF\xBC\x9D \xEF\xBC\x85 \xE2\x88\x9A\n"
           "  MC MR M+ M-       memory clear, recall, add, subtract\n"
           "  C AC              clear the entry, clear the calculation\n"
           "  Pa mbar Torr atm  choose the unit and convert the display\n"
           "\n"
           "Examples:\n"
           "  kesvo-keys 12 + 3 '*' 2 =     prints 30\n"
           "  kesvo-keys atm 1 Pa           prints 101317.1225\n"
           "\n"
           "Exit status: 0 when the keys ran, 2 for an unknown key or option,\n"
           "1 when standard input cannot be read.\n";
}

// The text is taken by value so that the newline can be added and both go out in one call. The
// flush makes an answer show at once when the stream is a pipe, and keeps answers and messages in
// order.
void Print(std::FILE* stream, std::string text) {
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

void Answer(const Calculator& calculator, bool json) {
    Print(stdout, json ? calculator.Json() : calculator.Display());
}

// Keys from the command line: all of them run, or none.
int RunArguments(const std::vector<std::string_view>& arguments, bool json) {
    std::vector<KeyOp> keys;
    for (std::string_view argument : arguments) {
        std::string bad;
        // One argument may hold several tokens: "2 + 3 =" gives four keys. An empty argument gives
        // none, so a lone "" prints the start display, 0.
        const auto parsed = kesvo::keys::ParseKeys(argument, &bad);
        if (!parsed) {
            Print(stderr, kesvo::keys::UnknownKeyMessage(bad));
            // Returning before the calculator exists keeps standard output empty, even when the
            // bad key comes last.
            return kExitBadArguments;
        }
        keys.insert(keys.end(), parsed->begin(), parsed->end());
    }
    Calculator calculator;
    calculator.Run(keys);
    Answer(calculator, json);
    return kExitOk;
}

// Lines from standard input, read in bounded chunks: one calculation, an answer a line.
int RunStandardInput(bool json) {
    Calculator calculator;
    // The splitter calls this from Feed and Finish. It holds references to calculator and json, so
    // both must outlive the splitter.
    kesvo::keys::LineSplitter splitter([&](std::string_view line, bool tooLong) {
        if (tooLong) {
            Print(stderr, kesvo::keys::LongLineMessage());
            return;
        }
        std::string bad;
        const auto keys = kesvo::keys::ParseKeys(line, &bad);
        if (!keys) {
            Print(stderr, kesvo::keys::UnknownKeyMessage(bad));
            // Parsing comes before Run, so a refused line leaves the calculation as it was: "2 +",
            // "foo 3", "3 =" still ends in 5.
            return;
        }
        calculator.Run(*keys);
        Answer(calculator, json);
    });
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0) {
            // A signal that interrupts the read is no failure and no end of input; the read is
            // tried again.
            if (errno == EINTR) continue;
            Print(stderr, std::string("kesvo-keys: cannot read standard input: ") + std::strerror(errno));
            // This skips Finish, so a line cut short by a read error is not run.
            return kExitReadError;
        }
        if (count == 0) break;
        // A chunk may end in the middle of a line or of a UTF-8 character; the splitter joins the
        // pieces before the line is parsed.
        splitter.Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    // Without this a last line with no newline would be lost: "5 * 5 =" at the end of input still
    // answers 25.
    splitter.Finish();
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool help = false;
    bool version = false;
    bool optionsEnd = false;
    std::string_view unknownOption;
    std::vector<std::string_view> keyArguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Two dashes make an option, so the key "-" passes as a key. After a bare "--" even
        // "--json" is taken as a key, and ParseKeys then refuses it.
        if (optionsEnd || !argument.starts_with("--")) {
            keyArguments.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (unknownOption.empty()) {
            // The first unknown option is the one reported. An empty view can stand for "none yet"
            // because an argument that gets here starts with "--".
            unknownOption = argument;
        }
    }
    // The order of these checks sets the priority: help, then version, then an unknown option,
    // then the keys.
    if (help) {
        std::string usage = Usage();
        usage.pop_back(); // Print adds the newline
        Print(stdout, usage);
        return kExitOk;
    }
    if (version) {
        Print(stdout, "kesvo-keys (" KESVO_PRODUCT_NAME ") " KESVO_VERSION_TEXT);
        return kExitOk;
    }
    if (!unknownOption.empty()) {
        Print(stderr, kesvo::keys::UnknownOptionMessage(unknownOption));
        return kExitBadArguments;
    }
    // An empty argument still counts as a key argument, so kesvo-keys "" does not wait for
    // standard input.
    return keyArguments.empty() ? RunStandardInput(json) : RunArguments(keyArguments, json);
}
