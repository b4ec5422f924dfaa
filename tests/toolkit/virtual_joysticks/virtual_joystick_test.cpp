/*
 * Checks how a virtual joystick turns touches into a centre, a stick position and an input value,
 * for its four types, and when it raises its events. Touches are queued on a scripted source and
 * take effect in the next frame, so the tests alternate between the two. A recording skin stands
 * in for the graphics: it notes the calls it receives and the centre it would draw, and supplies
 * the rest position. The expected numbers are based on a radius of 1 cm, converted to pixels at
 * 160 dpi.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "support/touch_world.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::VirtualJoysticks {
namespace {

using engine::Vector2;
using Types = VirtualJoystick::JoystickTypes;
using DeadZones = VirtualJoystick::DeadZoneTypes;

constexpr float kDt = 0.02f;
// 160 dots per inch divided by 2.54 cm per inch.
constexpr float kPxPerCm160 = 62.992126f;

// A skin that records the joystick's calls and marks the rest position with a rectangle.
class RecordingSkin : public Skin {
public:
    std::vector<std::string> calls;
    engine::RectTransform* rest = nullptr;
    Vector2 drawnCentre;  // where a ring would be drawn after the last update

    void OnInitialize() override { calls.push_back("Initialize"); }
    void OnActivate() override { calls.push_back("Activate"); }
    void OnDown() override { calls.push_back("Down"); }
    void OnUpdate() override {
        // Runs of updates are folded into one entry, so the expected call lists don't depend on
        // how many frames a test ticks.
        if (calls.empty() || calls.back() != "Update") calls.push_back("Update");
        // Copied at update time, so a test sees the centre the skin was last given, which lags
        // behind if the joystick moves it after the skin's update.
        drawnCentre = virtualJoystick->StartPosition();
    }
    void OnUp() override { calls.push_back("Up"); }
    void OnDeactivate() override { calls.push_back("Deactivate"); }
    engine::RectTransform* InitialPosition() override { return rest; }
};

class JoystickTest : public sy_test::TouchWorldTest {
protected:
    void SetUp() override {
        TouchWorldTest::SetUp();
        AddTouchHandler();
    }

    // A joystick resting at `rest`; with a skin, the rest position comes from the skin's rectangle.
    VirtualJoystick* Make(Types type, Vector2 rest = {540, 300}, bool withSkin = false) {
        // Delays initialisation until the function returns, so that the joystick finds its type
        // set and the skin its rest rectangle.
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* o = world->CreateObject("Joystick");
        if (withSkin) {
            // If the joystick took its own position where a skin provides one, the tests would get
            // 9999 and fail.
            o->transform()->SetPosition({9999, 9999, 0});  // not the rest position
            engine::SceneObject* s = world->CreateObject("Skin", o->transform());
            skin = s->AddComponent<RecordingSkin>();
            skin->rest = s->AddComponent<engine::RectTransform>();
            s->transform()->SetPosition({rest.x, rest.y, 0});
        } else {
            o->transform()->SetPosition({rest.x, rest.y, 0});
        }
        VirtualJoystick* j = o->AddComponent<VirtualJoystick>();
        j->joystickType = type;
        return j;
    }
    void Frame() { world->Tick(kDt); }

    // The skin of the latest joystick made with one. Making a joystick without a skin leaves it as
    // it was.
    RecordingSkin* skin = nullptr;
};

TEST_F(JoystickTest, DensityComesFromTheScreenWith160AsFallback) {
    struct Case {
        float screenDpi;
        float dpi, pxPerCm;
    };
    for (const Case& c :
         {Case{0, 160, kPxPerCm160}, Case{320, 320, 2 * kPxPerCm160}, Case{-5, 160, kPxPerCm160}}) {
        // The density has to be set before the joystick's first frame. A new joystick is made for
        // each case, and zero and negative values both end at 160.
        engine::Screen::SetDpi(c.screenDpi);
        VirtualJoystick* j = Make(Types::Default);
        Frame();
        EXPECT_FLOAT_EQ(VirtualJoystick::dpi, c.dpi) << c.screenDpi;
        EXPECT_FLOAT_EQ(VirtualJoystick::PxPerCm(), c.pxPerCm) << c.screenDpi;
        world->Destroy(j->sceneObject());
        Frame();
    }
}

TEST_F(JoystickTest, TheStickStopsAtTheRim) {
    VirtualJoystick* j = Make(Types::Default);
    Frame();
    source->Down(0, {100, 100});
    Frame();
    EXPECT_EQ(j->StartPosition(), Vector2(100, 100)) << "the centre jumps to the finger";
    // Two radii away. InputRaw keeps the full distance of 2, while Input is cut to length 1 and
    // the stick position to one radius from the centre.
    source->Move(0, {100 + 2 * kPxPerCm160, 100});
    Frame();
    EXPECT_NEAR(j->InputRaw().x, 2.0f, 1e-5f);
    EXPECT_EQ(j->Input(), Vector2(1, 0));
    EXPECT_FLOAT_EQ(j->InputMagnitude(), 1.0f);
    EXPECT_NEAR(j->CurrentPosition().x, 100 + kPxPerCm160, 1e-3f);
    EXPECT_EQ(j->StartPosition(), Vector2(100, 100));

    // Only about 0.008 px over the radius of 62.992, to show that clamping starts right at the rim
    // and gives exactly 1.
    source->Move(0, {100 + 63, 100});  // just beyond the 1 cm rim at 160 dpi
    Frame();
    EXPECT_EQ(j->Input(), Vector2(1, 0));
    source->Move(0, {100, 100 + 31.496063f});  // half way up
    // Input goes from (1, 0) to (0, 0.5) in this frame, so the delta's y is 0.5. Normalising
    // stretches the same direction to length 1.
    Frame();
    EXPECT_NEAR(j->Input().y, 0.5f, 1e-5f);
    EXPECT_NEAR(j->InputDelta().y, 0.5f, 1e-5f);
    EXPECT_NEAR(j->InputNormalized().y, 1.0f, 1e-5f);
}

struct FirstFrameCase {
    const char* name;
    Types type;
    bool withSkin;
    Vector2 down;
    Vector2 centre;  // the StartPosition the finger is measured from
};

class FirstFrameTouch : public JoystickTest, public ::testing::WithParamInterface<FirstFrameCase> {};

// The joystick learns its rest position in its first update; a finger that is already down by then
// keeps its own centre, and a fixed joystick measures it from the skin's rest position.
TEST_P(FirstFrameTouch, IsMeasuredFromWhereItWentDown) {
    const FirstFrameCase& c = GetParam();
    const Vector2 rest{540, 300};
    VirtualJoystick* j = Make(c.type, rest, c.withSkin);
    // Queued before the first frame, so the touch arrives in the same frame in which the joystick
    // is activated and reads its rest position.
    source->Down(0, c.down);
    Frame();
    EXPECT_TRUE(j->IsFingerOnScreen());
    EXPECT_EQ(j->StartPosition(), c.centre);
    const Vector2 moved{c.down.x + 0.5f * kPxPerCm160, c.down.y};
    source->Move(0, moved);
    Frame();
    // The Default and Follow cases give 0.5, since their centre is where the finger went down. The
    // Fixed case gives 0.25 + 0.5 = 0.75, because its finger began a quarter of a radius to the
    // right of the rest position.
    EXPECT_NEAR(j->Input().x, (moved.x - c.centre.x) / kPxPerCm160, 1e-4f);
    EXPECT_NEAR(j->Input().y, 0.0f, 1e-4f);
}

// The generator at the end uses each case's name as the suffix of its test name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, FirstFrameTouch,
    ::testing::Values(FirstFrameCase{"Default", Types::Default, false, {100, 100}, {100, 100}},
                      FirstFrameCase{"Follow", Types::Follow, true, {100, 100}, {100, 100}},
                      FirstFrameCase{
                          "Fixed", Types::Fixed, true, {540 + 0.25f * kPxPerCm160, 300}, {540, 300}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(JoystickTest, TheCentreRevisitedKeepsTheLastInput) {
    VirtualJoystick* j = Make(Types::Default);
    Frame();
    source->Down(0, {200, 200});
    Frame();
    source->Move(0, {230, 200});
    Frame();
    const Vector2 last = j->Input();
    ASSERT_GT(last.x, 0.0f);
    // Back on the centre the offset is zero and has no direction. The joystick then holds its
    // previous input as long as the finger is down.
    source->Move(0, {200, 200});
    Frame();
    EXPECT_EQ(j->Input(), last);
    EXPECT_TRUE(j->IsFingerOnScreen());
}

struct DeadZoneCase {
    const char* name;
    DeadZones type;
    std::vector<float> inputs;  // finger offsets in input units, one per frame
    std::vector<bool> raised;   // OnInput in that frame
};

class DeadZone : public JoystickTest, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(DeadZone, GatesOnlyTheEvent) {
    const DeadZoneCase& c = GetParam();
    VirtualJoystick* j = Make(Types::Default);
    j->SetDeadZoneType(c.type);
    int raised = 0;
    // Counts calls, so that an event raised twice in one frame fails as well as a missing one.
    j->OnInput.Add([&](VirtualJoystick::JoystickInput in) {
        ++raised;
        EXPECT_EQ(in.Value, j->Input());
    });
    Frame();
    source->Down(0, {500, 500});
    Frame();
    for (size_t i = 0; i < c.inputs.size(); ++i) {
        // Cleared for each frame, which also drops anything raised by the touch down before the
        // loop.
        raised = 0;
        source->Move(0, {500 + c.inputs[i] * kPxPerCm160, 500});
        Frame();
        EXPECT_NEAR(j->Input().x, c.inputs[i], 1e-5f) << "frame " << i << ": Input is published regardless";
        EXPECT_EQ(raised == 1, c.raised[i]) << "frame " << i;
    }
    source->Up(0, {500, 500});
    Frame();
    EXPECT_FALSE(j->InputIsMinValid());
}

// The inputs 0.05 and 0.2 lie on either side of the dead zone. First stays open once the input has
// left the zone, so the second 0.05 is raised; Every tests each frame and holds it back; None
// raises even the first 0.05.
INSTANTIATE_TEST_SUITE_P(
    Types, DeadZone,
    ::testing::Values(DeadZoneCase{"First", DeadZones::First, {0.05f, 0.2f, 0.05f}, {false, true, true}},
                      DeadZoneCase{"Every", DeadZones::Every, {0.05f, 0.2f, 0.05f}, {false, true, false}},
                      DeadZoneCase{"None", DeadZones::None, {0.05f, 0.3f}, {true, true}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(JoystickTest, FixedAcceptsTouchesWithinTheRadiusAndExtra) {
    VirtualJoystick* j = Make(Types::Fixed, {540, 300}, true);
    // Added to the 1 cm radius, so touches are accepted up to 1.5 cm from the rest position. The
    // cases check the limit itself and a point just outside.
    j->fixedExtraRadius = 0.5f;
    Frame();
    skin->calls.clear();
    struct Case {
        float cm;
        bool accepted;
    };
    for (const Case& c : {Case{1.6f, false}, Case{1.5f, true}}) {
        skin->calls.clear();
        source->Down(0, {540 + c.cm * kPxPerCm160, 300});
        Frame();
        // A refused finger is moved too, to show that it gives no input later on either.
        source->Move(0, {540 + c.cm * kPxPerCm160 + 5, 300});
        Frame();
        EXPECT_EQ(j->IsFingerOnScreen(), c.accepted) << c.cm;
        EXPECT_EQ(std::count(skin->calls.begin(), skin->calls.end(), "Down"), c.accepted ? 1 : 0) << c.cm;
        EXPECT_EQ(j->Input() == Vector2::zero, !c.accepted) << c.cm;
        EXPECT_EQ(j->StartPosition(), Vector2(540, 300)) << "the centre stays at rest";
        source->Up(0, {0, 0});
        Frame();
    }
}

TEST_F(JoystickTest, ResetReturnsToTheRestPositionAfterRelease) {
    VirtualJoystick* j = Make(Types::Reset, {540, 300}, true);
    Frame();
    source->Down(0, {800, 800});
    Frame();
    source->Move(0, {850, 800});
    Frame();
    // While held, a Reset joystick has its centre where the finger went down, far from its rest
    // position.
    EXPECT_EQ(skin->drawnCentre, Vector2(800, 800));
    source->Up(0, {850, 800});
    Frame();
    EXPECT_EQ(j->Input(), Vector2::zero);
    EXPECT_EQ(j->StartPosition(), Vector2(540, 300));
    EXPECT_EQ(j->CurrentPosition(), Vector2(540, 300));
    // Checked in the frame of the release, so the centre is moved back before the skin's update
    // and not one frame late.
    EXPECT_EQ(skin->drawnCentre, Vector2(540, 300)) << "the skin sits at rest again";

    // Default keeps the centre where the finger went down.
    VirtualJoystick* d = Make(Types::Default, {100, 100});
    Frame();
    source->Down(0, {700, 700});
    Frame();
    // The finger lifts 60 px above the centre. The stick returns to that centre, and the centre
    // itself doesn't move.
    source->Up(0, {700, 760});
    Frame();
    EXPECT_EQ(d->StartPosition(), Vector2(700, 700));
    EXPECT_EQ(d->CurrentPosition(), Vector2(700, 700));
}

// A resting Reset or Fixed joystick follows its rest position when the layout moves it (a banner
// lifting the safe area); one held by a finger, or of a type that rests where it was let go, stays.
TEST_F(JoystickTest, AnIdleJoystickFollowsItsRestPositionWhenTheLayoutMoves) {
    struct Case {
        Types type;
        bool follows;
    };
    for (const Case& c : {Case{Types::Reset, true}, Case{Types::Fixed, true}, Case{Types::Default, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        VirtualJoystick* j = Make(c.type, {540, 300}, true);
        Frame();
        // Moved after the first frame, so a joystick that used only the rest position read at
        // activation would still draw at y = 300.
        skin->rest->transform()->SetPosition({540, 470, 0});
        Frame();
        EXPECT_EQ(skin->drawnCentre, c.follows ? Vector2(540, 470) : Vector2(540, 300));
        EXPECT_EQ(j->Input(), Vector2::zero);
        // Removed before the next case, so that two joysticks never share the touches and the skin
        // pointer means the current one.
        world->Destroy(j->sceneObject());
        Frame();
    }

    // Held, the centre stays where the finger put it.
    VirtualJoystick* j = Make(Types::Reset, {540, 300}, true);
    Frame();
    source->Down(0, {600, 600});
    Frame();
    skin->rest->transform()->SetPosition({540, 470, 0});
    source->Move(0, {620, 600});
    Frame();
    EXPECT_EQ(j->StartPosition(), Vector2(600, 600));
    EXPECT_GT(j->Input().x, 0.0f);
    source->Up(0, {620, 600});
    Frame();
    // The release goes to the place the marker has now, not to the one it had when the finger went
    // down.
    EXPECT_EQ(skin->drawnCentre, Vector2(540, 470));
}

TEST_F(JoystickTest, FollowDragsTheCentreAfterTheFingerWithSmoothing) {
    VirtualJoystick* j = Make(Types::Follow);
    Frame();
    source->Down(0, {100, 100});
    Frame();
    source->Move(0, {400, 100});  // far beyond the rim
    Frame();
    // One smoothing step toward the centre that puts the finger on the rim.
    const float target = 400 - kPxPerCm160;
    // The formula of a critically damped spring with a smoothing time of 0.1 s and no starting
    // speed. Omega is 20 and x is 0.4, which makes k about 0.670.
    const float omega = 2.0f / 0.1f, x = omega * kDt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = 100 - target;
    // The distance c is -237.01, so the remaining offset is -237.01 * 1.4 * 0.670, or about
    // -222.4. The centre moves from 100 to about 114.6 in this frame.
    const float expected = target + (c + omega * c * kDt) * k;
    EXPECT_NEAR(j->StartPosition().x, expected, 1e-3f);
    EXPECT_EQ(j->CurrentPosition(), Vector2(400, 100)) << "the stick stays under the finger";
    EXPECT_EQ(j->Input(), Vector2(1, 0));
    // Two seconds with the finger held still, twenty times the smoothing time, which is enough for
    // the centre to settle at the target.
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_NEAR(j->StartPosition().x, target, 0.5f);
    EXPECT_LE(j->StartPosition().x, target + 1e-3f) << "never passes the target";
}

TEST_F(JoystickTest, TheSkinIsCalledThroughItsContractAndIsOptional) {
    VirtualJoystick* j = Make(Types::Default, {540, 300}, true);
    // Initialisation happens when the construction scope in Make closes, before any frame.
    // Activation waits for the first tick.
    EXPECT_EQ(skin->calls, std::vector<std::string>{"Initialize"});
    EXPECT_EQ(skin->virtualJoystick.Get(), j);
    Frame();
    source->Down(0, {10, 10});
    Frame();
    source->Up(0, {10, 10});
    Frame();
    // Notifies the skin directly, with no frame needed, so Deactivate is the last entry in the
    // list.
    j->Deactivate(false);
    EXPECT_EQ(skin->calls, (std::vector<std::string>{"Initialize", "Activate", "Update", "Down", "Update",
                                                     "Up", "Update", "Deactivate"}));
    // After the release the centre was still at (10, 10), as this type keeps it there.
    // Deactivating is what put it back at rest.
    EXPECT_EQ(j->StartPosition(), Vector2(540, 300)) << "the rest position comes from the skin's rectangle";

    // Without a skin the joystick's own transform gives the rest position, and the touches are
    // handled without any skin calls.
    VirtualJoystick* bare = Make(Types::Default, {77, 88});
    Frame();
    EXPECT_EQ(bare->StartPosition(), Vector2(77, 88));
    source->Down(0, {10, 10});
    Frame();
    source->Move(0, {20, 10});
    Frame();
    EXPECT_GT(bare->Input().x, 0.0f);
}

TEST_F(JoystickTest, ActivationListensOnceAndDeactivationStops) {
    VirtualJoystick* j = Make(Types::Default);
    int taps = 0;
    Vector2 tapAt;
    j->OnTap.Add([&](VirtualJoystick::JoystickTap t) {
        ++taps;
        tapAt = t.Position;
    });
    Frame();
    // If activating again added a second subscription, the single tap below would be counted
    // twice.
    j->Activate(true);  // forced again: still one subscription
    source->Down(0, {33, 44});
    Frame();
    source->Up(0, {33, 44});
    Frame();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tapAt, Vector2(33, 44));

    j->Deactivate(false);
    // From here on the joystick no longer listens, so the touch that follows must leave both the
    // finger state and the input untouched.
    EXPECT_FALSE(j->IsActivated());
    source->Down(0, {300, 300});
    Frame();
    source->Move(0, {400, 300});
    Frame();
    EXPECT_FALSE(j->IsFingerOnScreen());
    EXPECT_EQ(j->Input(), Vector2::zero);
}

TEST_F(JoystickTest, ADestroyedJoystickLeavesNoHandlerBehind) {
    VirtualJoystick* j = Make(Types::Default);
    Frame();
    auto& manager = *TouchInput::TouchInputHandler::TOUCH_MANAGER();
    // Counted after the first frame, because the joystick subscribes when it is activated. The
    // comparison is relative, as other listeners may be registered with the same manager.
    const size_t before = manager.OnTouchDown.Count();
    world->Destroy(j->sceneObject());
    Frame();
    EXPECT_EQ(manager.OnTouchDown.Count(), before - 1);
    source->Down(0, {10, 10});
    Frame();  // would reach freed memory if the handler were still there
}

}  // namespace
}  // namespace DrovaneTools::VirtualJoysticks
