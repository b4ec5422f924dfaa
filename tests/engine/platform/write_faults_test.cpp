#include "engine/platform/write_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::WriteFaults;

std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const WriteFaults::Fault& f : WriteFaults::Current())
        files.push_back(f.file + (f.failing ? " failing" : "") + (f.lost ? " lost" : "") + ": " + f.reason);
    return files;
}

// A file whose writes are retried drops out once they work again; one that lost data stays listed
// for the exit status, but no longer counts as failing for the on-screen notice.
TEST(WriteFaults, RetriedWritesClearAndLostDataStays) {
    WriteFaults::Reset();
    EXPECT_FALSE(WriteFaults::Any());
    const uint64_t start = WriteFaults::Generation();

    WriteFaults::Report("/d/prefs.sqlite", "disk full");
    WriteFaults::Report("/d/prefs.sqlite", "still full");  // the same spell: the first reason stays
    WriteFaults::Report("/d/analytics.jsonl", "no space", true);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/d/prefs.sqlite failing: disk full",
                                                 "/d/analytics.jsonl failing lost: no space"}));
    EXPECT_EQ(WriteFaults::Generation(), start + 2) << "a repeat of a known spell changes nothing";
    EXPECT_TRUE(WriteFaults::Failing());

    WriteFaults::Cleared("/d/prefs.sqlite");
    WriteFaults::Cleared("/d/analytics.jsonl");
    WriteFaults::Cleared("/d/never-failed.save");
    EXPECT_EQ(Files(), std::vector<std::string>{"/d/analytics.jsonl lost: no space"});
    EXPECT_FALSE(WriteFaults::Failing());
    EXPECT_TRUE(WriteFaults::Any());
    EXPECT_EQ(WriteFaults::Generation(), start + 4);

    // A new spell of a file that lost data takes the new reason; a retried write may turn lost.
    WriteFaults::Report("/d/analytics.jsonl", "read-only");
    WriteFaults::Report("/d/prefs.sqlite", "read-only");
    WriteFaults::Report("/d/prefs.sqlite", "closed with changes unwritten", true);
    EXPECT_EQ(Files(), (std::vector<std::string>{"/d/analytics.jsonl failing lost: read-only",
                                                 "/d/prefs.sqlite failing lost: read-only"}));
    WriteFaults::Reset();
    EXPECT_FALSE(WriteFaults::Any());
}

}  // namespace
