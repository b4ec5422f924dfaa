/*
 * Checks how two joystick skins size, place, show and hide their graphics. Make builds a canvas, a
 * joystick and a skin under it, and the tests then feed scripted touches and tick the world, since
 * the skin's sizes and positions are read after a frame has run. The joystick turns the touches
 * into a centre and a stick position, which the skin writes to its ring and stick rectangles, and
 * the canvas group's alpha shows how visible the whole is. Tests that loop over cases tear the
 * world down and set it up again for each case.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "support/touch_world.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/virtual_joysticks/skins/default.h"
#include "toolkit/virtual_joysticks/skins/stretchy.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::VirtualJoysticks::Skins {
namespace {

using engine::RectTransform;
using engine::Vector2;
using Types = VirtualJoystick::JoystickTypes;

constexpr float kDt = 0.02f;

// A joystick on an overlay canvas with a skin of the given kind: a group, a rest marker, a ring
// and a knob (or stick) as in the toolkit's joystick template.
class SkinTest : public sy_test::TouchWorldTest {
protected:
    void SetUp() override {
        TouchWorldTest::SetUp();
        AddTouchHandler();
    }

    RectTransform* Rect(const char* name, engine::SceneObject* parent, Vector2 pivot = {0.5f, 0.5f}) {
        engine::SceneObject* o = world->CreateObject(name, parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // With both anchors in the parent's lower left corner, the anchored position is an offset
        // from that corner and the size delta is the size itself.
        rt->SetAnchors(Vector2::zero, Vector2::zero);
        rt->SetPivot(pivot);
        // Differs from the sizes the tests expect, so a skin that never sized its rectangles would
        // be noticed.
        rt->SetSizeDelta({10, 10});
        return rt;
    }

    template <class S>
    S* Make(Types type, float canvasScale = 1.0f, float stickFactor = 0.5f) {
        // Holds back the creation step until the function returns. By then the joystick type, the
        // group and the rectangles are assigned, and the skin can use them when it is initialised.
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* canvasObject = world->CreateObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>()->scaleFactor = canvasScale;
        RectTransform* joystickRect = Rect("Joystick", canvasObject);
        joystickRect->Stretch();
        joystick = joystickRect->sceneObject()->AddComponent<VirtualJoystick>();
        joystick->joystickType = type;
        RectTransform* skinRect = Rect("Skin", joystickRect->sceneObject());
        skinRect->Stretch();
        group = skinRect->sceneObject()->AddComponent<engine::CanvasGroup>();
        S* skin = skinRect->sceneObject()->AddComponent<S>();
        skin->stickFactorRadius = stickFactor;
        skin->mainGroup = group;
        skin->rootRect = Rect("Rest", skinRect->sceneObject());
        // Anchored positions are in canvas units. Dividing by the scale keeps the rest marker at
        // screen position (540, 300): with scale 2 it is set to (270, 150).
        skin->rootRect->SetAnchoredPosition(Vector2(540, 300) / canvasScale);
        skin->centerRect = Rect("Ring", skinRect->sceneObject());
        // The type of skin depends on S, so the template keyword is needed for the compiler to
        // read the angle bracket as a template argument list.
        skin->centerRect->sceneObject()->template AddComponent<engine::Image>()->shape =
            engine::Image::Shape::Ring;
        // The stretchy stick has its pivot at the bottom edge, so scaling its height keeps the
        // foot at the centre and moves only the tip. The other skin's knob is placed by its
        // middle.
        skin->stickRect = Rect("Stick", skinRect->sceneObject(),
                               std::is_same_v<S, Stretchy> ? Vector2(0.5f, 0) : Vector2(0.5f, 0.5f));
        skin->stickRect->sceneObject()->template AddComponent<engine::Image>()->shape =
            engine::Image::Shape::Ellipse;
        return skin;
    }
    void Frame() { world->Tick(kDt); }

    VirtualJoystick* joystick = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(SkinTest, DefaultSizesTheRingAndKnobFromTheMovementRadius) {
    struct Case {
        const char* name;
        Default::LimitTypes limit;
        float canvasScale, stickFactor;
        float ring, knob;
    };
    using L = Default::LimitTypes;
    // The ring is d for the centre limit, d + k for the outer edge (126 + 63 = 189) and d - k for
    // the inner edge (63). The knob k is taken from the already rounded d: 126 * 0.25 = 31.5 gives
    // 32, while the unrounded 125.98 would give 31.
    const Case cases[] = {
        // 1 cm at 160 dpi is 125.98 px: d = 126, k = 63.
        {"centre", L::Center, 1, 0.5f, 126, 63},
        {"edge out", L::EdgeOut, 1, 0.5f, 189, 63},
        {"edge in", L::EdgeIn, 1, 0.5f, 63, 63},
        // At world scale 2: d = 62.99 -> 63, k = 31.5 -> 32 (halves go to the even neighbour).
        {"scaled canvas", L::Center, 2, 0.5f, 63, 32},
        {"half down to even", L::Center, 1, 0.75f, 126, 94},  // 94.5
        {"half up to even", L::Center, 1, 0.25f, 126, 32},    // 31.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that the joystick of the case before doesn't react as
        // well.
        TearDown();
        SetUp();
        engine::Screen::SetDpi(160);
        Default* skin = Make<Default>(Types::Default, c.canvasScale, c.stickFactor);
        // Has to come before the first frame, because the skin works out its sizes when the
        // joystick is activated.
        skin->SetLimitType(c.limit);
        Frame();  // activation
        EXPECT_EQ(skin->centerRect->size(), Vector2(c.ring, c.ring));
        EXPECT_EQ(skin->stickRect->size(), Vector2(c.knob, c.knob));
    }
}

TEST_F(SkinTest, StretchySizesRingAndStickToTheKnobSize) {
    engine::Screen::SetDpi(160);
    Stretchy* skin = Make<Stretchy>(Types::Fixed);
    Frame();
    // Both take the knob size k of 63. The ring doesn't use the 126 of the movement diameter,
    // unlike the default skin.
    EXPECT_EQ(skin->centerRect->size(), Vector2(63, 63));
    EXPECT_EQ(skin->stickRect->size(), Vector2(63, 63));
    EXPECT_FLOAT_EQ(skin->scaleFactor, 2.0f);
}

TEST_F(SkinTest, DefaultFollowsTheCentreAndTheFinger) {
    Default* skin = Make<Default>(Types::Default);
    Frame();
    // At rest the ring sits on the rest marker.
    EXPECT_EQ(skin->centerRect->transform()->position(), engine::Vector3(540, 300, 0));
    source->Down(0, {200, 400});
    Frame();
    // An offset of 30 and 40 is 50 px long, which is inside the radius, so the knob sits exactly
    // under the finger.
    source->Move(0, {230, 440});
    Frame();
    EXPECT_EQ(skin->centerRect->transform()->position(), engine::Vector3(200, 400, 0));
    EXPECT_EQ(skin->stickRect->transform()->position(), engine::Vector3(230, 440, 0));
    // The layout pass keeps what the skin wrote.
    EXPECT_NEAR(skin->stickRect->WorldRect().center().x, 230, 1e-3f);
}

TEST_F(SkinTest, IdleSkinsHideForDefaultAndFollowButStayForFixedAndReset) {
    struct Case {
        Types type;
        float idle, pressed;
    };
    for (const Case& c : {Case{Types::Default, 0, 1}, Case{Types::Follow, 0, 1}, Case{Types::Fixed, 1, 1},
                          Case{Types::Reset, 1, 1}}) {
        SCOPED_TRACE(int(c.type));
        TearDown();
        SetUp();
        Make<Default>(c.type);
        EXPECT_EQ(group->alpha, 0.0f) << "hidden from creation";
        Frame();
        // Compared exactly after a single frame: the idle alpha is set at once on activation,
        // without a fade.
        EXPECT_EQ(group->alpha, c.idle);
        // The touch lands on the rest position, because a fixed joystick accepts only touches near
        // it.
        source->Down(0, {540, 300});
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_FLOAT_EQ(group->alpha, c.pressed);
        source->Up(0, {540, 300});
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_FLOAT_EQ(group->alpha, c.idle);
    }
}

TEST_F(SkinTest, AReleaseDuringTheFadeInFadesOutFromWhereItStopped) {
    Default* skin = Make<Default>(Types::Default);
    // Five frames long, so after three frames the fade is still part of the way. The two
    // assertions on the reached value guard this, as the rest of the test means nothing otherwise.
    skin->displayAnimationDuration = 0.1f;
    Frame();
    source->Down(0, {540, 300});
    Frame();  // the fade starts
    Frame();
    Frame();
    const float reached = group->alpha;
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    source->Up(0, {540, 300});
    Frame();  // the release kills the fade in and starts the fade out
    EXPECT_LE(group->alpha, reached) << "no jump up to full alpha";
    EXPECT_GT(group->alpha, 0.0f) << "no jump down either";
    float previous = group->alpha;
    // Eight frames are 0.16 s, longer than the 0.1 s fade. The alpha may only fall on the way and
    // must arrive at zero.
    for (int i = 0; i < 8; ++i) {
        Frame();
        EXPECT_LE(group->alpha, previous);
        previous = group->alpha;
    }
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(SkinTest, DeactivatingHidesAtOnceEvenDuringAFade) {
    Make<Default>(Types::Default);
    Frame();
    source->Down(0, {540, 300});
    Frame();
    Frame();
    // Checked without a tick in between, so hiding has to happen inside the call itself.
    joystick->Deactivate(false);
    EXPECT_EQ(group->alpha, 0.0f);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(group->alpha, 0.0f) << "a fade-in still running must not show a deactivated joystick";
}

TEST_F(SkinTest, StretchyStretchesTowardTheFinger) {
    engine::Screen::SetDpi(160);
    Stretchy* skin = Make<Stretchy>(Types::Default);
    Frame();
    source->Down(0, {500, 500});
    Frame();
    Frame();
    // No input: rest length, pointing up.
    engine::Transform* stick = skin->stickRect->transform();
    EXPECT_EQ(stick->localScale(), engine::Vector3(1, 1, 1));
    // The foot of the stick is on the centre at y = 500, and its unscaled length is 63.
    EXPECT_NEAR(skin->stickRect->WorldRect().yMax(), 500 + 63, 1e-3f);

    source->Move(0, {500 + 200, 500});  // far beyond the rim, to the right
    Frame();
    // At full input the length is 1 + 2 * 1 = 3 times the rest length, with the skin's scaleFactor
    // of 2. The input stops at 1 however far away the finger is.
    EXPECT_FLOAT_EQ(stick->localScale().y, 3.0f);
    const engine::Rect r = skin->stickRect->WorldRect();
    // The stick has turned to the right: it starts at the centre, x = 500, and reaches 3 * 63 =
    // 189 px further, while its middle stays on the line y = 500.
    EXPECT_NEAR(r.xMin(), 500, 1e-3f);
    EXPECT_NEAR(r.xMax(), 500 + 3 * 63, 1e-2f);
    EXPECT_NEAR(r.center().y, 500, 1e-3f);
    EXPECT_EQ(skin->centerRect->transform()->position(), engine::Vector3(500, 500, 0));
}

}  // namespace
}  // namespace DrovaneTools::VirtualJoysticks::Skins
