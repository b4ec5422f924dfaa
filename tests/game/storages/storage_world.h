/*
 * Prepares and dismantles what a Storage needs in a test, with helpers to make storages, pass time
 * and query the recordings. SetUp replaces the process-wide screen size, preferences, haptics and
 * random state before it creates the world and loads assets. Tests then adjust money and
 * parameters, which are owned by the asset registry, and call MakeStorage. TearDown drops the
 * world before clearing the assets, so scene objects go before the data they refer to.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/flow/currency.h"
#include "game/flow/game_parameters.h"
#include "game/storages/storage.h"

namespace sy_test {

// A headless world with in-memory preferences, recorded haptics and log, the authored money,
// item kinds and storage template, and a tuning asset made here so that each test sets its numbers.
class StorageWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        haptics = std::make_shared<engine::RecordingHaptics>();
        engine::Haptics::Install(haptics);
        engine::Random::InitState(7);
        world = std::make_unique<engine::World>();
        // Capturing starts before the first asset is loaded, so that load errors are recorded too.
        log = std::make_unique<engine::LogCapture>();
        money = engine::Assets::Load<StorageYard::Currency>("Money");
        ASSERT_NE(money, nullptr);
        auto p = std::make_unique<StorageYard::GameParameters>();
        for (const char* kind : {"Lamp", "Chair", "Guitar", "Bicycle", "RecordCrate", "Television", "Vase", "Trophy"}) {
            auto* data = engine::Assets::Load<StorageYard::ItemData>(std::string("items/") + kind);
            ASSERT_NE(data, nullptr) << kind;
            p->itemsData.emplace_back(data);
        }
        p->itemsSpawnData = {{3, 1, 1, 2}, {4, 1, 1, 2}, {5, 2, 2, 3}};
        // Has to follow the rows above, since it works on them.
        p->ParseItemsSpawnData();
        // Ownership passes to the registry; the raw pointer stays valid until TearDown clears the
        // assets.
        parameters = static_cast<StorageYard::GameParameters*>(engine::Assets::Add("TestParameters", std::move(p)));
    }
    void TearDown() override {
        log.reset();
        world.reset();
        engine::Assets::Clear();
        engine::Haptics::Install(nullptr);
        engine::Prefs::SetStore(nullptr);
        engine::Screen::Reset();
    }

    StorageYard::Storage* MakeStorage(engine::Vector3 at = {}) {
        engine::ObjectTemplate* t = engine::Assets::LoadTemplate("storages/Storage");
        // ASSERT_NE needs a void function, so a failed load is reported with the first log line
        // and the caller gets null.
        EXPECT_NE(t, nullptr) << (log->All().empty() ? "" : log->All().front());
        return t ? t->Instantiate<StorageYard::Storage>(at, engine::Quaternion::identity) : nullptr;
    }
    void Run(float seconds) {
        // Rounds up to whole ticks: 0.5 s is about 25 of them.
        for (float t = 0; t < seconds; t += 0.02f) world->Tick(0.02f);
    }
    int Played(engine::HapticPattern pattern) const {
        int n = 0;
        for (engine::HapticPattern p : haptics->patterns()) n += p == pattern;
        return n;
    }
    // Matches the whole text, and plain messages only, not warnings or errors.
    bool Logged(const std::string& message) const {
        for (const std::string& m : log->Messages(engine::LogType::Message))
            if (m == message) return true;
        return false;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::LogCapture> log;
    std::shared_ptr<engine::RecordingHaptics> haptics;
    StorageYard::Currency* money = nullptr;
    StorageYard::GameParameters* parameters = nullptr;
};

}  // namespace sy_test
