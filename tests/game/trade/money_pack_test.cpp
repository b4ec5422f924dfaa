/*
 * Covers a money pack's life from launch to arrival. Init throws it to a landing spot, from which
 * it flies to the player unaided, while Collect sends it to a given target at once and reports its
 * value through a callback. The static moneyPacks list and OnCollected event are shared by all
 * packs, so the tests read them to see what is still under way and what has arrived.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "trade_world.h"

namespace trade_test {
namespace {

using engine::HapticPattern;
using engine::Vector2;
using engine::Vector3;
using StorageYard::MoneyPack;

class MoneyPackTest : public TradeWorld {
protected:
    MoneyPack* Pack(Vector3 at) { return Spawn("trade/MoneyPack", at)->GetComponent<MoneyPack>(); }
    engine::Transform* Marker(Vector3 at) {
        engine::SceneObject* o = world->CreateObject("Marker");
        o->transform()->SetPosition(at);
        return o->transform();
    }
};

TEST_F(MoneyPackTest, ALaunchedPackLandsBesideItsSlotAndFliesToThePlayerOnItsOwn) {
    AddPlayer({6, 0, 6});
    MoneyPack* pack = Pack({0, 0, 0});
    int collected = 0;
    MoneyPack::OnCollected.Add([&] { ++collected; });
    pack->Init(7.56f, {2, 0}, 5);
    EXPECT_EQ(MoneyPack::moneyPacks.size(), 1u);
    Seconds(0.5f);
    EXPECT_NEAR((pack->transform()->position() - Vector3(2, 0, 0)).magnitude(), 0, 1e-4f)
        << "landed on the ground";
    EXPECT_EQ(collected, 0);
    // Arrival destroys the pack, so its raw pointer must not be used after this wait. The Ref can
    // still be tested, as it turns false once the object is gone.
    const engine::Ref<MoneyPack> ref(pack);
    Seconds(0.3f);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(MoneyPack::moneyPacks.empty());
    EXPECT_FALSE(ref) << "destroyed on arrival";
}

TEST_F(MoneyPackTest, AFlyingPackIgnoresFurtherCollectsAndHomesInOnItsFirstTarget) {
    AddPlayer({20, 0, 20});
    MoneyPack* pack = Pack({0, 0, 0});
    pack->Init(1, {0, 0}, 1);
    engine::Transform* first = Marker({4, 0, 0});
    engine::Transform* second = Marker({-4, 0, 0});
    std::vector<float> values;
    Vector3 arrivedAt;
    pack->Collect(first, [&](float v) {
        values.push_back(v);
        // The position is read inside the callback because the pack is gone soon after it arrives.
        arrivedAt = pack->transform()->position();
    });
    Frames(5);
    // The negated value would show up as -1 in the same list if this second callback ever ran.
    pack->Collect(second, [&](float v) { values.push_back(-v); });  // ignored
    first->SetPosition({4, 0, 2});                                  // the target moves: the pack follows
    Seconds(0.5f);
    ASSERT_EQ(values, std::vector<float>{1.0f}) << "one callback, with the pack's value";
    EXPECT_NEAR((arrivedAt - Vector3(4, 0, 2)).magnitude(), 0, 1e-4f) << "arrived on the moved first target";
}

TEST_F(MoneyPackTest, APackTouchedDuringItsJumpArrivesOnce) {
    AddPlayer({0, 0, 0});
    int collected = 0;
    MoneyPack::OnCollected.Add([&] { ++collected; });
    MoneyPack* pack = Pack({0, 0, 0});  // bursts out right under the player
    pack->Init(3, {2, 0}, 5);
    // Long enough for a full landing and flight, so a second arrival would be counted too.
    Seconds(1.5f);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(MoneyPack::moneyPacks.empty());
}

// Arrivals less than 0.1 s apart share one selection tick.
TEST_F(MoneyPackTest, ArrivalsCloseTogetherShareOneHaptic) {
    struct Case {
        int gapFrames;
        int ticks;
    };
    AddPlayer({9, 0, 9});
    engine::Transform* target = Marker({3, 0, 0});
    for (const Case c : {Case{0, 1}, Case{4, 1}, Case{6, 2}, Case{15, 2}}) {
        // The pause separates this case's first tick from the last one of the case before.
        Seconds(0.5f);
        haptics->Clear();
        // Both packs start at the same point and fly to the same target, so the frames between the
        // two calls are also the frames between the arrivals. Gaps of 4 and 6 frames fall on
        // either side of the limit.
        Pack({0, 0, 0})->Collect(target);
        Frames(c.gapFrames);
        Pack({0, 0, 0})->Collect(target);
        Seconds(0.6f);
        EXPECT_EQ(Count(haptics->patterns(), HapticPattern::Selection), c.ticks)
            << c.gapFrames << " frames apart";
    }
}

}  // namespace
}  // namespace trade_test
