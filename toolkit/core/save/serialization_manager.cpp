#include "toolkit/core/save/serialization_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/data/json_text.h"
#include "engine/data/reflection_json.h"
#include "engine/platform/write_faults.h"

namespace DrovaneTools::Core::Save {
namespace fs = std::filesystem;
namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Call it straight after the failing system call, before another call can change errno.
std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The next Increment candidate. Only the file name is looked at, so a "_1234" in a folder name
// never moves the file into another folder.
fs::path NextCandidate(const fs::path& candidate, const std::string& extension) {
    const std::string name = candidate.filename().string();
    const size_t underscore = name.rfind('_');
    // Four digits after the last underscore count as a number to raise: "a_0001.save" gives 1,
    // then "a_0002.save".
    if (underscore != std::string::npos && name.size() >= underscore + 5) {
        bool digits = true;
        for (size_t i = underscore + 1; i < underscore + 5; ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(name[i]));
        if (digits) {
            const int number = std::stoi(name.substr(underscore + 1, 4));
            char formatted[16];
            std::snprintf(formatted, sizeof formatted, "%04d", number + 1);
            return candidate.parent_path() / (name.substr(0, underscore + 1) + formatted + extension);
        }
    }
    // The extension is cut off only when the name really ends with it, so "a.save" becomes "a" and
    // then "a_0001.save". The size test comes first because the subtraction would wrap round for a
    // shorter name.
    const std::string stem =
        extension.empty() || name.size() < extension.size() ||
                name.compare(name.size() - extension.size(), extension.size(), extension) != 0
            ? name
            : name.substr(0, name.size() - extension.size());
    return candidate.parent_path() / (stem + "_0001" + extension);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop carries on from what is done; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Only a process killed in the middle of a save leaves its temporary file (a save that fails removes
// its own), so the first good save of a file in this process clears them and later ones need not
// read the folder again.
bool FirstGoodSave(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> saved;
    const std::lock_guard<std::mutex> lock(mutex);
    return saved.insert(path).second;
}

// A file that cannot be opened yields an empty string, not an error.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string SerializationManager::ResolveIncrement(const std::string& filePath) {
    const fs::path path(filePath);
    if (!Exists(path)) return filePath;
    const std::string extension = path.extension().string();
    fs::path candidate = path;
    // Each turn builds on the last candidate, so a taken "a_0007.save" is followed by
    // "a_0008.save" and not by "a_0007_0001.save".
    for (int count = 1;; ++count) {
        candidate = NextCandidate(candidate, extension);
        if (count >= 1000) {
            engine::Log::Message("count OUT, more than 1000 file with same user name");
            break;
        }
        if (!Exists(candidate)) break;
    }
    return candidate.string();
}

bool SerializationManager::WriteFileDurably(const std::string& path, const std::string& text,
                                            std::string& error) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Errno("cannot create a temporary file");
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) error = Errno("cannot write");
    if (ok && ::fchmod(fd, 0644) != 0) {
        ok = false;
        error = Errno("cannot set the file mode");
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Errno("cannot sync");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno("cannot close");
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Errno("cannot rename the temporary file over the target");
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Temporary files of saves that were cut off (a killed process) go with the next good save.
    if (FirstGoodSave(path)) {
        const std::string leftover = "." + target.filename().string() + ".tmp-";
        std::error_code listError;
        for (const auto& entry : fs::directory_iterator(folder, listError)) {
            const std::string name = entry.path().filename().string();
            std::error_code ignored;
            if (name.rfind(leftover, 0) == 0) fs::remove(entry.path(), ignored);
        }
    }
    // The rename itself is durable once the folder is synced.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool SerializationManager::WriteRecord(const std::string& text, const std::string& filePath,
                                       ExistingFileResolveMode mode) {
    const fs::path path(filePath);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        engine::Log::Error("[Save] Error, fail to save file at " + filePath +
                           ": cannot create its folder: " + ec.message());
        engine::WriteFaults::Report(filePath, "cannot create its folder: " + ec.message());
        return false;
    }
    std::string target = filePath;
    switch (mode) {
        case ExistingFileResolveMode::Replace:
            break;
        case ExistingFileResolveMode::Increment:
            target = ResolveIncrement(filePath);
            break;
        case ExistingFileResolveMode::Ignore:
            if (Exists(path)) return false;
            break;
    }
    std::string error;
    if (!WriteFileDurably(target, text, error)) {
        engine::Log::Error("[Save] Error, fail to save file at " + target + ": " + error);
        engine::WriteFaults::Report(target, error);
        return false;
    }
    // The whole record is in the file again: an earlier failed save of it is made up for.
    engine::WriteFaults::Cleared(target);
    return true;
}

bool SerializationManager::ReadRecord(const std::string& filePath, engine::Json& out) {
    // A missing file gets only a warning and returns before ReportUnreadable, as there is nothing
    // to copy.
    if (!Exists(filePath)) {
        engine::Log::Warning("[Save] Error, can not load from path " + filePath + ", file does not exist");
        return false;
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        ReportUnreadable(filePath, "cannot open the file");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!engine::JsonText::Parse(text.str(), out, error)) {
        ReportUnreadable(filePath, error);
        return false;
    }
    return true;
}

void SerializationManager::ReportUnreadable(const std::string& filePath, const std::string& why) {
    engine::Log::Error("[Save] Error, fail to load file at " + filePath);
    // The next save replaces the file; a copy keeps what was in it for a person to look at. A file
    // that fails again unchanged already has its copy: loading it at every start must not pile up
    // copies of the same bytes.
    const std::string content = ReadWhole(filePath);
    std::string aside;
    bool kept = false;
    // Stops at the first free number or at a copy with equal bytes. If ".corrupt-1" holds other
    // content and ".corrupt-2" is free, the copy goes to ".corrupt-2".
    for (int n = 1; n < 1000; ++n) {
        aside = filePath + ".corrupt-" + std::to_string(n);
        if (!Exists(aside)) break;
        if (ReadWhole(aside) == content) {
            kept = true;
            break;
        }
    }
    std::error_code ec;
    // With all 999 numbers taken by other content, aside names an existing file; skip_existing
    // leaves it alone, kept stays false and the warning mentions no copy.
    if (!kept) kept = fs::copy_file(filePath, aside, fs::copy_options::skip_existing, ec);
    engine::Log::Warning("[Save] " + (why.empty() ? std::string("unreadable") : why) +
                         (kept ? "; a copy of the file is kept as " + aside : ""));
}

}  // namespace DrovaneTools::Core::Save
