/*
 * Plays menu transitions on a small scene and checks the pose of the menu's body at chosen frames.
 * Play puts the body in its start pose at once, the following frames move it along a curve, and
 * the callback handed to Play counts endings in BodyScene::ends. A frame is 0.05 s, so Frames(2)
 * stands halfway through a duration of 0.2 s, and the expected numbers shift if that step or a
 * default duration changes. Other tests run a transition through the menu's own Hide and Show, and
 * the last one builds transitions from JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation_controller.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "menu_fixture.h"
#include "toolkit/menu_manager/body.h"
#include "toolkit/menu_manager/transitions/animator.h"
#include "toolkit/menu_manager/transitions/fade.h"
#include "toolkit/menu_manager/transitions/move.h"
#include "toolkit/menu_manager/transitions/move_and_fade.h"
#include "toolkit/menu_manager/transitions/pop.h"
#include "toolkit/menu_manager/transitions/scale.h"

namespace MenuTests {
namespace {

using namespace DrovaneTools::Menus::Transitions;
using DrovaneTools::Menus::Body;
using engine::Vector2;
using engine::Vector3;

// Rises to 1.2 halfway and settles at 1: an overshooting ease.
engine::AnimationCurve Overshoot() {
    // The zero tangents make the curve flat at its three keys, so its top is exactly 1.2 at time
    // 0.5 and a test can compare that frame with a fixed number. Leaving the range 0 to 1 is what
    // tells a clamped channel (alpha) from one that may overshoot (position, scale).
    return engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// A shown menu whose body is a 200 x 400 rectangle with a group.
struct BodyScene : MenuScene {
    // Plain pointers to objects owned by the scene's world. The constructor fills them, and they
    // must not be used after the scene is gone.
    ProbeMenu* menu = nullptr;
    Body* body = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::CanvasGroup* group = nullptr;
    // Running total of the callbacks made by End(). A test that plays twice sees one total, not a
    // count for each play.
    int ends = 0;

    // The body is built below the menu and wired to its rectangle, group and menu before Start(),
    // so the scene starts with a complete menu.
    BodyScene() {
        menu = AddMenu("Probe", true);
        menu->sceneObject()->AddComponent<engine::Canvas>();
        engine::SceneObject* content = world.CreateObject("Body", menu->transform());
        rect = content->AddComponent<engine::RectTransform>();
        // Width and height differ so that an offset multiplied by the wrong side shows up: half
        // the width is 100, half the height is 200.
        rect->SetSizeDelta({200, 400});
        group = content->AddComponent<engine::CanvasGroup>();
        body = content->AddComponent<Body>();
        body->rectTransform = rect;
        body->canvasGroup = group;
        menu->basics.Body = body;
        Start();
    }
    // The callback keeps a pointer to this scene, so the scene must outlive the playing
    // transition. Counting instead of setting a flag lets a test tell a missing end from one
    // reported twice.
    DrovaneTools::Menus::MenuCallback End() {
        return [this] { ++ends; };
    }
    Vector3 scale() const { return rect->transform()->localScale(); }
};

// The tolerance takes up the rounding left by summed frame times multiplied by body sizes of up to
// 400.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Transitions, FadeRunsFromStartPoseThroughClampedValuesToItsEnd) {
    BodyScene s;
    Fade fade;
    fade._duration = 0.2f;
    fade._fromAlpha = 0.2f;
    fade._toAlpha = 0.8f;
    fade._curve = Overshoot();
    // 0.5 is neither end of the fade, so the 0.2 read right after Play can only have been set by
    // Play itself.
    s.group->alpha = 0.5f;
    fade.Play(*s.menu, s.End());
    EXPECT_FLOAT_EQ(s.group->alpha, 0.2f) << "the first step runs inside Play";
    s.Frames(2);  // halfway: the curve says 1.2, alpha is clamped to the to value
    // Without the clamp the alpha here would be 0.2 + 0.6 * 1.2 = 0.92.
    EXPECT_FLOAT_EQ(s.group->alpha, 0.8f);
    // Five frames make 0.25 s, past the duration of 0.2 s. The single count also shows that a
    // frame after the end does not report it again.
    s.Frames(3);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.8f);
    EXPECT_EQ(s.ends, 1);

    fade._curve = {};
    fade.Play(*s.menu, s.End());
    // One frame is 0.05 / 0.2 = a quarter of the fade, which gives an alpha of 0.35.
    s.Frames(1);
    EXPECT_NEAR(s.group->alpha, 0.2f + 0.6f * 0.25f, 1e-4f) << "no curve: linear in time";
    fade.SetToTo(*s.menu);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.8f);
    fade.SetToFrom(*s.menu);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.2f);
    // Six frames are 0.3 s, enough to finish the 0.2 s fade if it were still running. The count
    // would then be 2.
    s.Frames(6);
    EXPECT_EQ(s.ends, 1) << "SetToFrom stopped it; a stopped transition never ends";
}

// No frame runs in this test: Play has to set the final alpha, here the default of 1, and call
// back before it returns.
TEST(Transitions, AFadeOfNoDurationEndsInsidePlay) {
    BodyScene s;
    Fade fade;
    fade._duration = 0.0f;
    fade.Play(*s.menu, s.End());
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
    EXPECT_EQ(s.ends, 1);
}

// Offsets are multiplied by the body's size for each axis: {0, -1} becomes {0, -400} and {0.5, 0}
// becomes {100, 0}.
TEST(Transitions, MoveOffsetsAreInBodySizesAndMayOvershoot) {
    BodyScene s;
    Move move;
    move._duration = 0.2f;
    move._from = {0.0f, -1.0f};
    move._to = {0.5f, 0.0f};
    move._curve = Overshoot();
    move.Play(*s.menu, s.End());
    ExpectNear(s.rect->anchoredPosition(), {0, -400});  // one body height below its rest position
    s.Frames(2);
    // Halfway the body is at {120, 80}, past its target by a fifth of the path on both axes,
    // because a position is not clamped as alpha is.
    ExpectNear(s.rect->anchoredPosition(), {100 * 1.2f, -400 + 400 * 1.2f});
    s.Frames(3);
    ExpectNear(s.rect->anchoredPosition(), {100, 0});
    EXPECT_EQ(s.ends, 1);
    // SetToFrom and SetToTo place the body at once, with no frame in between.
    move.SetToFrom(*s.menu);
    ExpectNear(s.rect->anchoredPosition(), {0, -400});
    move.SetToTo(*s.menu);
    ExpectNear(s.rect->anchoredPosition(), {100, 0});
}

TEST(Transitions, ScaleOvershootsWithItsCurve) {
    BodyScene s;
    Scale scale;
    scale._duration = 0.2f;
    scale._from = {0, 0, 0};
    // The y target differs from x and z, so at the curve's peak y must read 2.4 while the others
    // read 1.2. A scale taken from one axis alone would fail.
    scale._to = {1, 2, 1};
    scale._curve = Overshoot();
    scale.Play(*s.menu, s.End());
    ExpectNear(s.scale(), {0, 0, 0});
    s.Frames(2);
    ExpectNear(s.scale(), {1.2f, 2.4f, 1.2f});
    s.Frames(3);
    ExpectNear(s.scale(), {1, 2, 1});
    EXPECT_EQ(s.ends, 1);
    scale.SetToFrom(*s.menu);
    ExpectNear(s.scale(), {0, 0, 0});
    scale.SetToTo(*s.menu);
    ExpectNear(s.scale(), {1, 2, 1});
}

TEST(Transitions, PopDelaysItsChannelsSeparately) {
    BodyScene s;
    Pop pop;
    Pop::PopProperties& p = pop._popProperties;
    p.FadeDelay = 0.1f;
    p.FadeDuration = 0.2f;
    p.ScaleDuration = 0.2f;
    p.ScaleCurve = Overshoot();
    p.FadeCurve = Overshoot();
    // The total is the later of the two channel ends: the fade ends at 0.1 + 0.2 = 0.3 s, the
    // undelayed scale at 0.2 s.
    EXPECT_FLOAT_EQ(p.TotalDuration(), 0.3f);
    pop.Play(*s.menu, s.End());
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    ExpectNear(s.scale(), {0, 0, 0});
    s.Frames(1);  // 0.05 s: the scale moves, the fade waits for its delay
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    EXPECT_GT(s.scale().x, 0.0f);
    s.Frames(1);  // 0.1 s: scale at its overshoot peak
    ExpectNear(s.scale(), {1.2f, 1.2f, 1.2f});
    s.Frames(2);  // 0.2 s: fade halfway, overshoot clamped
    // The fade has run 0.2 - 0.1 = 0.1 s of its 0.2 s, where the curve says 1.2 and the clamp
    // holds alpha at 1.
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
    ExpectNear(s.scale(), {1, 1, 1});
    // The scale has finished but the fade still has 0.1 s left, so the callback must wait for the
    // longer channel.
    EXPECT_EQ(s.ends, 0);
    s.Frames(3);
    EXPECT_EQ(s.ends, 1);
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
    pop.SetToFrom(*s.menu);
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    ExpectNear(s.scale(), {0, 0, 0});
    pop.SetToTo(*s.menu);
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
    ExpectNear(s.scale(), {1, 1, 1});
}

// With a 200 x 400 body the move goes from {-200, 0} to {50, 200}. It ends at 0.05 + 0.2 = 0.25 s,
// and so does the whole transition, since the fade is done at 0.1 s.
TEST(Transitions, MoveAndFadeEndsAtItsOffsetInBodySizes) {
    BodyScene s;
    MoveAndFade mf;
    MoveAndFade::MoveFadeProperties& p = mf._moveFadeProperties;
    p.FromPosition = {-1.0f, 0.0f};
    p.ToPosition = {0.25f, 0.5f};
    p.MoveDelay = 0.05f;
    p.MoveDuration = 0.2f;
    p.FadeDuration = 0.1f;
    mf.Play(*s.menu, s.End());
    ExpectNear(s.rect->anchoredPosition(), {-200, 0});
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    s.Frames(1);
    ExpectNear(s.rect->anchoredPosition(), {-200, 0});  // the move waits for its delay
    EXPECT_NEAR(s.group->alpha, 0.5f, 1e-4f);
    s.Frames(2);  // 0.15 s: move halfway
    // The delay is taken off first: (0.15 - 0.05) / 0.2 = 0.5, which puts the body at {-75, 100}.
    ExpectNear(s.rect->anchoredPosition(), {-200 + 250 * 0.5f, 100});
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
    s.Frames(3);
    ExpectNear(s.rect->anchoredPosition(), {50, 200});
    EXPECT_EQ(s.ends, 1);
    mf.SetToFrom(*s.menu);
    ExpectNear(s.rect->anchoredPosition(), {-200, 0});
    EXPECT_FLOAT_EQ(s.group->alpha, 0.0f);
    mf.SetToTo(*s.menu);
    ExpectNear(s.rect->anchoredPosition(), {50, 200});
}

TEST(Transitions, AnimatingKindsIgnoreTheTimeScaleAndWaitingKindsDoNot) {
    // The factory gives each pass a new transition with its default values, so the frame counts
    // below rest on the default duration of 0.25 s.
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<Transition>()> make;
        bool finishesAtTimeScaleZero;
    };
    const std::vector<Kind> kinds = {
        {"Fade", [] { return std::make_unique<Fade>(); }, true},
        {"Move", [] { return std::make_unique<Move>(); }, true},
        {"Scale", [] { return std::make_unique<Scale>(); }, true},
        {"Pop", [] { return std::make_unique<Pop>(); }, true},
        {"MoveAndFade", [] { return std::make_unique<MoveAndFade>(); }, true},
        {"Wait", [] { return std::make_unique<Wait>(); }, false},
        {"Animator", [] { return std::make_unique<Animator>(); }, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        BodyScene s;
        std::unique_ptr<Transition> t = kind.make();
        // The time scale is engine-wide state, so each pass puts it back to 1 before it ends. The
        // checks in between are EXPECT, which do not leave the test early and skip that step.
        engine::Time::SetTimeScale(0.0f);
        t->Play(*s.menu, s.End());
        s.Frames(4);  // 0.2 s of 0.25
        EXPECT_EQ(s.ends, 0);
        // Six frames make 0.3 s of unscaled time, past the 0.25 s duration, while scaled time has
        // not moved at all.
        s.Frames(2);
        EXPECT_EQ(s.ends, kind.finishesAtTimeScaleZero ? 1 : 0);
        engine::Time::SetTimeScale(1.0f);
        // The waiting kinds now get 0.3 s of scaled time and end. The animating kinds, which have
        // already ended, must not call back a second time.
        s.Frames(6);
        EXPECT_EQ(s.ends, 1) << "ends once time runs again";
    }
}

TEST(Transitions, AnimatorSetsTheControllerParameterThenWaits) {
    struct Row {
        Animator::ParameterTypes type;
        engine::AnimationController::ParameterType declared;
    };
    for (const Row& row :
         {Row{Animator::ParameterTypes::Trigger, engine::AnimationController::ParameterType::Trigger},
          Row{Animator::ParameterTypes::Bool, engine::AnimationController::ParameterType::Bool},
          Row{Animator::ParameterTypes::Int, engine::AnimationController::ParameterType::Int},
          Row{Animator::ParameterTypes::Float, engine::AnimationController::ParameterType::Float}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        BodyScene s;
        // On an active child of the menu.
        auto* controller = s.body->sceneObject()->AddComponent<engine::AnimationController>();
        // The parameter is declared with the type the Animator is told to set, so each row
        // exercises one matching pair.
        controller->parameters = {{"Open", row.declared}};
        std::vector<std::string> changed;
        controller->OnParameterChanged.Add([&](const std::string& name) { changed.push_back(name); });
        Animator animator;
        animator.duration = 0.1f;
        animator.parameterType = row.type;
        animator.parameterName = "Open";
        // Both numbers are set in each row. The parameter type decides which one reaches the
        // controller: 3 for Int, 0.5 for Float.
        animator.parameterValueInt = 3;
        animator.parameterValueFloat = 0.5f;
        animator.Play(*s.menu, s.End());
        // Checked before a frame runs: the parameter changes inside Play, exactly once, and only
        // the wait is left for the frames.
        EXPECT_EQ(changed, (std::vector<std::string>{"Open"}));
        switch (row.type) {
            case Animator::ParameterTypes::Trigger:
                EXPECT_TRUE(controller->ConsumeTrigger("Open"));
                break;
            case Animator::ParameterTypes::Bool:
                EXPECT_TRUE(controller->GetBool("Open"));
                break;
            case Animator::ParameterTypes::Int:
                EXPECT_EQ(controller->GetInteger("Open"), 3);
                break;
            case Animator::ParameterTypes::Float:
                EXPECT_FLOAT_EQ(controller->GetFloat("Open"), 0.5f);
                break;
        }
        EXPECT_EQ(s.ends, 0);
        s.Frames(3);
        EXPECT_EQ(s.ends, 1);
    }

    // This scene has no AnimationController, so there is nothing to set the parameter on. The
    // transition must still wait and call back, or whatever waits for its end would hang.
    BodyScene s;
    Animator animator;
    animator.parameterName = "Missing";
    animator.Play(*s.menu, s.End());
    s.Frames(6);
    EXPECT_EQ(s.ends, 1) << "without a controller it only waits";
}

TEST(Transitions, AHideRestsTheBodyInTheStartPoseOfItsTransition) {
    BodyScene s;
    Fade fadeOut;
    fadeOut._fromAlpha = 1.0f;
    fadeOut._toAlpha = 0.0f;
    s.menu->basics.TransitionOut = &fadeOut;
    s.menu->Hide();
    // Two frames are 0.1 s of the default 0.25 s, so alpha must lie strictly between the two ends.
    s.Frames(2);
    EXPECT_LT(s.group->alpha, 1.0f);
    EXPECT_GT(s.group->alpha, 0.0f);
    s.Frames(6);
    EXPECT_EQ(s.menu->State(), States::Hidden);
    EXPECT_FALSE(s.menu->sceneObject()->activeSelf());
    // The fade itself ran down to 0. Once the menu is hidden the body goes back to the from pose,
    // so alpha is 1 again and the hidden menu does not keep a transparent body.
    EXPECT_FLOAT_EQ(s.group->alpha, 1.0f);
}

TEST(Transitions, AMenuWithoutABodyIsReportedAndStillFinishes) {
    MenuScene scene;
    ProbeMenu* menu = scene.AddMenu("Bare");
    scene.Start();
    Fade fade;
    fade.SetName("FadeIn");
    menu->basics.TransitionIn = &fade;
    // Capturing starts after the scene has started, so only messages from Show() onward count.
    // Comparing the whole list also demands that the error comes once.
    engine::LogCapture capture;
    menu->Show();
    EXPECT_EQ(capture.Messages(engine::LogType::Error),
              (std::vector<std::string>{"Menu ProbeMenu has no Body for transition FadeIn"}));
    // A transition that gave up without calling back would leave the menu short of Shown and the
    // manager blocked.
    scene.Frames(6);
    EXPECT_EQ(menu->State(), States::Shown);
    EXPECT_FALSE(scene.manager->IsBlocked());
}

}  // namespace
}  // namespace MenuTests

namespace MenuTests {
namespace {

// Type and field names in the JSON must match the reflected names, so renaming a member breaks
// stored data and this test. The using lines further up still apply, because reopening an unnamed
// namespace in one source file continues the same namespace.
TEST(Transitions, EachKindLoadsFromData) {
    struct Row {
        const char* json;
        std::function<void(engine::Asset&)> check;
    };
    const std::vector<Row> rows = {
        {R"({"type": "DrovaneTools.Menus.Transitions.Fade", "fields": {"_duration": 0.4, "_fromAlpha": 1, "_toAlpha": 0,
             "_curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}})",
         [](engine::Asset& a) {
             // A reference dynamic_cast throws if the type string produced another class, so a
             // wrong mapping fails the test instead of reading the wrong fields.
             auto& f = dynamic_cast<Fade&>(a);
             EXPECT_FLOAT_EQ(f._duration, 0.4f);
             EXPECT_FLOAT_EQ(f._fromAlpha, 1.0f);
             EXPECT_EQ(f._curve.length(), 2);
         }},
        {R"({"type": "DrovaneTools.Menus.Transitions.Move", "fields": {"_from": [0, -1], "_to": [0, 0]}})",
         [](engine::Asset& a) { EXPECT_EQ(dynamic_cast<Move&>(a)._from, Vector2(0, -1)); }},
        {R"({"type": "DrovaneTools.Menus.Transitions.Scale", "fields": {"_from": [0.8, 0.8, 1], "_to": [1, 1, 1]}})",
         [](engine::Asset& a) { EXPECT_EQ(dynamic_cast<Scale&>(a)._from, Vector3(0.8f, 0.8f, 1)); }},
        {R"({"type": "DrovaneTools.Menus.Transitions.Pop", "fields": {"_popProperties": {"FadeDelay": 0.1, "ToScale": [2, 2, 2]}}})",
         [](engine::Asset& a) {
             auto& p = dynamic_cast<Pop&>(a)._popProperties;
             EXPECT_FLOAT_EQ(p.FadeDelay, 0.1f);
             EXPECT_EQ(p.ToScale, Vector3(2, 2, 2));
             EXPECT_FLOAT_EQ(p.FadeDuration, 0.25f) << "absent fields keep their defaults";
         }},
        {R"({"type": "DrovaneTools.Menus.Transitions.MoveAndFade", "fields": {"_moveFadeProperties": {"ToPosition": [0, 1]}}})",
         [](engine::Asset& a) {
             EXPECT_EQ(dynamic_cast<MoveAndFade&>(a)._moveFadeProperties.ToPosition, Vector2(0, 1));
         }},
        {R"({"type": "DrovaneTools.Menus.Transitions.Wait", "fields": {"duration": 1.5}})",
         [](engine::Asset& a) { EXPECT_FLOAT_EQ(dynamic_cast<Wait&>(a).duration, 1.5f); }},
        {R"({"type": "DrovaneTools.Menus.Transitions.Animator", "fields": {"parameterType": "Bool", "parameterName": "Open"}})",
         [](engine::Asset& a) {
             auto& an = dynamic_cast<Animator&>(a);
             // The enum is stored by its name, not by its number, so reordering the enumerators
             // would not change this data.
             EXPECT_EQ(an.parameterType, Animator::ParameterTypes::Bool);
             EXPECT_EQ(an.parameterName, "Open");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        engine::ReadContext ctx("test");
        std::unique_ptr<engine::Asset> asset =
            engine::Assets::FromJson(engine::Json::parse(row.json), "t", ctx);
        // This must be ASSERT: the check below dereferences the asset. On failure the first error
        // of the read context is printed as the reason.
        ASSERT_TRUE(asset) << (ctx.errors().empty() ? "" : ctx.errors().front());
        row.check(*asset);
    }
}

}  // namespace
}  // namespace MenuTests
