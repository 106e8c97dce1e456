// Runs a program with arguments and standard input, and collects what it did.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kesvo::testing {

struct ProgramRun {
    int exitCode = -1; // the exit status, or -1 when a signal ended the program
    int signal = 0;    // the signal that ended it, if any
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct RunLimits {
    std::chrono::seconds time{60};
    std::size_t addressSpace = 0;                   // bytes for the child; 0 for no limit
    std::size_t keptOutput = std::size_t{16} << 20; // bytes of each stream kept
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::string_view input, const RunLimits& limits = {});

} // namespace kesvo::testing
