/*
 * Checks that a store asset gives each of its elements its own saved state and writes that state
 * back. The fixture lays out two element files and one store file in a temporary folder. The tests
 * load the store through Assets, call Initialize to read the save file, change elements in memory
 * and call Save to write it. An element turns its state into a small struct and back, and the
 * store keeps that struct as JSON text under the element's guid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/platform/data_folder.h"
#include "support/temp_dir.h"
#include "toolkit/core/design_patterns/datastores/store.h"

namespace datastore_test {

namespace DS = DrovaneTools::Core::DesignPatterns::Datastores;

struct ChestSave : DS::ElementSave {
    int coins = 0;
    bool opened = false;
    static void Reflect(engine::TypeBuilder<ChestSave>& t) {
        t.Field("coins", &ChestSave::coins).Field("opened", &ChestSave::opened);
    }
};

class Chest : public DS::ElementSaveable<ChestSave> {
public:
    int startCoins = 5;
    // Starts at -1, which no asset or save in these tests supplies, so a chest that never went
    // through FromElementSave is easy to tell apart.
    int coins = -1;
    bool opened = false;
    bool hadSave = false;
    static void Reflect(engine::TypeBuilder<Chest>& t) {
        // Of the fields declared here only startCoins is reflected; the live values coins and
        // opened travel through ChestSave instead.
        t.Base<DS::ElementSaveable<ChestSave>>().Field("startCoins", &Chest::startCoins);
    }

protected:
    void FromElementSave(const ChestSave* save) override {
        // A null save means the store has no entry for this element. The chest then starts from
        // its authored value: 50 coins for Gold, and the default 5 for Wood, whose file leaves
        // startCoins out.
        hadSave = save != nullptr;
        coins = save ? save->coins : startCoins;
        opened = save ? save->opened : false;
    }
    ChestSave ToElementSave() const override {
        ChestSave s;
        s.coins = coins;
        s.opened = opened;
        return s;
    }
};

class ChestStore : public DS::StoreSaveable<Chest> {
public:
    static void Reflect(engine::TypeBuilder<ChestStore>& t) { t.Base<DS::StoreSaveable<Chest>>(); }
};

}  // namespace datastore_test

SY_REGISTER_TYPE(datastore_test::Chest);
SY_REGISTER_TYPE(datastore_test::ChestStore);

namespace {

using datastore_test::Chest;
using datastore_test::ChestStore;
using engine::Assets;
using engine::LogCapture;
using engine::LogType;
namespace DS = DrovaneTools::Core::DesignPatterns::Datastores;

class DataStoreTest : public ::testing::Test {
protected:
    DataStoreTest() {
        // Both folders must point into the temporary directory before a test loads or saves
        // anything.
        engine::DataFolder::Set(dir.File("data"));
        Assets::SetFolder(dir.File("assets"));
        dir.Write(
            "assets/data/chests/Gold.json",
            R"({"type": "Chest", "fields": {"guid": "6c0d2f4e-1a2b-4c3d-8e9f-0123456789ab", "_name": "Gold", "startCoins": 50}})");
        dir.Write(
            "assets/data/chests/Wood.json",
            R"({"type": "Chest", "fields": {"guid": "00000000-0000-4000-8000-00000000000a", "_name": "Wood"}})");
        // The list order matters: Gold is Elements()[0] and Wood is Elements()[1], and the save
        // file lists them in the same order.
        dir.Write(
            "assets/data/Chests.json",
            R"({"type": "ChestStore", "fields": {"saveName": "chests", "elements": ["chests/Gold", "chests/Wood"]}})");
    }
    ~DataStoreTest() override {
        // Loaded assets and folder settings are shared by the whole process, so they are reset
        // before the directory member is destroyed. A store left loaded could carry changed coins
        // into the next test.
        Assets::Clear();
        Assets::SetFolder("");
        engine::DataFolder::Set(".");
    }
    sy_test::TempDir dir;
};

TEST_F(DataStoreTest, ElementsAreFoundByExactGuidOrName) {
    auto* store = Assets::Load<ChestStore>("Chests");
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->Elements().size(), 2u);
    EXPECT_EQ(store->GetElementByName("Wood"), store->Elements()[1].Get());
    EXPECT_EQ(store->GetElementByGuid("6c0d2f4e-1a2b-4c3d-8e9f-0123456789ab")->Name(), "Gold");
    // The same guid in capitals is not found, because lookups compare the text exactly.
    EXPECT_EQ(store->GetElementByGuid("6C0D2F4E-1A2B-4C3D-8E9F-0123456789AB"), nullptr);
    EXPECT_EQ(store->GetElementByName("gold"), nullptr);
}

TEST_F(DataStoreTest, StateIsSavedPerElementAndReadBackOnTheNextRun) {
    {
        auto* store = Assets::Load<ChestStore>("Chests");
        LogCapture log;
        ASSERT_TRUE(store->Initialize());
        // A missing save file is logged as a warning and does not make Initialize fail.
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << "no save file yet";
        Chest* gold = store->GetElementByName("Gold");
        EXPECT_FALSE(gold->hadSave);
        EXPECT_EQ(gold->coins, 50);
        gold->coins = 7;
        gold->opened = true;
        ASSERT_TRUE(store->Save());
        const std::string text = dir.Read("data/chests.save");
        // Each value is JSON text inside JSON, hence the escaped quotes. Wood was never touched
        // but still gets an entry, with its starting 5 coins.
        EXPECT_EQ(
            text,
            R"({"datas":[{"guid":"6c0d2f4e-1a2b-4c3d-8e9f-0123456789ab","value":"{\"coins\":7,\"opened\":true}"},)"
            R"({"guid":"00000000-0000-4000-8000-00000000000a","value":"{\"coins\":5,\"opened\":false}"}]})");
    }
    // Drops the loaded store so that the next Load builds new objects. Otherwise the 7 coins could
    // simply be those still in memory.
    Assets::Clear();
    auto* store = Assets::Load<ChestStore>("Chests");
    ASSERT_TRUE(store->Initialize());
    Chest* gold = store->GetElementByName("Gold");
    EXPECT_TRUE(gold->hadSave);
    EXPECT_EQ(gold->coins, 7);
    EXPECT_TRUE(gold->opened);
}

TEST_F(DataStoreTest, AnUnreadableElementStopsTheInitialisationWithItsError) {
    // The outer document is valid and only the inner value is broken, so the failure belongs to
    // Gold's entry and not to the file as a whole.
    dir.Write("data/chests.save",
              R"({"datas":[{"guid":"6c0d2f4e-1a2b-4c3d-8e9f-0123456789ab","value":"{coins: 7"}]})");
    auto* store = Assets::Load<ChestStore>("Chests");
    LogCapture log;
    EXPECT_FALSE(store->Initialize());
    EXPECT_FALSE(store->GetElementByName("Gold")->initialized);
    EXPECT_FALSE(store->GetElementByName("Wood")->initialized) << "the elements after it are not initialised";
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_NE(log.Messages(LogType::Error)[0].find("6c0d2f4e-1a2b-4c3d-8e9f-0123456789ab"),
              std::string::npos);
}

TEST_F(DataStoreTest, AfterInitializationRunsOnceEitherWay) {
    Chest chest;
    int calls = 0;
    chest.AfterInitialization([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    chest.Initialize();
    EXPECT_EQ(calls, 1);
    chest.Initialize();
    EXPECT_EQ(calls, 1) << "the waiting list was emptied";
    // Adds 10 instead of 1, so the total of 11 shows that just this new callback ran.
    chest.AfterInitialization([&] { calls += 10; });
    EXPECT_EQ(calls, 11) << "already initialised: at once";
}

TEST_F(DataStoreTest, StoreSaveKeepsOneEntryPerGuidAndAnEmptyStoreSavesAnEmptyList) {
    DS::StoreSave save;
    // Setting the same guid again overwrites its entry, so three calls leave two entries.
    save.SetData("g", "first");
    save.SetData("g", "second");
    save.SetData("h", "");
    ASSERT_EQ(save.datas.size(), 2u);
    EXPECT_EQ(save.GetData("g"), "second");
    EXPECT_EQ(save.GetData("h"), "");
    // An unknown guid gives the same empty string as an entry stored empty, so the result of
    // GetData alone cannot tell them apart.
    EXPECT_EQ(save.GetData("G"), "");

    ChestStore empty;
    empty.saveName = "empty";
    {
        LogCapture log;
        ASSERT_TRUE(empty.Initialize());
    }
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(dir.Read("data/empty.save"), R"({"datas":[]})");
    EXPECT_EQ(DrovaneTools::NewGuid().size(), 36u);
    EXPECT_NE(ChestStore().saveName, ChestStore().saveName) << "every new store gets its own save name";
}

}  // namespace
