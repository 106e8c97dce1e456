/*
 * Runs a program as a child process with its three standard streams on pipes. A single poll loop
 * writes the input and reads both outputs in turn, so that neither process waits forever on a full
 * pipe. The loop ends when both outputs are closed or the time is up, and the child is killed in
 * the second case. The child is then reaped, which gives its exit status or signal.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kesvo::testing {
namespace {

// The -1 makes a second Close harmless and makes poll skip the entry.
void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::string_view input, const RunLimits& limits) {
    ProgramRun run;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The child must drop its copy of in[1], or it would never see the end of its own input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // An ignored signal stays ignored across execv, and this process ignores SIGPIPE after its
        // first run.
        signal(SIGPIPE, SIG_DFL);
        if (limits.addressSpace > 0) {
            const rlimit limit{limits.addressSpace, limits.addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(program.c_str(), argv.data());
        // Reached when execv fails; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    close(in[0]);
    // While the parent held these write ends, its reads would never report the end.
    close(out[1]);
    close(err[1]);
    int toChild = in[1], fromOut = out[0], fromErr = err[0];
    // The child may stop reading early; a write then fails instead of ending this process.
    signal(SIGPIPE, SIG_IGN);
    fcntl(toChild, F_SETFL, O_NONBLOCK);
    if (input.empty()) Close(toChild);

    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    std::size_t written = 0;
    char buffer[64 * 1024];
    while (fromOut >= 0 || fromErr >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {{fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}, {toChild, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count <= 0) {
                Close(i == 0 ? fromOut : fromErr);
                continue;
            }
            std::string& kept = i == 0 ? run.out : run.err;
            // Output beyond keptOutput is still read but thrown away, so the child does not block.
            // The min keeps the unsigned subtraction from wrapping.
            const std::size_t room = limits.keptOutput - std::min(limits.keptOutput, kept.size());
            kept.append(buffer, std::min(room, static_cast<std::size_t>(count)));
        }
        if (toChild >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t count = write(toChild, input.data() + written, input.size() - written);
            if (count > 0) written += static_cast<std::size_t>(count);
            if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) Close(toChild);
        }
    }
    Close(toChild);
    Close(fromOut);
    Close(fromErr);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

} // namespace kesvo::testing
