// storage-yard analytics [--data-dir DIR] [--tail N]: prints the analytics journal readably.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/platform/data_folder.h"
#include "toolkit/sdk/services/analytics_journal.h"

namespace {

using Drovane::Services::AnalyticsJournal;

// The usage text is shared by Fail, which sends it to stderr after the problem, and by --help,
// which sends it to stdout.
constexpr const char* kUsage =
    "usage: storage-yard analytics [--data-dir DIR] [--tail N]\n"
    "  prints every call the game made to the outside analytics SDKs, oldest first\n"
    "  --tail N   only the last N\n";

// Returns 2 for bad arguments, so a script can tell them from a journal that exists but fails to
// read, which returns 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "storage-yard analytics: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

int RunAnalytics(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::string error;
    // TakeDataDir works on the copy and removes its own switch and value, so the loop below has
    // only --help and --tail to recognize.
    const std::string dir = app::TakeDataDir(args, error);
    if (!error.empty()) return Fail(error);

    std::optional<size_t> tail;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a != "--tail") return Fail("unknown argument '" + a + "'");
        if (i + 1 >= args.size()) return Fail("--tail needs a number of records");
        // Moving i onto the number keeps the loop from meeting it as an argument of its own.
        const std::string& text = args[++i];
        size_t n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "5x", which would otherwise pass as 5. Empty text, a minus sign and a number too big for
        // size_t come back as an error code.
        if (ec != std::errc() || end != text.data() + text.size())
            return Fail("--tail needs a whole number of records, not '" + text + "'");
        tail = n;
    }

    engine::DataFolder::Set(dir);
    const std::string path = engine::DataFolder::File(AnalyticsJournal::kFileName);
    const AnalyticsJournal::Contents contents = AnalyticsJournal::Read(path);
    // A missing journal is a normal state before the first report, so it exits with 0, and the
    // note goes to stderr to leave stdout empty.
    if (!contents.exists) {
        std::fprintf(stderr, "storage-yard analytics: nothing reported yet (no %s)\n", path.c_str());
        return 0;
    }
    if (!contents.error.empty()) {
        std::fprintf(stderr, "storage-yard analytics: %s\n", contents.error.c_str());
        return 1;
    }
    for (const std::string& w : contents.warnings)
        std::fprintf(stderr, "storage-yard analytics: warning: %s\n", w.c_str());

    const size_t count = contents.records.size();
    // With 10 records, --tail 3 starts at 7 and prints records 7, 8 and 9, while --tail 0 starts
    // at 10 and prints nothing. The comparison also keeps the unsigned subtraction from wrapping
    // when N is larger than the count.
    const size_t first = tail && *tail < count ? count - *tail : 0;
    for (size_t i = first; i < count; ++i)
        std::printf("%s\n", AnalyticsJournal::Describe(contents.records[i]).c_str());
    return 0;
}

}  // namespace

SY_APP_COMMAND(analytics, "analytics", "print the analytics journal ([--data-dir DIR] [--tail N])",
               RunAnalytics);
