/*
 * Behaviour checks that a preference store has to pass, run once for each StoreCase that the
 * including program instantiates. A test builds its store through the case's factory, passing the
 * fixture's temporary folder, then writes with Set and reads back through the interface. Ordinary
 * values are compared as variants, so the type has to survive as well as the value. Floats for
 * which == says too little go through FloatBits instead.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"
#include "support/bits.h"
#include "support/temp_dir.h"

// Include in one file of a test program and instantiate PrefsStoreTest with the stores it checks.
namespace sy_test {

// The same behaviour from the in-memory store that tests use and the file store the game uses.
struct StoreCase {
    const char* name;
    // Receives the test's folder so that a store backed by a file has a place of its own to write.
    std::function<std::shared_ptr<engine::IPrefsStore>(const TempDir&)> make;
};

class PrefsStoreTest : public ::testing::TestWithParam<StoreCase> {
protected:
    // Google Test builds a new fixture for each test and case, so no file carries over. The store
    // is a local of the test body, which drops its reference before this folder is removed.
    TempDir dir;
};

TEST_P(PrefsStoreTest, KeepsEachTypeUnderItsKeyWithTestsAndDeletion) {
    auto store = GetParam().make(dir);
    ASSERT_NE(store, nullptr);
    // 1.0e-38f lies below the smallest normal float (about 1.18e-38), so a store that flushes
    // subnormals or rounds its text would change it.
    const std::pair<std::string, engine::IPrefsStore::Value> entries[] = {
        {"level", 5},
        {"min", std::numeric_limits<int>::min()},
        {"extraLuckyProbability", 0.1f},
        {"tiny", 1.0e-38f},
        {"name", std::string("Ann's \"yard\"")},
        {"'; DROP TABLE prefs; --", std::string("still a key")},
        {"", std::string("empty key")},
        {"unicode ✓", std::string("ünïcode\nline")},
        {"blank", std::string()},
    };
    // Everything is written before anything is read, so a key that overwrites another shows up in
    // the loop below.
    for (const auto& [key, value] : entries)
        store->Set(key, value);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        engine::IPrefsStore::Value read;
        ASSERT_TRUE(store->Get(key, read));
        EXPECT_EQ(read, value);
        EXPECT_TRUE(store->HasKey(key));
    }
    EXPECT_EQ(store->Keys().size(), std::size(entries));

    store->Set("level", std::string("five"));  // a key holds one value of whichever type was written last
    engine::IPrefsStore::Value read;
    ASSERT_TRUE(store->Get("level", read));
    EXPECT_EQ(read, engine::IPrefsStore::Value(std::string("five")));

    store->DeleteKey("level");
    // Deleting a key that was not stored has to be harmless.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_FALSE(store->Get("level", read));
    EXPECT_TRUE(store->HasKey("name"));
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->HasKey("name"));
}

// Compared by bits, so that NaN equals itself and -0 differs from 0.
inline std::vector<uint32_t> FloatBits(const engine::IPrefsStore& store,
                                       const std::vector<std::string>& keys) {
    // Holds one entry per key, in the order of the keys. A missing key or a value that is not a
    // float becomes 0xDEADBEEF, which matches none of the patterns the test wants.
    std::vector<uint32_t> bits;
    for (const std::string& key : keys) {
        engine::IPrefsStore::Value v;
        const float* f = store.Get(key, v) ? std::get_if<float>(&v) : nullptr;
        bits.push_back(f ? sy_test::BitCast<uint32_t>(*f) : 0xDEADBEEFu);
    }
    return bits;
}

TEST_P(PrefsStoreTest, FloatsKeepNaNTheInfinitiesAndNegativeZero) {
    auto store = GetParam().make(dir);
    ASSERT_NE(store, nullptr);
    const std::vector<std::string> keys = {"nan", "inf", "-inf", "-0", "max"};
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -0.0f,
                            std::numeric_limits<float>::max()};
    std::vector<uint32_t> wanted;
    for (size_t i = 0; i < keys.size(); ++i) {
        store->Set(keys[i], values[i]);
        wanted.push_back(sy_test::BitCast<uint32_t>(values[i]));
    }
    EXPECT_EQ(FloatBits(*store, keys), wanted);
}

}  // namespace sy_test
