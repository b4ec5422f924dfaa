// The analytics journal as `storage-yard analytics` and the crash checks read it after a kill or a
// hand edit: every line is a record or a warning naming it, never a crash, and every record can be
// described. The last record of a kind read from the end is the last one read from the start.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/platform/data_folder.h"
#include "fuzz/support/fuzz_support.h"
#include "toolkit/sdk/services/analytics_journal.h"

using Drovane::Services::AnalyticsJournal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sy_fuzz::QuietLog();
    sy_fuzz::Sandbox();
    const std::string text(sy_fuzz::Text(data, size));
    const std::string path = engine::DataFolder::File(AnalyticsJournal::kFileName);
    sy_fuzz::WriteFile(path, text);
    const AnalyticsJournal::Contents contents = AnalyticsJournal::Read(path);
    if (!contents.exists || !contents.error.empty())
        sy_fuzz::Fail("a readable journal was not read: " + contents.error);
    size_t lines = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t newline = std::min(text.find('\n', pos), text.size());
        lines += newline > pos ? 1 : 0;
        pos = newline + 1;
    }
    if (contents.records.size() + contents.warnings.size() != lines)
        sy_fuzz::Fail("lines neither read nor named: " + std::to_string(lines) + " lines, " +
                      std::to_string(contents.records.size()) + " records, " +
                      std::to_string(contents.warnings.size()) + " warnings");
    for (const auto& record : contents.records)
        AnalyticsJournal::Describe(record);
    // Read from the end, the last record of a kind is the one reading from the start ends with.
    auto lastOf = [&](const std::string& sdk, const std::string& kind) {
        const std::optional<Drovane::Services::JournalRecord> last = AnalyticsJournal::Last(path, sdk, kind);
        const Drovane::Services::JournalRecord* expected = nullptr;
        for (const auto& record : contents.records)
            if (record["sdk"] == sdk && record["kind"] == kind) expected = &record;
        if (last.has_value() != (expected != nullptr) || (last && *last != *expected))
            sy_fuzz::Fail("the last " + sdk + " " + kind +
                          " record read from the end differs from the one read from the start");
    };
    lastOf("game-analytics", "progression");
    if (!contents.records.empty())
        lastOf(contents.records.front()["sdk"].get<std::string>(),
               contents.records.front()["kind"].get<std::string>());
    return 0;
}
