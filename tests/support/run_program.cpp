/*
 * Runs the built storage-yard program for tests in two ways. The RunStorageYard functions pass a
 * command line to a shell, block until its output ends and return output and exit code together.
 * RunningProgram forks and executes the program directly, so its pid is the program's own and can
 * be polled, killed or waited for. Both ways find the binary under SY_BINARY_DIR, or under the
 * current folder when that is unset.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sy_test {

namespace {

std::string Program() {
    const char* binaryDir = std::getenv("SY_BINARY_DIR");
    return "'" + std::string(binaryDir ? binaryDir : ".") + "/app/storage-yard'";
}

ProgramResult Run(const std::string& command) {
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    size_t n = 0;
    // The pipe is drained before pclose, since a child with more output than the pipe holds would
    // otherwise never finish writing.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // The status is that of the shell, so a program killed beneath it may show up as 128 plus the
    // signal number (137 for SIGKILL) instead of -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

ProgramResult RunStorageYard(const std::string& args, const std::string& environment) {
    return Run((environment.empty() ? "" : "env " + environment + " ") + Program() + " " + args + " 2>&1");
}

ProgramResult RunStorageYardWindowed(const std::string& args) {
    const std::string program = Program() + " " + args;
    // The :+ expansion keeps options already set and adds the colon only when there are some.
    // SDL_VIDEODRIVER is unset for Xvfb so that an inherited driver does not bypass its display.
    return Run(
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0; export ASAN_OPTIONS; "
        "if command -v xvfb-run >/dev/null 2>&1; then env -u SDL_VIDEODRIVER xvfb-run -a " +
        program + "; else SDL_VIDEODRIVER=offscreen " + program + "; fi 2>&1");
}

RunningProgram::RunningProgram(const std::vector<std::string>& args, const std::string& outputFile) {
    const char* binaryDir = std::getenv("SY_BINARY_DIR");
    const std::string program = std::string(binaryDir ? binaryDir : ".") + "/app/storage-yard";
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These point into the strings of argv, which must not change from here on. The list is built
    // before the fork, leaving the child little to do but redirect its output and exec.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
    pid_ = fork();
    if (pid_ == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(program.c_str(), pointers.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // After a failed fork there is no child, and a later kill with pid -1 would signal every
    // process the test may signal.
    if (pid_ < 0) reaped_ = true;
}

RunningProgram::~RunningProgram() {
    if (!reaped_) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

bool RunningProgram::Ended(int& code) {
    if (!reaped_) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs. Once it has been reaped its
        // pid may be reused, so reaped_ guards later calls and code_ answers them.
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        reaped_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    code = code_;
    return true;
}

bool RunningProgram::Kill() {
    int code = 0;
    if (Ended(code)) return false;
    kill(pid_, SIGKILL);
    return Wait() == -1;  // it may have exited on its own just before the signal
}

int RunningProgram::Wait() {
    if (!reaped_) {
        int status = 0;
        // A signal handled by the test process can interrupt the wait, which is then simply
        // repeated.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return code_;
}

nlohmann::json SummaryLine(const std::string& out) {
    // Walks back from the end one line at a time. For "a\n{\"x\":1}\n" the first step finds the
    // empty text after the last newline (begin 10, equal to the size), and the second finds begin
    // 2 and parses 7 characters.
    size_t at = out.size();
    while (at > 0) {
        const size_t start = out.rfind('\n', at - 1);
        const size_t begin = start == std::string::npos ? 0 : start + 1;
        if (begin < out.size() && out[begin] == '{') {
            const size_t end = out.find('\n', begin);
            return nlohmann::json::parse(out.substr(begin, end == std::string::npos ? end : end - begin), nullptr,
                                         false);
        }
        if (start == std::string::npos) break;
        at = start;
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace sy_test
