/*
 * Checks the component that mirrors the economy parameters in a scene: an edit on either side
 * reaches the other on the next tick, and GiveMoney changes the linked currency. The fixture makes
 * a parameters asset, a money asset and a component that is not linked to them yet. Link connects
 * the three, and when it is called matters, because the values are first copied from the asset at
 * creation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/flow/currency.h"
#include "game/flow/economy_tuning.h"
#include "game/flow/game_parameters.h"
#include "toolkit/tessel/tessel.h"

namespace {

using StorageYard::EconomyTuning;
using StorageYard::GameParameters;

class EconomyTuningTest : public ::testing::Test {
protected:
    // The two parameters set here are the ones the first test follows; 1.25 and 80 differ from the
    // asset's defaults of 1.1 and 100, so a copied value cannot be mistaken for a default.
    EconomyTuningTest() {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        auto p = std::make_unique<GameParameters>();
        p->unlockValueMultiplier = 1.25f;
        p->minValue = 80;
        parameters = static_cast<GameParameters*>(engine::Assets::Add("TuningTestParameters", std::move(p)));
        auto m = std::make_unique<StorageYard::Currency>();
        m->internalId = "7d5f8a62-4c1b-4b7e-9a1e-2f0c9d3b6a11";
        m->OnAfterDeserialize();
        money = static_cast<StorageYard::Currency*>(engine::Assets::Add("TuningTestMoney", std::move(m)));
        engine::SceneObject* o = world.CreateObject("Game");
        tuning = o->AddComponent<EconomyTuning>();
    }
    ~EconomyTuningTest() override {
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }
    void Link() {
        tuning->gameParameters = parameters;
        tuning->money = money;
    }
    engine::World world;
    GameParameters* parameters = nullptr;
    StorageYard::Currency* money = nullptr;
    EconomyTuning* tuning = nullptr;
};

TEST_F(EconomyTuningTest, EditsReachTheAssetAndAssetChangesShowHere) {
    // Linked the way a scene links it: before creation.
    engine::SceneObject* o = world.CreateObject("Linked");
    // An inactive object holds back the component's creation step until SetActive(true), which
    // leaves time to link the assets. Linked later, the component would have nothing to copy from
    // at creation.
    o->SetActive(false);
    // Replaces the fixture's component for this test; the first one stays in the world without
    // links.
    tuning = o->AddComponent<EconomyTuning>();
    Link();
    o->SetActive(true);
    EXPECT_FLOAT_EQ(tuning->unlockValueMultiplier, 1.25f) << "copied at creation";
    EXPECT_FLOAT_EQ(tuning->minValue, 80);

    tuning->unlockValueMultiplier = 2.0f;  // as the inspector writes it
    // One tick is enough to carry an edit across, with no call from whoever made it.
    world.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(parameters->unlockValueMultiplier, 2.0f);

    parameters->minValue = 150;  // changed by something else
    world.Tick(1.0f / 60);
    // The asset's new value must win over the 80 the component still held, so the component has to
    // tell which side changed.
    EXPECT_FLOAT_EQ(tuning->minValue, 150);
    EXPECT_FLOAT_EQ(parameters->unlockValueMultiplier, 2.0f) << "nothing written back meanwhile";
}

TEST_F(EconomyTuningTest, GiveMoneyAddsAndTakesDownToZero) {
    Link();
    tuning->GiveMoney(50);
    EXPECT_FLOAT_EQ(money->Value(), 50);
    // 50 - 80 would be -30, but the amount stops at 0. The limit belongs to GiveMoney, as the
    // currency itself accepts negative amounts.
    tuning->GiveMoney(-80);
    EXPECT_FLOAT_EQ(money->Value(), 0);
}

TEST_F(EconomyTuningTest, TheTuningFieldsAndGiveMoneyAreMarkedForTheInspector) {
    // Scan leaves its result in the static list read below, so it has to run first.
    DrovaneTools::Tessel::Tessel::Scan({tuning});
    const std::vector<DrovaneTools::Tessel::Tessel::Minion>& minions = DrovaneTools::Tessel::Tessel::minions;
    ASSERT_EQ(minions.size(), 1u);
    EXPECT_EQ(minions[0].fields.size(), 6u);
    // Fatal, since the next line indexes the first method.
    ASSERT_EQ(minions[0].methods.size(), 1u);
    EXPECT_EQ(minions[0].methods[0].method->parameterNames, std::vector<std::string>{"amount"});
}

}  // namespace
