/*
 * Plays the pointer-hand overlay frame by frame with scripted touches and reads back its pose,
 * alphas and state flags. A touch starts a press (descending), which fades the picture in; a lift
 * or Deactivate starts the release (ascending), which fades it out and ends by hiding the pivot.
 * Apart from the missing-reference test, which builds a bare hand, each test starts from a
 * HandScene and alternates scripting a touch with ticking the world, because the hand reacts to a
 * touch on the next tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/ua_hand.h"
#include "toolkit/tessel/tessel.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using StorageYard::UAHand;

// At this step 15 frames make 0.25 s and 30 make 0.5 s; the half-way checks below rely on that.
constexpr float kFrame = 1.0f / 60.0f;

// The shipped overlay, driven frame by frame through scripted touches.
struct HandScene {
    engine::World world;
    std::shared_ptr<engine::ScriptedTouchSource> touches = std::make_shared<engine::ScriptedTouchSource>();
    engine::SceneObject* overlay = nullptr;
    // Stays null when the template or its component is missing. The constructor only records a
    // failure, so each test asserts hand before using it.
    UAHand* hand = nullptr;

    // The closing frame carries no touch and brings the hand to rest, hidden, so a test's first
    // Down begins from a known state.
    HandScene() {
        engine::Screen::SetSize(1080, 1920);
        engine::Assets::Clear();
        engine::Input::SetSource(touches);
        engine::ObjectTemplate* t = engine::Assets::LoadTemplate("presentation/UAHandOverlay");
        if (!t) {
            ADD_FAILURE() << "presentation/UAHandOverlay did not load";
            return;
        }
        overlay = t->Instantiate(Vector3::zero, engine::Quaternion::identity);
        hand = overlay->GetComponent<UAHand>();
        if (!hand) ADD_FAILURE() << "no UAHand on the overlay";
        Frames(1);
    }
    ~HandScene() { engine::Assets::Clear(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(kFrame);
    }
    // The point that chases the finger. Like the readers below, it follows hand without a null
    // check.
    Vector3 Root() const { return hand->self->transform()->position(); }
    bool PivotShown() const { return hand->pivot->sceneObject()->activeSelf(); }
    float PictureAlpha() const { return hand->image->color.a; }
    float RingAlpha() const { return hand->circleImage->color.a; }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// HandScene has already ticked once with no finger down. With both flags off at rest, a flag seen
// set in later tests comes from what the test did.
TEST(UAHand, TheFirstFrameEndsTheReleaseAndHidesTheHand) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    EXPECT_FALSE(s.PivotShown());
    EXPECT_FALSE(s.hand->ascending);
    EXPECT_FALSE(s.hand->descending);
    EXPECT_EQ(s.RingAlpha(), 0.0f);
}

// The press runs on real time: half-way through its frames it is half done, whatever the game's
// speed. A paused game (scale 0) counts real frame time, so the hand keeps animating over it.
TEST(UAHand, APressLastsDurationSecondsOfRealTimeAtAnyTimeScale) {
    for (const float scale : {1.0f, 0.5f, 2.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        HandScene s;
        ASSERT_TRUE(s.hand);
        s.hand->duration = 0.5f;
        engine::Time::SetTimeScale(scale);
        s.touches->Down(0, {300, 400});
        // This frame only starts the press. If it also advanced the timer, 15 more frames would
        // give 16/30, about 0.533, and miss the 0.5 checked below.
        s.Frames(1);
        ASSERT_TRUE(s.PivotShown());
        ASSERT_TRUE(s.hand->descending);
        s.Frames(15);  // 0.25 s of real time
        EXPECT_NEAR(s.PictureAlpha(), 0.5f, 1e-3f);
        EXPECT_NEAR(s.RingAlpha(), 0.5f, 1e-3f);
        s.Frames(15);  // 0.5 s: the press has run its course
        EXPECT_NEAR(s.PictureAlpha(), 1.0f, 1e-3f);
        s.Frames(2);  // the next step finds the timer run out
        EXPECT_FALSE(s.hand->descending);
        EXPECT_EQ(s.RingAlpha(), 1.0f) << "the ring stays up while held";
        EXPECT_TRUE(s.PivotShown());
        EXPECT_TRUE(std::isfinite(s.Root().x) && std::isfinite(s.Root().y));
    }
}

// A stalled frame counts as the World's cap, as it does for the game clock, so a paused and a running
// game animate the hand alike even across a hitch.
TEST(UAHand, AStalledFrameCountsAsTheFrameTimeCap) {
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        HandScene s;
        ASSERT_TRUE(s.hand);
        // With a one-second press the alpha equals the seconds counted, so it can be compared with
        // the cap directly. Uncapped, the 2 s tick would finish the press and give 1.
        s.hand->duration = 1.0f;
        engine::Time::SetTimeScale(scale);
        s.touches->Down(0, {300, 400});
        s.Frames(1);
        s.world.Tick(2.0f);
        EXPECT_NEAR(s.PictureAlpha(), s.world.maximumDeltaTime, 1e-4f);
    }
}

// Straight-line curves make the pose easy to work out. At p = 31/60, about 0.517, the lift is 6 *
// 0.483 = 2.9 times size, the extra turn is 20 * 0.483 = 9.67 degrees and the scale factor is 2 -
// 0.517 = 1.483. The finger stays still, so easing adds nothing to the position.
TEST(UAHand, ThePressAnimatesThePoseFromTheCurves) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    UAHand& h = *s.hand;
    h.duration = 1.0f;
    h.positionCurve = engine::AnimationCurve::Linear(0, 6, 1, 0);
    h.rotationCurve = engine::AnimationCurve::Linear(0, 20, 1, 0);
    h.sizeCurve = engine::AnimationCurve::Linear(0, 2, 1, 1);
    s.touches->Down(0, {300, 400});
    s.Frames(1);
    s.Frames(31);  // p = 31/60 this frame; the pivot shows the pose from the root before this frame
    const float p = 31.0f / 60.0f;
    ExpectNear(h.pivot->transform()->position(), Vector3(300, 400 + 6 * (1 - p) * h.size, 0), 0.05f);
    EXPECT_NEAR(h.pivot->transform()->rotation().eulerAngles().z, h.angle + 20 * (1 - p), 0.05f);
    EXPECT_NEAR(h.pivot->transform()->localScale().x, h.size * (2 - p), 1e-3f);
    EXPECT_NEAR(h.circleRT->transform()->localScale().x, h.circleSize * h.size * (2 - p), 1e-3f);
}

TEST(UAHand, TheRootJumpsToTheFingerThenEasesASixthOfTheWayPerFrame) {
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        HandScene s;
        ASSERT_TRUE(s.hand);
        engine::Time::SetTimeScale(scale);
        s.touches->Down(0, {200, 300});
        // A new press places the root at the finger with no easing, so the hand does not slide in
        // from where it last was.
        s.Frames(1);
        ExpectNear(s.Root(), {200, 300, 0});
        s.touches->Move(0, {800, 300});
        s.Frames(1);
        ExpectNear(s.Root(), {300, 300, 0});  // 600 / 6
        s.Frames(1);                          // stationary
        // The step is a sixth of what is left: 800 - 300 = 500, and 500 / 6 is about 83.3, so x
        // becomes 383.3. Scale 0 must give the same steps.
        ExpectNear(s.Root(), {300 + 500.0f / 6.0f, 300, 0});
    }
}

// Once the press is over the pivot has no lift, so it sits exactly where the root was a frame ago.
TEST(UAHand, ThePivotTrailsTheRootByOneFrame) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    s.touches->Down(0, {200, 300});
    s.Frames(40);  // past the press
    ASSERT_FALSE(s.hand->descending);
    s.touches->Move(0, {800, 900});
    for (int i = 0; i < 4; ++i) {
        const Vector3 before = s.Root();
        s.Frames(1);
        ExpectNear(s.hand->pivot->transform()->position(), before);
        // Proves the root moved this frame; with a resting root the position check would pass even
        // without the lag.
        EXPECT_NE(s.Root().x, before.x);
    }
}

TEST(UAHand, AReleaseFadesOutThenHidesAndANewTouchPressesAgainAtOnce) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    s.hand->duration = 0.5f;
    s.touches->Down(0, {200, 300});
    s.Frames(40);
    s.touches->Up(0, {200, 300});
    // The lift is seen on this frame, which starts the release with a full timer. Fifteen frames
    // later half of the 0.5 s is gone and the alpha has fallen from 1 to 0.5.
    s.Frames(1);
    EXPECT_TRUE(s.hand->ascending);
    EXPECT_FALSE(s.hand->descending);
    s.Frames(15);
    EXPECT_NEAR(s.PictureAlpha(), 0.5f, 1e-3f);
    EXPECT_TRUE(s.PivotShown());

    s.touches->Down(1, {600, 700});  // during the release
    s.Frames(1);
    EXPECT_TRUE(s.hand->descending);
    EXPECT_FALSE(s.hand->ascending);
    // The root jumps as on a first press. Easing from (200, 300) would have reached only about
    // (266.7, 366.7).
    ExpectNear(s.Root(), {600, 700, 0});
    s.touches->Up(1, {600, 700});
    // 40 frames are about 0.67 s, too short for a full press and a full release of 0.5 s each. The
    // lift has to cut the press short for the hand to be hidden here.
    s.Frames(40);
    EXPECT_FALSE(s.hand->ascending);
    EXPECT_FALSE(s.PivotShown());
    EXPECT_EQ(s.RingAlpha(), 0.0f);
}

TEST(UAHand, AnInactiveHandIgnoresThePointerAndDeactivateDuringAPressReleases) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    s.hand->duration = 0.5f;
    s.touches->Down(0, {200, 300});
    s.Frames(10);
    ASSERT_TRUE(s.hand->descending);
    // Takes effect inside the call, since the flags are read before another frame runs. The timer
    // restarts at the full duration, so the fade-out gets its whole 0.5 s however short the press
    // was.
    s.hand->Deactivate();
    EXPECT_FALSE(s.hand->active);
    EXPECT_FALSE(s.hand->descending);
    EXPECT_TRUE(s.hand->ascending);
    EXPECT_FLOAT_EQ(s.hand->timer, 0.5f);

    s.touches->Move(0, {900, 1500});  // held and moved: not followed
    s.Frames(40);
    EXPECT_FALSE(s.PivotShown());
    ExpectNear(s.Root(), {200, 300, 0});
    s.touches->Up(0, {900, 1500});
    s.Frames(1);
    s.touches->Down(0, {500, 500});  // a new touch: still ignored
    s.Frames(2);
    EXPECT_FALSE(s.PivotShown());
    EXPECT_FALSE(s.hand->descending);
    ExpectNear(s.Root(), {200, 300, 0});

    // The ignored finger is lifted before Activate, so the press that follows comes from a fresh
    // touch.
    s.touches->Up(0, {500, 500});
    s.Frames(1);
    s.hand->Activate();
    s.touches->Down(0, {700, 800});
    s.Frames(1);
    EXPECT_TRUE(s.PivotShown());
    EXPECT_TRUE(s.hand->descending);
    ExpectNear(s.Root(), {700, 800, 0});
}

TEST(UAHand, ChangeCyclesThePicturesAndAHeldFrameShowsTheSelectedOne) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    ASSERT_EQ(s.hand->assets.size(), 3u) << "the overlay ships three pictures";
    s.touches->Down(0, {200, 300});
    s.Frames(1);
    for (const int expected : {1, 2, 0, 1}) {
        SCOPED_TRACE(expected);
        s.hand->Change();
        EXPECT_EQ(s.hand->index, expected);
        s.Frames(1);
        const UAHand::Asset& asset = s.hand->assets[static_cast<size_t>(expected)];
        EXPECT_EQ(s.hand->image->sprite, asset.sprite);
        EXPECT_NE(s.hand->image->texture(), nullptr) << asset.sprite;
        ExpectNear(s.hand->imageRT->transform()->localPosition(), {asset.offset.x, asset.offset.y, 0});
    }
    s.hand->assets.clear();
    s.hand->Change();
    // The index was 1 before the call, so Change puts it back to 0 when there is nothing to step
    // through.
    EXPECT_EQ(s.hand->index, 0);
    s.Frames(1);  // no pictures: held frames leave the picture alone
}

TEST(UAHand, DrawsOverEverythingAndCatchesNoTouch) {
    HandScene s;
    ASSERT_TRUE(s.hand);
    engine::World::ConstructionScope scope(s.world);
    // Created after the hand under the same parent, so it comes later in sibling order until a
    // held frame moves the hand to the end.
    engine::SceneObject* other = s.world.CreateObject("Other", s.overlay->transform());
    other->AddComponent<engine::RectTransform>();
    EXPECT_EQ(s.hand->self->transform()->GetSiblingIndex(), 0);
    s.touches->Down(0, {540, 960});
    s.Frames(2);
    EXPECT_EQ(s.hand->self->transform()->GetSiblingIndex(), 1) << "moved after its new sibling";
    EXPECT_GT(s.overlay->GetComponent<engine::Canvas>()->sortingOrder, 999999) << "over the menus' blocker";
    // The finger stays where it went down, so the hand is right under it when the UI is asked
    // about pointer 0.
    s.Frames(30);
    EXPECT_FALSE(engine::Input::IsPointerOverUi(0)) << "the hand must not take the game's touches";
}

TEST(UAHand, AMissingReferenceIsReportedAndTheHandStaysOff) {
    engine::LogCapture log;
    engine::World world;
    UAHand* hand = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        engine::SceneObject* root = world.CreateObject("Hand");
        root->AddComponent<engine::RectTransform>();
        hand = root->AddComponent<UAHand>();
        // Only self is filled in, which leaves pivot as an empty reference for the hand to report
        // by the end of the first tick.
        hand->self = root->GetComponent<engine::RectTransform>();
    }
    world.Tick(kFrame);
    EXPECT_TRUE(log.Contains("UAHand: the field \"pivot\" names nothing"))
        << ::testing::PrintToString(log.All());
    EXPECT_FALSE(hand->enabled());
    world.Tick(kFrame);  // and it does not run
}

// A developer tunes the hand from the in-game inspector: its three settings get controls and its
// three operations buttons that act on the live hand.
TEST(UAHand, TheInspectorOffersItsSettingsAndOperations) {
    using DrovaneTools::Tessel::Tessel;
    HandScene s;
    ASSERT_TRUE(s.hand);
    Tessel::Scan({s.hand});
    const std::vector<Tessel::Minion>& minions = Tessel::minions;
    ASSERT_EQ(minions.size(), 1u);
    const Tessel::Minion& m = minions[0];
    ASSERT_EQ(m.fields.size(), 3u);
    EXPECT_EQ(m.fields[0].name, "size");
    EXPECT_EQ(m.fields[0].command.rangeFloat, Vector2(2.0f, 30.0f)) << "a slider";
    EXPECT_EQ(m.fields[1].name, "circleSize");
    EXPECT_EQ(m.fields[1].command.stepFloat, 0.25f) << "a counter";
    EXPECT_EQ(m.fields[2].name, "angle");
    EXPECT_EQ(m.fields[2].command.rangeFloat, Vector2(-180.0f, 180.0f)) << "a slider";

    ASSERT_EQ(m.methods.size(), 3u);
    // Finds an operation by name and invokes it through reflection on the live hand with no
    // arguments. A name that is not in the list is recorded as a failure, so a renamed method
    // cannot pass unnoticed.
    auto call = [&](const std::string& name) {
        for (const Tessel::MethodReference& r : m.methods) {
            if (r.method->name != name) continue;
            std::string error;
            EXPECT_TRUE(r.method->invoke(m.type->Cast(*s.hand), engine::Json::array(), nullptr, error))
                << error;
            return;
        }
        ADD_FAILURE() << name << " is not offered";
    };
    call("Change");
    EXPECT_EQ(s.hand->index, 1);
    // No press is under way here, yet Deactivate still starts a release.
    call("Deactivate");
    EXPECT_FALSE(s.hand->active);
    EXPECT_TRUE(s.hand->ascending);
    call("Activate");
    EXPECT_TRUE(s.hand->active);
}

}  // namespace
