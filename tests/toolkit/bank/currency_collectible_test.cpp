/*
 * Checks how a currency pickup pays into the bank, once for a pickup the bank creates and once for
 * pickups placed in the scene by hand. AddBank comes first in both tests, then world ticks drive
 * flight, contact and removal while listeners on the change events record what was paid. An engine
 * Ref turns false when its pickup is destroyed, which is how the tests see that it was collected
 * or removed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bank_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/transform.h"
#include "toolkit/bank/currency_collectible.h"
#include "toolkit/effects/collectible.h"

namespace DrovaneTools::Bank {
namespace {

using engine::Vector3;
using CollectibleCurrencyTest = BankFixture;

// A collector that stands where it is put.
class StillCollector : public engine::Component, public Effects::ICollecter {
public:
    void Collect(Effects::Collectible&) override {}
    Vector3 Position() const override { return transform()->position(); }
};

TEST_F(CollectibleCurrencyTest, ACollectibleCurrencyFliesInAndPaysWhereItIsCollected) {
    AddBank();
    std::vector<Vector3> paidAt;
    Bank::onChanged.Add([&](CurrencyData& c, int amount, Vector3 at) {
        EXPECT_EQ(&c, gems());
        EXPECT_EQ(amount, 3);
        paidAt.push_back(at);
    });
    Effects::Collectible* pickup = Bank::CreateCollectibleCurrency(gems(), 3, {2, 0, 0});
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->mode, Effects::Collectible::Mode::LERP);
    EXPECT_FALSE(pickup->visuals) << "no template, no visual";
    // The raw pointer must not be used once the ticks start, since the pickup may be destroyed
    // during one; the Ref tells when that has happened.
    engine::Ref<Effects::Collectible> ref(pickup);

    engine::SceneObject* player = world->CreateObject("Player");
    player->transform()->SetPosition({2.8f, 0, 0});
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    player->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    player->AddComponent<StillCollector>();
    // The loop ends on collection. The cap of 400 ticks of 0.02 s, 8 s in all, keeps a pickup that
    // does not arrive from hanging the test.
    for (int i = 0; i < 400 && ref; ++i)
        world->Tick(0.02f);
    EXPECT_FALSE(ref) << "collected";
    EXPECT_EQ(Bank::GetCurrencyAmount(gems()), 3);
    ASSERT_EQ(paidAt.size(), 1u);
    // The bound is measured from the player's centre: the 0.2 collider radius plus 0.05 of leeway.
    // A payment made at the spawn point would be 0.8 away and fail.
    EXPECT_LT((paidAt[0] - Vector3(2.8f, 0, 0)).magnitude(), 0.25f + 1e-4f) << "it flew to the player";
}

TEST_F(CollectibleCurrencyTest, APlacedPickupShowsItsCurrencyAndPaysOnceOnTouch) {
    AddBank();
    const auto place = [&](CurrencyData* currency, int amount, Vector3 at) {
        engine::SceneObject* object = world->CreateObject("Pickup");
        object->transform()->SetPosition(at);
        auto* pickup = object->AddComponent<CurrencyCollectible>();
        pickup->currency = currency;
        pickup->amount = amount;
        return engine::Ref<CurrencyCollectible>(pickup);
    };
    // Not added to the bank, so a pickup that carries it has nowhere to pay into.
    CurrencyData stranger;
    stranger.SetName("Stranger");
    auto gem = place(gems(), 2, {0, 0, 0});
    auto lost = place(&stranger, 9, {5, 0, 0});
    world->Tick(0.02f);
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->sceneObject()->GetName(), "CurrencyCollectible_Gems_2");
    ASSERT_TRUE(gem->visuals) << "the bank's cube for a currency without a template";
    EXPECT_EQ(gem->visuals->transform()->parent(), gem->transform());
    EXPECT_EQ(gem->visuals->transform()->localPosition(), Vector3::zero);
    EXPECT_FALSE(lost) << "a currency the bank does not hold removes the pickup";

    int paid = 0;
    gems()->onChanged.Add([&](int amount) { paid += amount; });
    engine::SceneObject* player = world->CreateObject("Player");
    player->transform()->SetPosition({0.5f, 0, 0});
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    player->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    player->AddComponent<StillCollector>();
    // The player touches the pickup over several physics steps, so paying on each of them would
    // give 6 instead of 2.
    world->Tick(0.06f);  // three physics steps before the pickup is gone at the frame's end
    world->Tick(0.06f);
    EXPECT_FALSE(gem);
    EXPECT_EQ(paid, 2) << "collected once";
    EXPECT_EQ(Bank::GetCurrencyAmount(gems()), 2);
}

}  // namespace
}  // namespace DrovaneTools::Bank
