/*
 * Checks which graphic a point on the screen finds, and what touches then do to a button: clicks,
 * tints and capture by the UI. The raycast tests lay out boxes and ask ui() directly; changes to
 * sorting order or to a group count at the very next query, with no tick between. The touch tests
 * put events into touches and then call world->Tick, and only after that tick do they look at
 * clicks, tints or touch flags. ButtonTest builds on the raycast fixture, adding one button with a
 * child label and a click counter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class RaycastTest : public UiTest {
protected:
    // Returns the Image, not its rectangle, so that a test can compare it directly with the
    // Graphic a raycast gives back.
    Image* MakeImage(const std::string& name, SceneObject* parent, Vector2 center, Vector2 size) {
        RectTransform* rt = MakeBox(name, parent, center, size);
        return rt->sceneObject()->AddComponent<Image>();
    }
};

TEST_F(RaycastTest, TopMostFirstAcrossCanvasesSiblingsAndChildren) {
    // Created first but sorted above.
    Canvas* top = MakeCanvas("Top", 10);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Image* high = MakeImage("High", top->sceneObject(), {100, 100}, {50, 50});
    Image* back = MakeImage("Back", bottom->sceneObject(), {100, 100}, {200, 200});
    Image* front = MakeImage("Front", bottom->sceneObject(), {150, 150}, {60, 60});
    // Centred on Back.
    RectTransform* childRect =
        MakeRect("Child", back->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    Image* child = childRect->sceneObject()->AddComponent<Image>();

    // High spans 75 to 125 on both axes and Back 0 to 200, so both contain the point. Child spans
    // 90 to 110, which puts the point exactly on its corner: edges count as inside. Front starts
    // at 120 and is missed, hence three hits. A child comes before its parent because it is drawn
    // over it.
    const std::vector<Graphic*> hits = ui().RaycastAll({110, 110});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], high);
    EXPECT_EQ(hits[1], child);
    EXPECT_EQ(hits[2], back);
    EXPECT_EQ(ui().Raycast({150, 160}), front);  // the later sibling covers the earlier one
    EXPECT_EQ(ui().Raycast({101, 99}), high);
    EXPECT_EQ(ui().Raycast({10, 10}), back);
    EXPECT_EQ(ui().Raycast({390, 290}), nullptr);

    // Below Bottom's 0 now, so at {101, 99} High loses to Child, the topmost graphic of the other
    // canvas.
    top->sortingOrder = -1;
    EXPECT_EQ(ui().Raycast({101, 99}), child);
    top->sceneObject()->SetActive(false);
    EXPECT_EQ(ui().Raycast({150, 160}), front);
}

// The top image is hit when it is a raycast target, its own group blocks, and either the outer
// group blocks too or the inner one ignores its parents. Each row after the first departs from
// "everything blocks" to test one of these conditions.
struct GroupCase {
    const char* name;
    bool outerBlocks, innerBlocks, innerIgnoresParents, raycastTarget;
    bool topIsHit;
};

TEST_F(RaycastTest, GroupsThatDoNotBlockLetThePointerThrough) {
    const GroupCase cases[] = {
        {"everything blocks", true, true, false, true, true},
        {"outer group lets through", false, true, false, true, false},
        {"inner group lets through", true, false, false, true, false},
        {"inner group ignores a non-blocking parent", false, true, true, true, true},
        {"not a raycast target", true, true, false, false, false},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, or the images of the case before would still lie under the
        // same point.
        NewWorld();
        Canvas* canvas = MakeCanvas("Canvas");
        Image* below = MakeImage("Below", canvas->sceneObject(), {200, 150}, {400, 300});
        RectTransform* outer = MakeBox("Outer", canvas->sceneObject(), {200, 150}, {100, 100});
        outer->sceneObject()->AddComponent<CanvasGroup>()->blocksRaycasts = c.outerBlocks;
        Image* top = MakeImage("Top", outer->sceneObject(), {0, 0}, {100, 100});
        auto* inner = top->sceneObject()->AddComponent<CanvasGroup>();
        inner->blocksRaycasts = c.innerBlocks;
        inner->ignoreParentGroups = c.innerIgnoresParents;
        top->raycastTarget = c.raycastTarget;
        // Below fills the area behind, so a pointer let through must land on it; a null result
        // would fail as well.
        EXPECT_EQ(ui().Raycast({200, 150}), c.topIsHit ? static_cast<Graphic*>(top) : below);
    }
}

TEST_F(RaycastTest, ANestedCanvasKeepsItsRectangleAndSortsOnItsOwn) {
    Canvas* low = nullptr;
    RectTransform* popupRect = nullptr;
    Image* popupImage = nullptr;
    {
        // Coming alive together, whichever canvas is enabled first.
        World::ConstructionScope scope(*world);
        SceneObject* menu = world->CreateObject("Menu");
        SceneObject* popup = world->CreateObject("Popup", menu->transform());
        auto* nested = popup->AddComponent<Canvas>();
        nested->overrideSorting = true;
        nested->sortingOrder = 50;
        popupRect = popup->GetComponent<RectTransform>() ? popup->GetComponent<RectTransform>()
                                                         : popup->AddComponent<RectTransform>();
        // With anchors and pivot all at zero, the anchored position is the offset of the
        // rectangle's own corner from the parent's: {10, 10} with size {100, 100} gives the
        // rectangle expected below.
        popupRect->SetAnchors({0, 0}, {0, 0});
        popupRect->SetPivot({0, 0});
        popupRect->SetAnchoredPosition({10, 10});
        popupRect->SetSizeDelta({100, 100});
        popupImage = popup->AddComponent<Image>();
        menu->AddComponent<Canvas>()->sortingOrder = 0;
        low = MakeCanvas("Other", 20);
    }
    // Spans 10 to 110 on both axes, the same area as the popup, so sorting alone decides who is
    // hit.
    Image* cover = MakeImage("Cover", low->sceneObject(), {60, 60}, {100, 100});
    world->Tick(kUiDt);
    ExpectRectNear(popupRect->WorldRect(), {10, 10, 100, 100});
    EXPECT_EQ(ui().Raycast({50, 50}), popupImage) << "sorting order 50 is over 20";
    popupRect->GetComponent<Canvas>()->overrideSorting = false;
    EXPECT_EQ(ui().Raycast({50, 50}), cover) << "now it draws with its parent at 0";
}

TEST_F(RaycastTest, AnInvisibleImageStillCatchesThePointer) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Under", canvas->sceneObject(), {200, 150}, {100, 100});
    Canvas* blockerCanvas = MakeCanvas("Blocker", 999999);
    Image* blocker = MakeImage("Full", blockerCanvas->sceneObject(), {200, 150}, {400, 300});
    // Zero alpha hides the image but does not take it out of the raycast; raycastTarget is the
    // switch for that.
    blocker->color = Color(0, 0, 0, 0);
    EXPECT_EQ(ui().Raycast({200, 150}), blocker);
}

class ButtonTest : public RaycastTest {
protected:
    // Built in the constructor, which runs before SetUp, so the base fixture must have its world
    // ready once its own constructor is done.
    ButtonTest() {
        canvas = MakeCanvas("Canvas");
        Image* image = MakeImage("Button", canvas->sceneObject(), {100, 100}, {80, 40});
        button = image->sceneObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // Covers x 80 to 120 and y 90 to 110 of the button's 60 to 140 and 80 to 120. A press at
        // {100, 100} therefore meets the label first and has to reach the Button on its parent.
        label = MakeRect("Label", image->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {40, 20})
                    ->sceneObject()
                    ->AddComponent<Image>();
    }
    Canvas* canvas;
    Button* button;
    Image* label;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnReleaseOverTheButtonOnly) {
    struct Case {
        const char* name;
        Vector2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"tap inside", {100, 100}, {110, 95}, 1},
        {"tap on a child graphic", {100, 100}, {100, 100}, 1},
        {"slide off before lifting", {100, 100}, {300, 200}, 0},
        {"slide on from outside", {300, 200}, {100, 100}, 0},
        {"tap elsewhere", {300, 200}, {300, 200}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        touches->Down(0, c.down);
        world->Tick(kUiDt);
        EXPECT_EQ(clicks, 0) << "a click waits for the release";
        if (c.up.x != c.down.x || c.up.y != c.down.y) {
            touches->Move(0, c.up);
            world->Tick(kUiDt);
        }
        touches->Up(0, c.up);
        world->Tick(kUiDt);
        // The count is exact, so a second tick also shows a click that comes late or twice.
        world->Tick(kUiDt);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Each obstacle is removed before the next is tried, and clicks is never reset. The single click
// at the end shows that the button still worked and that the obstacles held back the earlier taps.
TEST_F(ButtonTest, NoClickWhenNotInteractableCoveredOrCancelled) {
    button->interactable = false;
    Tap(0, {100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;

    auto* group = canvas->sceneObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(0, {100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;

    touches->Down(1, {100, 100});
    world->Tick(kUiDt);
    EXPECT_TRUE(button->isPressed());
    touches->Cancel(1);
    world->Tick(kUiDt);
    world->Tick(kUiDt);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());

    Canvas* cover = MakeCanvas("Cover", 5);
    MakeImage("Sheet", cover->sceneObject(), {200, 150}, {400, 300});
    Tap(0, {100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    cover->sceneObject()->SetActive(false);
    Tap(0, {100, 100}, {100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TwoFingersClickIndependently) {
    touches->Down(0, {100, 100});
    touches->Down(1, {300, 200});
    world->Tick(kUiDt);
    // Finger 1 lifts over nothing while finger 0 still holds the button; its release must not end
    // or use up the other's press.
    touches->Up(1, {300, 200});
    world->Tick(kUiDt);
    touches->Up(0, {105, 100});
    world->Tick(kUiDt);
    world->Tick(kUiDt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedTintAndDisabledTint) {
    touches->Down(0, {100, 100});
    world->Tick(kUiDt);
    // The fixture never sets targetGraphic, so the button has to have found one itself.
    Graphic* target = button->targetGraphic.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->tint(), button->colors.pressedColor);
    touches->Up(0, {100, 100});
    world->Tick(kUiDt);
    EXPECT_EQ(target->tint(), button->colors.normalColor);
    button->interactable = false;
    world->Tick(kUiDt);
    EXPECT_EQ(target->tint(), button->colors.disabledColor);
}

TEST_F(ButtonTest, AnswersWhetherAFingerIsOverUi) {
    touches->Down(0, {100, 100});
    touches->Down(1, {300, 200});
    world->Tick(kUiDt);
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    EXPECT_FALSE(Input::IsPointerOverUi(1));
    EXPECT_TRUE(Input::IsPointerOverUi(Input::kMousePointerId));  // the primary pointer
    EXPECT_FALSE(Input::IsPointerOverUi(7));                      // no such finger
    // No tick follows: the answer comes from the UI as it is now, even for a finger already down.
    // The captured flag in the next test behaves the other way.
    canvas->sceneObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(Input::IsPointerOverUi(0));
}

// Ownership is settled when a finger goes down and lasts until it lifts, whatever moves on the
// screen afterwards: game input reads the flag instead of asking the UI again.
TEST_F(ButtonTest, AFingerThatGoesDownOnTheUiStaysTheUisUntilItLifts) {
    // False also when there is no such touch, so only a true result proves that the finger is
    // still known.
    auto captured = [](int id) {
        const Touch* t = Input::FindTouch(id);
        return t && t->capturedByUi;
    };
    touches->Down(0, {100, 100});  // on the button
    touches->Down(1, {300, 200});  // on nothing
    world->Tick(kUiDt);
    EXPECT_TRUE(captured(0));
    EXPECT_FALSE(captured(1));

    touches->Move(0, {300, 250});  // slides off onto the game
    touches->Move(1, {100, 100});  // slides onto the button
    world->Tick(kUiDt);
    EXPECT_TRUE(captured(0));
    EXPECT_FALSE(captured(1));
    canvas->sceneObject()->SetActive(false);  // the UI goes away under the finger
    world->Tick(kUiDt);
    EXPECT_TRUE(captured(0));

    touches->Up(0, {300, 250});
    touches->Up(1, {100, 100});
    world->Tick(kUiDt);
    world->Tick(kUiDt);
    touches->Down(0, {100, 100});  // the same place, with the button gone
    world->Tick(kUiDt);
    EXPECT_FALSE(captured(0));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine::test
