/*
 * Tests UnlockArea by itself, on pads assembled in code and with a bare collider as the player.
 * StandAt teleports that collider and Step advances one physics step per frame, so the time spent
 * on a pad can be counted exactly in steps. Pad hooks the area's events to counters shared by
 * every pad of a test. Each test sets the money before it moves the player on to a pad, then reads
 * the counters, the recorded haptics and the area's own state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/currency.h"
#include "game/storages/unlock_area.h"
#include "support/touch_world.h"
#include "toolkit/tween_animations/do_fade.h"

namespace {

using engine::HapticPattern;
using engine::Vector3;
using StorageYard::Currency;
using StorageYard::UnlockArea;

// Used both for the player's body and for the pad's layer mask; the two have to agree or no
// contact is counted.
constexpr int kPlayerLayer = 8;

class UnlockAreaTest : public sy_test::TouchWorldTest {
protected:
    void SetUp() override {
        TouchWorldTest::SetUp();
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        haptics = std::make_shared<engine::RecordingHaptics>();
        engine::Haptics::Install(haptics);
        money = engine::Assets::Load<Currency>("Money");
        ASSERT_NE(money, nullptr);

        engine::SceneObject* body = world->CreateObject("Player");
        body->SetLayer(kPlayerLayer);
        // Starts five units in front of a pad at the origin, whose trigger reaches one unit each
        // way, so nothing is touched until StandAt moves it.
        body->transform()->SetPosition({0, 0.5f, -5});
        body->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        body->AddComponent<engine::Rigidbody>();
        player = body->transform();
    }
    void TearDown() override {
        TouchWorldTest::TearDown();
        engine::Haptics::Install(nullptr);
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }

    // A pad at (x, 0, 0) with its timer and tutorial arrow.
    UnlockArea* Pad(float x, int price) {
        // Held until the function returns, so the area has its references, listeners and price
        // before the scope closes.
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* o = world->CreateObject("Pad");
        o->transform()->SetPosition({x, 0, 0});
        auto* trigger = o->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2, 2, 2};
        auto* area = o->AddComponent<UnlockArea>();
        area->currency = money;
        area->triggeringLayers = engine::LayerMask::Of(kPlayerLayer);
        area->timer = world->CreateObject("Timer", o->transform())->transform();
        engine::SceneObject* arrow = world->CreateObject("Arrow", o->transform());
        arrow->AddComponent<engine::CanvasGroup>();
        auto* fade = arrow->AddComponent<DrovaneTools::TweenAnimations::DOFade>();
        // Running from 0 to 1 makes this the showing fade; the arrow is hidden at its start value.
        fade->startAlpha = 0;
        fade->endAlpha = 1;
        fade->duration = 0.2f;
        area->arrowFTUEShow = fade;
        // The counters belong to the fixture, so a test that makes several pads adds them up or
        // resets them itself.
        area->onEnter.AddListener([this] { ++entered; });
        area->onExit.AddListener([this] { ++exited; });
        area->onUnlock.AddListener([this] { ++unlocks; });
        area->Init(price);
        return area;
    }
    // Each tick is exactly one fixed step long and therefore runs one physics step. The length is
    // read on every pass, so a test may change it.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world->Tick(engine::Time::fixedDeltaTime());
    }
    // Moves the player at once, without crossing the space between; the pad notices at the next
    // Step.
    void StandAt(Vector3 p) { player->SetPosition(p); }
    // Entry, waiting ticks and exit all play this pattern, so the total mixes the three.
    int Selections() const {
        int n = 0;
        for (HapticPattern p : haptics->patterns())
            n += p == HapticPattern::Selection;
        return n;
    }
    static float Alpha(UnlockArea* area) {
        return area->arrowFTUEShow->GetComponent<engine::CanvasGroup>()->alpha;
    }

    std::shared_ptr<engine::RecordingHaptics> haptics;
    Currency* money = nullptr;
    engine::Transform* player = nullptr;
    int entered = 0, exited = 0, unlocks = 0;
};

// Stillness counts from the frame after the entry; the test is strictly greater, so a wait of
// exactly unlockDuration does not unlock and the next step does. With a step of 1/64 the sums are
// exact; with the default 0.02 the float sum after 100 steps lies just under 2.
TEST_F(UnlockAreaTest, UnlocksOnTheFirstStepPastUnlockDuration) {
    struct Case {
        float step, duration;
        int stillSteps;  // steps whose stillness adds up to exactly `duration`
    };
    for (const Case& c : {Case{1.0f / 64.0f, 0.5f, 32}, Case{0.02f, 2.0f, 100}}) {
        SCOPED_TRACE(c.step);
        engine::Time::SetFixedDeltaTime(c.step);
        money->SetValue(300);
        unlocks = 0;
        // The pads stand at x = 320 and x = 1000, because the first one stays in the world during
        // the second case.
        UnlockArea* area = Pad(10.0f * float(c.stillSteps), 300);
        area->unlockDuration = c.duration;
        StandAt(area->transform()->position() + Vector3(0, 0.5f, 0));
        // The entry frame runs several physics steps; none of them counts.
        world->Tick(c.step * 3.5f);
        ASSERT_EQ(entered, 1);
        EXPECT_EQ(area->stayDuration(), 0.0f);
        // 32 steps of 1/64 s make exactly 0.5 s, which is not more than the duration; the 33rd
        // unlocks.
        Step(c.stillSteps);
        EXPECT_FALSE(area->unlocked()) << "stood " << area->stayDuration();
        EXPECT_EQ(unlocks, 0);
        EXPECT_EQ(money->Value(), 300.0f);
        Step();
        EXPECT_TRUE(area->unlocked());
        EXPECT_EQ(unlocks, 1);
        EXPECT_EQ(money->Value(), 0.0f) << "money equal to the price leaves 0";
        Step(200);
        EXPECT_EQ(unlocks, 1) << "an unlocked area ignores every later contact";
        // Takes the player off the first pad and clears the entry count, so the second case again
        // sees exactly one entry.
        StandAt({0, 0.5f, -50});
        entered = 0;
    }
}

TEST_F(UnlockAreaTest, AFullWaitTicksNineTimesShowsTheTimerAndHidesItAtTheEnd) {
    money->SetValue(1000);
    UnlockArea* area = Pad(0, 400);
    StandAt({0, 0.5f, 0});
    Step();
    EXPECT_EQ(Selections(), 1) << "the entry";
    // 40 steps are 0.8 s, past the half second the timer needs to grow but well short of the
    // unlock.
    Step(40);
    EXPECT_TRUE(area->timerDisplayed());
    EXPECT_NEAR(area->timer->localScale().x, 1.0f, 0.12f) << "grown in over 0.5 s";
    // 40 + 61 makes 101 still steps, the first count past two seconds; the entry step before them
    // does not count.
    Step(61);
    ASSERT_TRUE(area->unlocked());
    EXPECT_EQ(money->Value(), 600.0f);
    // The area counts its waiting ticks without the entry pulse, hence 9 here and 10 in the
    // recording.
    EXPECT_EQ(area->hapticCount(), 9);
    EXPECT_EQ(Selections(), 1 + 9);
    EXPECT_FALSE(area->timerDisplayed());
    Step(20);
    EXPECT_EQ(area->timer->localScale().x, 0.0f) << "scaled back to 0";
}

// Stillness is measured from where the wait began: small moves add up.
TEST_F(UnlockAreaTest, ADriftOfAHundredthRestartsTheWaitLessDoesNot) {
    struct Case {
        float drift;
        bool restarts;
    };
    // The moves are 0.003 and about 0.0033 each. Comparing with the previous step would pass both
    // cases, so only a fixed starting point tells 0.009 from 0.01.
    for (const Case& c : {Case{0.009f, false}, Case{0.01f, true}}) {
        SCOPED_TRACE(c.drift);
        money->SetValue(100);
        UnlockArea* area = Pad(0, 100);
        StandAt({0, 0.5f, 0});
        // The entry step does not count, so 29 steps give 0.58 s; three more without a restart
        // give 0.64 s.
        Step(30);
        ASSERT_GT(area->stayDuration(), 0.5f);
        ASSERT_TRUE(area->timerDisplayed());
        // Three small steps sideways, none alone anywhere near the tolerance.
        for (int i = 1; i <= 3; ++i) {
            StandAt({c.drift * float(i) / 3.0f, 0.5f, 0});
            Step();
        }
        if (c.restarts) {
            EXPECT_LT(area->stayDuration(), 0.05f);
            EXPECT_FALSE(area->timerDisplayed());
        } else {
            EXPECT_GT(area->stayDuration(), 0.6f);
            EXPECT_TRUE(area->timerDisplayed());
        }
        // The next pad goes to the same place, so this one is destroyed, and the player steps away
        // to make the next contact a new entry.
        world->Destroy(area->sceneObject());
        StandAt({0, 0.5f, -50});
        Step();
    }
}

TEST_F(UnlockAreaTest, AnUnaffordablePadRaisesNothingButTheExit) {
    money->SetValue(99);
    UnlockArea* area = Pad(0, 100);
    StandAt({0, 0.5f, 0});
    // Three seconds, longer than a full wait, so a timer that ran unseen would have unlocked by
    // now.
    Step(150);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(haptics->played().empty());
    EXPECT_FALSE(area->timerDisplayed());
    EXPECT_EQ(area->timer->localScale().x, 0.0f);
    EXPECT_FALSE(area->unlocked());
    EXPECT_EQ(money->Value(), 99.0f);
    StandAt({0, 0.5f, -5});
    Step();
    EXPECT_EQ(exited, 1);
    // Nothing had been played before, so this one pulse belongs to the exit, which is raised even
    // though no entry was.
    EXPECT_EQ(Selections(), 1);
}

TEST_F(UnlockAreaTest, LeavingAndComingBackStartsTheWaitFromZero) {
    money->SetValue(100);
    UnlockArea* area = Pad(0, 100);
    StandAt({0, 0.5f, 0});
    Step(80);
    StandAt({0, 0.5f, -5});
    Step();
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(area->stayDuration(), 0.0f);
    StandAt({0, 0.5f, 0});
    // 89 of these steps count, 1.78 s. Added to the 1.58 s of the first visit they would pass two
    // seconds, so any time kept from it would unlock here.
    Step(90);
    EXPECT_FALSE(area->unlocked()) << "80 + 90 steps, but not 100 in one wait";
    Step(20);
    EXPECT_TRUE(area->unlocked());
}

TEST_F(UnlockAreaTest, TheArrowShowsAtTheFirstTouchUntilAStorageIsUnlocked) {
    money->SetValue(1000);
    UnlockArea* a = Pad(0, 100);
    UnlockArea* b = Pad(5, 100);
    Step(5);
    EXPECT_EQ(Alpha(a), 0.0f) << "hidden until a finger is on the screen";
    source->Down(0, {500, 500});
    // 20 steps are 0.4 s, twice the length of the arrow's fade, so the opacity has reached its end
    // value.
    Step(20);
    EXPECT_TRUE(a->ftueDisplayed());
    EXPECT_EQ(Alpha(a), 1.0f);
    EXPECT_EQ(Alpha(b), 1.0f);
    source->Up(0, {500, 500});

    // The finger is already up, so the arrows have to go because of the unlock and not because of
    // the touch. The player never visits the second pad.
    StandAt({0, 0.5f, 0});
    Step(110);
    ASSERT_TRUE(a->unlocked());
    EXPECT_TRUE(UnlockArea::unlockAreaFTUEComplete.Value());
    Step(20);
    EXPECT_EQ(Alpha(a), 0.0f);
    EXPECT_EQ(Alpha(b), 0.0f) << "every live area hides its arrow";

    // Made after the tutorial flag was saved, so the same touch that showed the earlier arrows
    // leaves this one hidden.
    UnlockArea* later = Pad(10, 100);
    source->Down(0, {500, 500});
    Step(20);
    EXPECT_FALSE(later->ftueDisplayed()) << "no later area shows one";
    EXPECT_EQ(Alpha(later), 0.0f);
}

}  // namespace
