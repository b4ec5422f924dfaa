/*
 * Checks tween components that animate an alpha, a position, a scale, a rotation or a fill amount,
 * and the sequences that string them together. A typical test sets a component's fields, starts it
 * with one of its play calls, advances time by ticking a world, and compares the property with the
 * value worked out for that moment. The play calls return a handle that tells whether the tween is
 * still active and takes a completion callback. The fixture owns the world and builds the faded
 * panel, while the last test loads its objects from JSON into a world of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/data/reflection_json.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/tween_animations/do_anchor_pos.h"
#include "toolkit/tween_animations/do_fade.h"
#include "toolkit/tween_animations/do_fill_amount.h"
#include "toolkit/tween_animations/do_local_move_y.h"
#include "toolkit/tween_animations/do_local_rotate.h"
#include "toolkit/tween_animations/do_scale.h"
#include "toolkit/tween_animations/do_sequence.h"

namespace DrovaneTools::TweenAnimations {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::Vector3;

class TweenAnimationsTest : public ::testing::Test {
protected:
    // Adding 0.5 before the cast rounds to the nearest step count. A quotient such as 0.55 / 0.05
    // that lands just below 11 would otherwise be cut to 10 ticks and leave the tween short of its
    // end.
    void Run(float seconds, float step = 0.05f) {
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i)
            world.Tick(step);
    }
    // A faded panel: a canvas group whose alpha goes from 0 to 1 over 1 s, linear.
    DOFade* MakeFade() {
        engine::SceneObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* o = world.CreateObject("prompt", canvas->transform());
        o->AddComponent<engine::RectTransform>();
        group = o->AddComponent<engine::CanvasGroup>();
        // Half way matches neither end of the fade, so a test can see whether a call moved the
        // alpha to a start or end value at once.
        group->alpha = 0.5f;
        DOFade* fade = o->AddComponent<DOFade>();
        fade->startAlpha = 0.0f;
        fade->endAlpha = 1.0f;
        return fade;
    }

    engine::World world;
    // Set by MakeFade and null until then. The component belongs to the object it was added to, so
    // this pointer is only borrowed.
    engine::CanvasGroup* group = nullptr;
};

TEST_F(TweenAnimationsTest, FadePlaysForwardThenBackwards) {
    DOFade* fade = MakeFade();
    fade->Play(true, true);
    EXPECT_EQ(group->alpha, 0.0f);  // set at once
    Run(0.5f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // Brings the total to 21 ticks, or 1.05 s. Going one tick past the 1 s duration makes sure the
    // end value is written, which is why the next check can be exact.
    Run(0.55f);
    EXPECT_EQ(group->alpha, 1.0f);

    fade->PlayBackwards();
    EXPECT_EQ(group->alpha, 1.0f);
    Run(0.25f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    Run(0.8f);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenAnimationsTest, PlayWithoutResetContinuesFromWhereThePropertyIs) {
    DOFade* fade = MakeFade();
    engine::Tween first = fade->PlayBackwards();  // 1 -> 0
    Run(0.5f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // The second argument turns off the jump to the start value. The fade sets out from the
    // current 0.5 and still takes the full second, so 0.5 s later it stands at 0.5 + 0.5 * 0.5 =
    // 0.75. With a reset it would be back at 0.5 by then.
    engine::Tween second = fade->Play(true, false);
    EXPECT_FALSE(first.IsActive());
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    Run(0.5f);  // half of a full-length fade from 0.5 to 1
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    EXPECT_EQ(second, fade->tweener);
}

TEST_F(TweenAnimationsTest, StopAfterPlayingBackwardsGoesToTheForwardStart) {
    DOFade* fade = MakeFade();
    int completions = 0;
    fade->PlayBackwards().OnComplete([&] { ++completions; });
    Run(0.3f);
    // The alpha is about 0.7 here. Stop(true) goes to startAlpha, which is 0, and not to the value
    // of 1 that the backwards play began from.
    fade->Stop(true);
    EXPECT_EQ(group->alpha, 0.0f);
    // Runs well past the point where the fade would have finished, to show that a stopped tween
    // writes nothing more and doesn't count as completed.
    Run(1.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(completions, 0);
    fade->Stop(false);  // nothing running: nothing changes
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenAnimationsTest, EaseCurveDelayAndLoopsAreApplied) {
    DOFade* fade = MakeFade();
    fade->ease = Ease::Unset;
    // With the ease unset the curve shapes the fade. It rises from 0 to 0.5 over the normalised
    // time, so the finished tween rests at 0.5 and not at endAlpha.
    fade->curve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
    fade->delay = 0.5f;
    fade->PlayForward();
    Run(0.45f);
    EXPECT_EQ(group->alpha, 0.0f);
    // Together with the first 0.45 s this makes 1.5 s, which is the 0.5 s delay plus the 1 s fade.
    Run(1.05f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);  // the curve ends at half way

    // The curve is still assigned, but a set ease takes precedence over it. At half time OutQuad
    // gives 1 - 0.5 * 0.5 = 0.75, where the curve would give 0.25.
    fade->ease = Ease::OutQuad;
    fade->delay = 0.0f;
    // A count of -1 repeats without end, so this tween stays active until something kills it.
    fade->loops = -1;
    fade->loopType = LoopType::Yoyo;
    engine::Tween t = fade->PlayForward();
    Run(0.5f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    // Two seconds have now passed: one loop up and one loop back. The tolerance is wider because
    // the rounding of 40 added time steps shows in the alpha.
    Run(1.5f);  // back at the start after two loops, still going
    EXPECT_NEAR(group->alpha, 0.0f, 1e-3f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenAnimationsTest, IndependentUpdateRunsWhileTimeIsStopped) {
    DOFade* fade = MakeFade();
    fade->isIndependentUpdate = true;
    engine::Time::SetTimeScale(0.0f);
    fade->PlayForward();
    Run(1.1f);
    // The time scale isn't part of the fixture's world, so it has to be put back by hand or later
    // tests in the same process would run with stopped time.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(TweenAnimationsTest, DisplayAndGroupState) {
    DOFade* fade = MakeFade();
    fade->ease = Ease::Linear;
    // Without animation the alpha is set inside the call, so there is no tween to follow and the
    // handle comes back inactive.
    EXPECT_FALSE(fade->Display(true, false).IsActive());
    EXPECT_EQ(group->alpha, 1.0f);

    engine::Tween running = fade->PlayForward();  // 0 -> 1, linear
    Run(0.5f);
    fade->delay = 5.0f;  // Display ignores the component's settings
    // Display starts a tween of its own beside the running one. It neither kills that one nor
    // takes its place in fade->tweener.
    engine::Tween display = fade->Display(false, true);
    EXPECT_TRUE(running.IsActive());
    EXPECT_TRUE(display.IsActive());
    EXPECT_EQ(fade->tweener, running);
    // On its own the forward fade would now be at 0.75, so a value below 0.5 can only come from
    // the Display tween.
    Run(0.25f);
    // Both write each frame; the later fade, heading for the start alpha, writes last.
    EXPECT_LT(group->alpha, 0.5f);
    // The Display tween has now had 1.15 s and the forward fade 1.65 s, so both are over. Had the
    // 5 s delay been applied, the alpha would have ended at 1.
    Run(0.9f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(display.IsActive());
    EXPECT_FALSE(running.IsActive());

    fade->UpdateGroupState(false);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    fade->UpdateGroupState(true);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
}

TEST_F(TweenAnimationsTest, LocalMoveYChangesOnlyY) {
    engine::SceneObject* o = world.CreateObject("label");
    // Three different coordinates, so a write to x or z, or a swap of axes, would show up in the
    // comparisons.
    o->transform()->SetLocalPosition({1, 2, 3});
    auto* move = o->AddComponent<DOLocalMoveY>();
    move->startY = -4.0f;
    move->endY = 6.0f;
    move->SetToStartValue(true);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(1, -4, 3));
    move->SetToEndValue();
    EXPECT_EQ(o->transform()->localPosition(), Vector3(1, 6, 3));
    // The returned handle takes the caller's own settings.
    bool done = false;
    move->PlayForward().OnComplete([&] { done = true; });
    Run(1.05f);
    EXPECT_TRUE(done);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(1, 6, 3));
}

TEST_F(TweenAnimationsTest, OtherComponentsAnimateTheirProperty) {
    engine::SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* o = world.CreateObject("widget", canvas->transform());
    auto* rect = o->AddComponent<engine::RectTransform>();
    auto* image = o->AddComponent<engine::Image>();
    auto* anchor = o->AddComponent<DOAnchorPos>();
    // Fields left alone here, such as the start position and the end fill amount, keep their
    // defaults. The values checked below rely on both of those being zero.
    anchor->endPosition = {10, 20};
    auto* fill = o->AddComponent<DOFillAmount>();
    fill->startFillAmount = 1.0f;
    auto* scale = o->AddComponent<DOScale>();
    scale->startScale = Vector3::zero;
    scale->endScale = {2, 2, 2};
    auto* rotate = o->AddComponent<DOLocalRotate>();
    // Two full turns. Half way the angle is 360 degrees, which is the same orientation as no
    // rotation, and the check at 0.5 s compares against that.
    rotate->endRotation = {0, 0, 720};
    rotate->rotateMode = engine::RotateMode::FastBeyond360;
    for (TweenAnimation* a : std::vector<TweenAnimation*>{anchor, fill, scale, rotate})
        a->PlayForward();
    Run(0.5f);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(5, 10));
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(o->transform()->localRotation(), engine::Quaternion::identity), 0.1f);
    Run(0.55f);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(10, 20));
    EXPECT_EQ(image->fillAmount, 0.0f);
    EXPECT_EQ(o->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenAnimationsTest, MissingTargetIsReported) {
    // The capture has to exist before the play call, because that call is what writes the message.
    engine::LogCapture log;
    auto* fade = world.CreateObject("no group")->AddComponent<DOFade>();
    EXPECT_FALSE(fade->PlayForward().IsActive());
    EXPECT_TRUE(log.Contains("DOFade needs a CanvasGroup"));
}

TEST_F(TweenAnimationsTest, PlayOnCreateAndLoadingFromData) {
    MakeFade();
    engine::SceneObject* o = group->sceneObject();
    o->GetComponent<DOFade>()->SetEnabled(true);
    auto* fade = o->AddComponent<DOFade>();  // a second one, configured as a scene would
    const engine::Json data = engine::Json::parse(R"({"playOnCreate": true, "startAlpha": 1, "endAlpha": 0.2,
        "duration": 2, "ease": "InQuad", "loops": 3, "loopType": "Incremental", "isIndependentUpdate": true,
        "preview": 0.4, "previewing": true, "curve": {"keys": [{"time": 0, "value": 0}]}})");
    engine::ReadContext ctx("prompt.json");
    engine::TypeOf<DOFade>().ReadFields(data, fade, ctx);
    // The streamed message is evaluated only when the assertion fails, so errors()[0] isn't read
    // from an empty list on success.
    ASSERT_TRUE(ctx.ok()) << ctx.errors()[0];
    EXPECT_EQ(fade->ease, Ease::InQuad);
    EXPECT_EQ(fade->loopType, LoopType::Incremental);
    EXPECT_EQ(fade->curve.length(), 1);
    EXPECT_FLOAT_EQ(fade->preview, 0.4f);

    engine::SceneObject* other = world.CreateObject("auto", o->transform());
    auto* g = other->AddComponent<engine::CanvasGroup>();
    g->alpha = 0.3f;
    {
        // The creation step waits for the scope to close. That is why playOnCreate and the alphas,
        // assigned after AddComponent, are already in place when the component decides whether to
        // play.
        engine::World::ConstructionScope scope(world);
        auto* autoFade = other->AddComponent<DOFade>();
        autoFade->playOnCreate = true;
        autoFade->startAlpha = 0.0f;
        autoFade->endAlpha = 1.0f;
    }
    EXPECT_EQ(g->alpha, 0.0f);  // played from the start value on creation
    Run(1.05f);
    EXPECT_EQ(g->alpha, 1.0f);
}

TEST_F(TweenAnimationsTest, SequenceRunsAThenWaitsThenCalls) {
    DOFade* a = MakeFade();
    a->ease = Ease::Linear;
    DOSequence* seq = world.CreateObject("sequence")->AddComponent<DOSequence>();
    int calls = 0;
    SequencePart partA;
    partA.animation = a;
    SequencePart pause;
    pause.addMethod = AddMethod::AppendInterval;
    pause.intervalDuration = 0.5f;
    SequencePart call;
    call.addMethod = AddMethod::AppendCallback;
    call.callback.AddListener([&] { ++calls; });
    seq->sequenceParts = {partA, pause, call};
    engine::Sequence s = seq->Play();
    EXPECT_EQ(group->alpha, 0.0f);
    // The 1 s fade plus the 0.5 s pause. The callback takes no time and sits at the very end.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(1.0f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(calls, 0);
    // Stops at 1.45 s, one tick before the callback is due at 1.5 s. The next 0.1 s carries the
    // sequence across it.
    Run(0.45f);
    EXPECT_EQ(calls, 0);
    Run(0.1f);
    EXPECT_EQ(calls, 1);
    Run(2.0f);
    EXPECT_EQ(calls, 1);

    // Playing again kills the running sequence first; end and start values go to every part.
    seq->Play();
    Run(0.5f);
    engine::Sequence again = seq->Play();
    EXPECT_TRUE(again.IsActive());
    // No tick comes between these calls and their checks, so the sequence that is still active
    // can't overwrite the values.
    seq->SetToEndValue();
    EXPECT_EQ(group->alpha, 1.0f);
    seq->SetToStartValue();
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenAnimationsTest, SequenceInsertAndBrokenParts) {
    engine::LogCapture log;
    DOFade* a = MakeFade();
    a->ease = Ease::Linear;
    engine::SceneObject* o = world.CreateObject("mover");
    auto* move = o->AddComponent<DOLocalMoveY>();
    move->endY = 2.0f;
    move->ease = Ease::Linear;
    DOSequence* seq = world.CreateObject("sequence")->AddComponent<DOSequence>();
    SequencePart broken;  // Append without an animation
    SequencePart fadePart;
    fadePart.animation = a;
    SequencePart insert;
    insert.addMethod = AddMethod::Insert;
    insert.insertAtPosition = 0.5f;
    insert.animation = move;
    // The broken part is reported by its index and adds no time. The fade therefore covers 0 to 1
    // s and the inserted move 0.5 to 1.5 s, overlapping it for half a second.
    seq->sequenceParts = {broken, fadePart, insert};
    engine::Sequence s = seq->Play();
    EXPECT_TRUE(log.Contains("DOSequence part 0 has no animation"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(1.0f);
    // At 1 s the move has run for half of its length, so it is half way from 0 to 2.
    EXPECT_NEAR(o->transform()->localPosition().y, 1.0f, 1e-3f);
    EXPECT_EQ(group->alpha, 1.0f);

    DOSequence* empty = world.CreateObject("empty")->AddComponent<DOSequence>();
    bool done = false;
    // An empty sequence completes on a later tick and not inside Play, so a callback attached to
    // the returned handle is still called.
    empty->Play().OnComplete([&] { done = true; });
    Run(0.1f);
    EXPECT_TRUE(done);
}

TEST_F(TweenAnimationsTest, SequenceCallbackOfADestroyedComponentIsSkipped) {
    DOSequence* seq = world.CreateObject("sequence")->AddComponent<DOSequence>();
    int calls = 0;
    SequencePart pause;
    pause.addMethod = AddMethod::AppendInterval;
    pause.intervalDuration = 0.5f;
    SequencePart call;
    call.addMethod = AddMethod::AppendCallback;
    call.callback.AddListener([&] { ++calls; });
    seq->sequenceParts = {pause, call};
    engine::Sequence s = seq->Play();
    // Destroying the object doesn't kill the sequence. From here on seq must not be used, while
    // the handle s remains valid to ask.
    world.Destroy(seq->sceneObject());
    Run(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());  // it ran to its end without the callback
}

}  // namespace
}  // namespace DrovaneTools::TweenAnimations

namespace DrovaneTools::TweenAnimations {
namespace {

TEST(TweenAnimationsScene, ComponentsAreConfiguredByScenes) {
    engine::World world;
    const engine::Json scene = engine::Json::parse(R"({"objects": [
        {"name": "Prompt", "components": [
            {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
            {"type": "DOFade", "fields": {"startAlpha": 0, "endAlpha": 1, "duration": 0.5, "ease": "Linear"}}]},
        {"name": "Label", "position": [3, 0, 0], "components": [
            {"type": "DOLocalMoveY", "fields": {"playOnCreate": true, "startY": 1, "endY": 2, "duration": 2,
                                                "ease": 6, "loops": -1, "loopType": "Yoyo"}}]},
        {"name": "Intro", "components": [
            {"type": "DOSequence", "fields": {"sequenceParts": [
                {"addMethod": "Append", "animation": "Prompt"},
                {"addMethod": "AppendInterval", "intervalDuration": 0.5},
                {"addMethod": "AppendCallback",
                 "callback": [{"target": "Prompt", "method": "UpdateGroupState", "args": [false]}]}]}}]}
    ]})");
    ASSERT_TRUE(engine::BuildScene(world, scene, "intro.json"));
    engine::SceneObject* label = world.FindObject("Label");
    // The y of 1 is startY, so the fields were read before the creation step played the component.
    // The x of 3 comes from the object's own position.
    EXPECT_EQ(label->transform()->localPosition(), Vector3(3, 1, 0));  // played on creation
    auto* move = label->GetComponent<DOLocalMoveY>();
    // The scene gives this ease as the number 6, while the fade names its ease by a string. The
    // loader takes both forms.
    EXPECT_EQ(move->ease, Ease::OutQuad);
    EXPECT_TRUE(move->tweener.IsActive());

    auto* group = world.FindObject("Prompt")->GetComponent<engine::CanvasGroup>();
    auto* intro = world.FindObject("Intro")->GetComponent<DOSequence>();
    ASSERT_EQ(intro->sequenceParts.size(), 3u);
    // The scene names only the object, and the loader resolves that name to the tween component on
    // it.
    EXPECT_EQ(intro->sequenceParts[0].animation.Get(), world.FindObject("Prompt")->GetComponent<DOFade>());
    intro->Play();
    EXPECT_EQ(group->alpha, 0.0f);
    // Twelve ticks are 0.6 s: the 0.5 s fade is done, but the callback is due only after the
    // pause, at 1 s.
    for (int i = 0; i < 12; ++i)
        world.Tick(0.05f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    // Reaches 1.1 s, past the callback, which calls UpdateGroupState with the argument false from
    // the scene data.
    for (int i = 0; i < 10; ++i)
        world.Tick(0.05f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
}

}  // namespace
}  // namespace DrovaneTools::TweenAnimations
