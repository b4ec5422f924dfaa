#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sy_test {

struct ProgramResult {
    int code = -1;    // exit status, -1 when it did not exit normally
    std::string out;  // stdout and stderr together
};

// Runs the built storage-yard with a shell argument string (quote as for sh).
ProgramResult RunStorageYard(const std::string& args, const std::string& environment = "");
// The same in a window: under Xvfb when the machine has it (as a developer looks at it), else through
// the offscreen EGL driver. Leak checking is off: the software GL driver leaks at unload.
ProgramResult RunStorageYardWindowed(const std::string& args);

// The built storage-yard started in the background (arguments as given, no shell), its output sent to
// `outputFile` (or discarded when empty), for a test that watches it run or kills it. A program still
// running at destruction is killed.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& args, const std::string& outputFile = "");
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    int pid() const { return pid_; }
    // Whether it has ended; its exit status then goes to `code` (-1 when a signal ended it).
    bool Ended(int& code);
    // SIGKILL, as a phone kills a game; false when it had already ended on its own.
    bool Kill();
    // Waits for it to end; its exit status, -1 when a signal ended it.
    int Wait();

private:
    int pid_ = -1;
    bool reaped_ = false;
    int code_ = -1;
};

// The headless summary: the last line of the output that starts with "{" (its values may be objects
// themselves). Discarded (is_discarded()) when there is none or it is not JSON.
nlohmann::json SummaryLine(const std::string& out);

}  // namespace sy_test
