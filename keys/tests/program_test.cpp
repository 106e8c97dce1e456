// The real kesvo-keys binary: the documented examples, options, standard input, and input
// that is long or malformed. Every run must end by itself, within its time and memory.
#include "kesvo_config.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using kesvo::testing::ProgramRun;
using kesvo::testing::RunLimits;

// Without KESVO_KEYS_NO_MEMORY_LIMIT the child gets 64 MiB of address space. The time limit stays
// at the RunLimits default of 60 seconds.
RunLimits Limits() {
    RunLimits limits;
#ifndef KESVO_KEYS_NO_MEMORY_LIMIT
    // Input beyond this must not be kept: the longest line costs a few megabytes.
    limits.addressSpace = std::size_t{64} << 20;
#endif
    return limits;
}

// The arguments reach the program through execv with no shell between, so "*" needs no quoting and
// control or non-UTF-8 bytes arrive unchanged.
ProgramRun RunKeys(const std::vector<std::string>& arguments, std::string_view input = {}) {
    return kesvo::testing::RunProgram(KESVO_KEYS_PROGRAM, arguments, input, Limits());
}

// The full size is reserved first, so the long inputs are built without being copied again as they
// grow.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// 1 + 1 + ... + 1 = with `ones` ones, one argument a key.
std::vector<std::string> SumOfOnes(std::size_t ones) {
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < ones; ++i) {
        // The plus goes before each one except the first: 50,000 ones give 49,999 plus signs and a
        // final "=", 100,000 arguments in all.
        if (i > 0) arguments.push_back("+");
        arguments.push_back("1");
    }
    arguments.push_back("=");
    return arguments;
}

// One run and what it must give. Standard output is compared whole, so its final newline belongs
// in out.
struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
    int exitCode;
    std::string out;     // the whole standard output
    std::string errPart; // a part of standard error; empty: no standard error at all
};

// A failed ASSERT leaves just this function, so the loops that call it go on with their next case.
// The timeout and the signal come first because the exit code and the output of a killed run would
// only mislead.
void Check(const Case& c) {
    const ProgramRun run = RunKeys(c.arguments, c.input);
    ASSERT_FALSE(run.timedOut) << c.name;
    // A crash shows up here; exitCode is then -1.
    ASSERT_EQ(run.signal, 0) << c.name;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(run.out, c.out) << c.name;
    if (c.errPart.empty()) {
        EXPECT_EQ(run.err, "") << c.name;
    } else {
        // The failure text quotes at most 300 bytes of standard error.
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << c.name << ": " << run.err.substr(0, 300);
        EXPECT_LT(run.err.size(), 1000u) << c.name; // a message, not an echo of the input
    }
}

// Shared by the command-line and the standard-input tests, since both ways must give the same
// answer. It ends with the newline that the program prints after each answer.
const std::string kOneThirdJson =
    "{\"display\": \"0.999999999\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": false, "
    "\"accumulator\": \"0.99999999900000003\", \"pending\": null, \"tape\": [\"                  1\", "
    "\"[/]               3\", \"[*]               3\", \"[=]     0.999999999\"]}\n";

// The keys run strictly from left to right: 12 + 3 is 15, and 15 * 2 is 30, not 18. A number
// longer than the display keeps its first ten digits and is no error. Where the status is 2, the
// expected output is empty, because the arguments are parsed in full before a key runs.
TEST(KesvoKeys, RunsKeysFromTheCommandLine) {
    const Case cases[] = {
        {"one third back", {"--json", "1", "/", "3", "*", "3", "="}, "", 0, kOneThirdJson, ""},
        {"one atm in Pa", {"atm", "1", "Pa"}, "", 0, "101317.1225\n", ""},
        {"words in any case", {"ATM", "1", "pa"}, "", 0, "101317.1225\n", ""},
        {"no precedence", {"12", "+", "3", "*", "2", "="}, "", 0, "30\n", ""},
        {"full-width keys", {"1", "＋", "2", "×", "3", "＝"}, "", 0, "9\n", ""},
        {"root", {"16", "√"}, "", 0, "4\n", ""},
        {"keys in one argument", {"2 + 3 ="}, "", 0, "5\n", ""},
        {"json after the keys",
         {"2", "+", "--json"},
         "",
         0,
         "{\"display\": \"2\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": false, \"accumulator\": "
         "\"2\", "
         "\"pending\": \"+\", \"tape\": [\"                  2\"]}\n",
         ""},
        {"an empty argument", {""}, "", 0, "0\n", ""},
        {"unknown key", {"2", "+", "3", "foo"}, "", 2, "", "unknown key \"foo\""},
        {"unknown key, json", {"--json", "2", "foo"}, "", 2, "", "\"foo\""},
        {"unknown option", {"--jsn", "1"}, "", 2, "", "unknown option \"--jsn\""},
        {"keys after --", {"--", "--json"}, "", 2, "", "unknown key \"--json\""},
        {"binary bytes", {"1", "\x01\xFF\xFE"}, "", 2, "", "\\x01\\xFF\\xFE"},
        {"a 100000-character number", {std::string(100'000, '7')}, "", 0, "7777777777\n", ""},
        {"a 100000-character token", {std::string(100'000, 'x')}, "", 2, "", "100000 bytes"},
        {"100000 keys", SumOfOnes(50'000), "", 0, "50000\n", ""},
    };
    for (const auto& c : cases) Check(c);
}

TEST(KesvoKeys, HelpAndVersion) {
    const ProgramRun help = RunKeys({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: kesvo-keys", 0), 0u);
    EXPECT_NE(help.out.find("mbar"), std::string::npos);
    EXPECT_EQ(RunKeys({"1", "--help", "foo"}).exitCode, 0); // help wins

    const ProgramRun version = RunKeys({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kesvo-keys (Kesvo) " KESVO_VERSION_TEXT "\n");
}

// A refused line prints a message, gives no answer and leaves the status 0. A blank line runs no
// keys but is still answered with the current display, so "7" and two blank lines print 7 three
// times. The 100 MB case is larger than the child's memory limit, so it can pass under that limit
// only if the bytes are dropped as they arrive.
TEST(KesvoKeys, ReadsLinesFromStandardInput) {
    const Case cases[] = {
        {"one line", {}, "1 + 2 =\n", 0, "3\n", ""},
        {"one calculation across lines", {}, "1 +\n2 =\n* 3 =\n", 0, "1\n3\n9\n", ""},
        {"no final newline", {}, "5 * 5 =", 0, "25\n", ""},
        {"no input at all", {}, "", 0, "", ""},
        {"an empty line", {}, "\n", 0, "0\n", ""},
        {"blank lines", {}, "7\n\n \t\n", 0, "7\n7\n7\n", ""},
        {"carriage returns", {}, "1 + 1 =\r\n", 0, "2\n", ""},
        {"a refused line, then on", {}, "2 +\nfoo 3\n3 =\n", 0, "2\n5\n", "unknown key \"foo\""},
        {"json lines",
         {"--json"},
         "1 /\n3 * 3 =\n",
         0,
         "{\"display\": \"1\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": false, \"accumulator\": "
         "\"1\", "
         "\"pending\": \"/\", \"tape\": [\"                  1\"]}\n" +
             kOneThirdJson,
         ""},
        {"binary bytes", {}, std::string("\x00\x01\xFF 1\n2\n", 8), 0, "2\n", "\\x00\\x01\\xFF"},
        {"a million-character number", {}, std::string(1'000'000, '1') + "\n", 0, "1111111111\n", ""},
        {"a million-character token", {}, std::string(1'000'000, 'x') + "\n2\n", 0, "2\n", "1000000 bytes"},
        {"a line of 100000 keys", {}, Repeat("1 + ", 49'999) + "1 =\n", 0, "50000\n", ""},
        {"an overlong line",
         {},
         std::string(2'000'000, '1') + "\n2\n",
         0,
         "2\n",
         "longer than 1048576 bytes"},
        {"100 MB without a newline", {}, std::string(100'000'000, '7'), 0, "", "longer than 1048576 bytes"},
    };
    for (const auto& c : cases) Check(c);
}

TEST(KesvoKeys, ManyLinesAnswerEachAndKeepTheTapeBounded) {
    // One calculation runs through all the lines, so the answers count up from 1 to 100000.
    const ProgramRun run = RunKeys({}, Repeat("1 +\n", 100'000));
    ASSERT_EQ(run.exitCode, 0);
    std::size_t lines = 0;
    for (char c : run.out) lines += c == '\n';
    EXPECT_EQ(lines, 100'000u);
    // The expected tail is 14 characters long, newlines included.
    EXPECT_EQ(run.out.substr(run.out.size() - 14), "\n99999\n100000\n");

    const ProgramRun json = RunKeys({"--json"}, Repeat("1 +\n", 1000));
    ASSERT_EQ(json.exitCode, 0);
    // The output ends with a newline, so the search starts one character before it and finds the
    // newline that ends the line before the last. The last line begins right after that.
    const std::string last = json.out.substr(json.out.rfind('\n', json.out.size() - 2) + 1);
    EXPECT_EQ(last.rfind("{\"display\": \"1000\"", 0), 0u) << last.substr(0, 80);
    std::size_t tapeLines = 0;
    // Counts the tape entries that open with "[+]". The 1000 additions would leave 999 of them on
    // an unbounded tape, as the first 1 has no operator before it; 101 shows that old entries are
    // dropped.
    for (std::size_t at = last.find("\"[+]"); at != std::string::npos; at = last.find("\"[+]", at + 1))
        ++tapeLines;
    EXPECT_EQ(tapeLines, 101u);
}

} // namespace
