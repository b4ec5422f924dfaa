#include "support/run_program.h"

#include <sys/wait.h>

#include <array>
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
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

ProgramResult RunStorageYard(const std::string& args, const std::string& environment) {
    return Run((environment.empty() ? "" : "env " + environment + " ") + Program() + " " + args + " 2>&1");
}

ProgramResult RunStorageYardWindowed(const std::string& args) {
    const std::string program = Program() + " " + args;
    return Run(
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0; export ASAN_OPTIONS; "
        "if command -v xvfb-run >/dev/null 2>&1; then env -u SDL_VIDEODRIVER xvfb-run -a " +
        program + "; else SDL_VIDEODRIVER=offscreen " + program + "; fi 2>&1");
}

nlohmann::json SummaryLine(const std::string& out) {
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
