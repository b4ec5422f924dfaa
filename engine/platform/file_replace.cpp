#include "engine/platform/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {
namespace {

bool WriteAll(int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& file, const std::vector<std::span<const char>>& pieces) {
    const std::string part = file + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (const std::span<const char>& piece : pieces)
        if (ok) ok = WriteAll(fd, piece);
    // Synced before the rename, or a power cut could leave the new name on blocks not yet written.
    if (ok) ok = ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(part.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(part.c_str());
    return ok;
}

}  // namespace engine
