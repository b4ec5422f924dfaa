#include "engine/platform/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::span<const char> Bytes(const std::string& text) {
    return {text.data(), text.size()};
}

// The pieces land in order over whatever was there, and nothing is left beside the file.
TEST(ReplaceFile, WritesThePiecesInOrderOverTheOldFile) {
    sy_test::TempDir dir;
    const std::string file = dir.File("cache.bin");
    const std::string head = "head:", body(100000, 'b'), tail = ":tail";
    ASSERT_TRUE(engine::ReplaceFile(file, {Bytes(head), Bytes(body), {}, Bytes(tail)}));
    EXPECT_EQ(dir.Read("cache.bin"), head + body + tail);
    ASSERT_TRUE(engine::ReplaceFile(file, {Bytes("new")}));
    EXPECT_EQ(dir.Read("cache.bin"), "new");
    ASSERT_TRUE(engine::ReplaceFile(file, {}));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_FALSE(fs::exists(file + ".part"));
}

// A step that fails says so and leaves what was there as it was, with no part file behind.
TEST(ReplaceFile, AFailureLeavesTheOldStateAndNoPartFile) {
    sy_test::TempDir dir;
    const struct {
        const char* what;
        std::string file;
        bool folderTarget;  // the target is a non-empty folder, which a rename cannot replace
    } cases[] = {
        {"a folder that does not exist", dir.File("missing/cache.bin"), false},
        {"a target that is a folder", dir.File("taken"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folderTarget) dir.Write("taken/kept.txt", "kept");
        EXPECT_FALSE(engine::ReplaceFile(c.file, {Bytes("new")}));
        EXPECT_FALSE(fs::exists(c.file + ".part"));
        if (c.folderTarget) {
            EXPECT_EQ(dir.Read("taken/kept.txt"), "kept");
        }
    }
}

}  // namespace
