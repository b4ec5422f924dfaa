/*
 * Checks that UI layout is redone when something it depends on changes and stays idle otherwise,
 * and that pointer tests and size queries reflect a change before another frame runs. The fixture
 * builds two settled canvases; the tests then alter a field, a transform or the hierarchy and read
 * back world rectangles, hit results or a counter of arrange calls. Counting tests tick the world
 * and compare the counter across frames, while the tests of immediacy query straight after the
 * change. The fixture's pointers refer to the world of the last Build, so after NewWorld they are
 * stale until Build runs again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// A column that counts how often it is arranged.
class CountingColumn final : public HorizontalOrVerticalLayoutGroup {
public:
    // True selects the vertical direction, in which the rows stack downward from the panel's top
    // edge.
    CountingColumn() : HorizontalOrVerticalLayoutGroup(true) {}
    // Counts, then delegates, so the rows are still placed by the real layout code. Tests compare
    // differences of the counter, since its total depends on how many passes the build took.
    void Arrange(RectTransform& self) override {
        ++arranged;
        HorizontalOrVerticalLayoutGroup::Arrange(self);
    }
    int arranged = 0;
};

// A canvas with a 200 x 200 panel whose top-left corner is at (100, 250), holding a column of
// three 40-high rows (each with an image, so pointer tests can find them), and a second canvas
// with a loose button.
class IncrementalLayoutTest : public UiTest {
protected:
    IncrementalLayoutTest() { Build(); }

    // Runs from the constructor and again after a NewWorld, and reassigns every pointer of the
    // fixture. Tests start with the rows at y 210..250, 170..210 and 130..170.
    void Build() {
        canvas = MakeCanvas("Canvas");
        // The anchors sit at the canvas's lower-left corner and the pivot at the panel's
        // upper-left one, so the anchored position is that corner in pixels. The panel spans x
        // 100..300 and y 50..250.
        panel = MakeRect("Panel", canvas->sceneObject(), {0, 0}, {0, 0}, {0, 1}, {100, 250}, {200, 200});
        column = panel->sceneObject()->AddComponent<CountingColumn>();
        // Makes the column take row heights from LayoutElement::preferredHeight, so a write to
        // that plain field has to reach the layout.
        column->childControlHeight = true;
        // Build can run several times in one test. Without this, rows[0] would still point at a
        // row of the previous world.
        rows.clear();
        for (int i = 0; i < 3; ++i)
            rows.push_back(Row("Row" + std::to_string(i), 40));
        // Order 5 draws this canvas above the first one until a test raises the first to 10.
        other = MakeCanvas("Other", 5);
        // Covers 30..70 on both axes, clear of the panel, so a hit there can come only from the
        // button.
        button = MakeBox("Button", other->sceneObject(), {50, 50}, {40, 40});
        button->sceneObject()->AddComponent<Image>();
        // Frames run here so that the arrange counter is steady before a test reads it.
        world->Tick(kUiDt);
        world->Tick(kUiDt);
    }
    // The position and the width of 10 are only starting values, because the column places and
    // widens its rows. The height is given twice, as the size and as the preferred height the
    // column reads.
    RectTransform* Row(const std::string& name, float height) {
        RectTransform* row = MakeRect(name, panel->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0, 0}, {10, height});
        row->sceneObject()->AddComponent<LayoutElement>()->preferredHeight = height;
        row->sceneObject()->AddComponent<Image>();
        return row;
    }
    // The world-space top edge of a row.
    static float Top(const RectTransform* rt) { return rt->WorldRect().yMax(); }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    CountingColumn* column = nullptr;
    std::vector<RectTransform*> rows;
    Canvas* other = nullptr;
    RectTransform* button = nullptr;
};

TEST_F(IncrementalLayoutTest, ASettledUiIsArrangedAgainOnlyWhenSomethingItPlacesChanges) {
    ASSERT_NEAR(Top(rows[1]), 210, 1e-3f);
    const int settled = column->arranged;
    for (int i = 0; i < 5; ++i)
        world->Tick(kUiDt);
    // The point lies in the last row, so the pointer test has something to find, and finding it
    // must not cause an arrangement either.
    ui().Raycast({150, 150});
    EXPECT_EQ(column->arranged, settled) << "nothing changed, yet the column was arranged again";

    // Changes elsewhere leave the column alone.
    button->SetAnchoredPosition({60, 60});
    button->SetSizeDelta({30, 30});
    world->Tick(kUiDt);
    EXPECT_EQ(column->arranged, settled);

    struct Change {
        const char* what;
        std::function<void()> make;
        float row2Top;  // where the last row's top edge ends up
    };
    // The cases run in order on one world and add up. The first row grows to 60, so the last
    // starts at 250 - 60 - 40 = 150; a spacing of 5 on two gaps gives 140; without the middle row
    // it is 250 - 60 - 5 = 185. Once first it starts at 250, and an extra 20-high row above it
    // gives 250 - 20 - 5 = 225 until that row is destroyed.
    const Change changes[] = {
        {"a row's preferred height (a plain field)",
         [&] { rows[0]->sceneObject()->GetComponent<LayoutElement>()->preferredHeight = 60; }, 150},
        {"the column's spacing (a plain field)", [&] { column->spacing = 5; }, 140},
        {"a row deactivated", [&] { rows[1]->sceneObject()->SetActive(false); }, 185},
        {"a row moved first", [&] { rows[2]->transform()->SetAsFirstSibling(); }, 250},
        {"a row added", [&] { Row("Extra", 20)->transform()->SetAsFirstSibling(); }, 225},
        {"a row destroyed", [&] { world->Destroy(panel->transform()->Find("Extra")->sceneObject()); }, 250},
        {"a row moved by hand goes back",
         [&] {
             // The column owns the row's place, so a position set by hand must count as a change
             // and be overwritten.
             rows[2]->transform()->SetPosition({0, 0, 0});
         },
         250},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int before = column->arranged;
        c.make();
        world->Tick(kUiDt);
        world->Tick(kUiDt);  // destruction happens at the end of a frame
        // A higher count shows that the column noticed the change, and the position below shows
        // that it used the new values.
        EXPECT_GT(column->arranged, before);
        EXPECT_NEAR(Top(rows[2]), c.row2Top, 1e-3f);
        // Settles again.
        world->Tick(kUiDt);
        // Guards against a change that leaves the column marked for layout, which would arrange it
        // on every later frame.
        const int after = column->arranged;
        world->Tick(kUiDt);
        EXPECT_EQ(column->arranged, after);
    }
}

// Each case starts from a fresh build and queries without a tick, so the pointer test itself has
// to bring stale rectangles up to date.
TEST_F(IncrementalLayoutTest, PointerTestsSeeChangesMadeEarlierInTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void()> make;
        Vector2 nowHit;                    // missed before the change
        std::optional<Vector2> nowMissed;  // hit before the change
    };
    const Case cases[] = {
        {"a button moved",
         [this] {
             button->SetAnchoredPosition({300, 30});
         },
         {300, 30},
         Vector2{50, 50}},
        {"a button reshaped",
         [this] {
             // The button becomes 0..100 wide and 45..55 high around the same centre, so (95, 50)
             // is gained and (50, 65) is lost.
             button->SetSizeDelta({100, 10});
         },
         {95, 50},
         Vector2{50, 65}},
        {"a button moved through its transform",
         [this] {
             button->transform()->SetPosition({350, 200, 0});
         },
         {350, 200},
         Vector2{50, 50}},
        {"a button deactivated, another activated",
         [this] {
             button->sceneObject()->SetActive(false);
             RectTransform* b = MakeBox("Late", other->sceneObject(), {350, 30}, {20, 20});
             // Adding the image while the object is inactive makes activation the event that must
             // register it; the next case covers an image added to an active object.
             b->sceneObject()->SetActive(false);
             b->sceneObject()->AddComponent<Image>();
             b->sceneObject()->SetActive(true);
         },
         {350, 30},
         Vector2{50, 50}},
        {"an image added to an active object",
         [this] {
             MakeBox("Bare", other->sceneObject(), {350, 250}, {20, 20})
                 ->sceneObject()
                 ->AddComponent<Image>();
         },
         {350, 250},
         std::nullopt},
        {"a row pushed down by a new first row",
         [this] { Row("New", 40)->transform()->SetAsFirstSibling(); },
         // The last row now spans 90..130 instead of 130..170.
         {150, 100},
         std::nullopt},
        {"the panel moved with its rows",
         [this] {
             // The panel now spans x 180..380, so its rows reach (350, 230) and no longer cover
             // (110, 230).
             panel->SetAnchoredPosition({180, 250});
         },
         {350, 230},
         Vector2{110, 230}},
        {"the panel widened",
         [this] {
             panel->SetSizeDelta({250, 200});
         },
         {340, 230},
         std::nullopt},
        {"the screen made taller",
         [this] {
             MakeRect("TopBar", other->sceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 20})
                 ->sceneObject()
                 ->AddComponent<Image>();
             // Lays the bar out at height 300 first, so that the resize has to move an already
             // placed rectangle to 480..500.
             world->Tick(kUiDt);
             Screen::SetSize(400, 500);
         },
         {150, 490},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen size is not part of the world, so a new world would not undo a size set by a
        // case.
        Screen::SetSize(400, 300);
        NewWorld();
        Build();
        // Checking both points beforehand proves that the change, and not the starting layout,
        // decides the results below.
        EXPECT_FALSE(EventSystem::CapturesTouchAt(c.nowHit));
        if (c.nowMissed) {
            EXPECT_TRUE(EventSystem::CapturesTouchAt(*c.nowMissed));
        }
        c.make();
        // No frame has run since the change.
        EXPECT_TRUE(EventSystem::CapturesTouchAt(c.nowHit));
        if (c.nowMissed) {
            EXPECT_FALSE(EventSystem::CapturesTouchAt(*c.nowMissed));
        }
    }
}

TEST_F(IncrementalLayoutTest, GroupsSortingAndMasksAreReadOnEveryPointerTest) {
    CanvasGroup* group = button->sceneObject()->AddComponent<CanvasGroup>();
    EXPECT_TRUE(EventSystem::CapturesTouchAt({50, 50}));
    group->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::CapturesTouchAt({50, 50}));
    group->blocksRaycasts = true;
    button->sceneObject()->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(EventSystem::CapturesTouchAt({50, 50}));
    button->sceneObject()->GetComponent<Image>()->raycastTarget = true;

    // A box on the first canvas under the button: which canvas is on top follows sortingOrder.
    Image* under =
        MakeBox("Under", canvas->sceneObject(), {50, 50}, {60, 60})->sceneObject()->AddComponent<Image>();
    EXPECT_EQ(ui().Raycast({50, 50}), button->sceneObject()->GetComponent<Image>());
    // 10 beats the other canvas's 5, so the box under the button becomes the topmost hit without a
    // layout pass.
    canvas->sortingOrder = 10;
    EXPECT_EQ(ui().Raycast({50, 50}), under);

    // Half of this one lies outside the panel, which masks it.
    RectTransform* outside =
        MakeRect("Outside", rows[0]->sceneObject(), {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {50, 20});
    Image* sticking = outside->sceneObject()->AddComponent<Image>();
    RectMask2D* mask = panel->sceneObject()->AddComponent<RectMask2D>();
    EXPECT_EQ(ui().Raycast({290, 230}), rows[0]->sceneObject()->GetComponent<Image>());
    // The image does reach (320, 230), but the panel's mask ends at x 300 and hides that point
    // from the pointer.
    EXPECT_EQ(ui().Raycast({320, 230}), nullptr);
    mask->SetEnabled(false);
    EXPECT_EQ(ui().Raycast({320, 230}), sticking);
    mask->SetEnabled(true);
    EXPECT_EQ(ui().Raycast({320, 230}), nullptr);
    // The mask grows; the rows keep their width.
    column->childControlWidth = false;
    panel->SetSizeDelta({260, 200});
    EXPECT_EQ(ui().Raycast({320, 230}), sticking);
    // The mask moves with the panel's transform, without any layout: the image is now at 0..50,
    // outside where the mask was.
    panel->transform()->SetPosition({-200, 250, 0});
    EXPECT_EQ(ui().Raycast({25, 230}), sticking);
    EXPECT_EQ(ui().Raycast({320, 230}), nullptr);
}

TEST_F(IncrementalLayoutTest, TextsInFittedRectanglesAreMeasuredAgainWhenTheyChange) {
    Text* label = rows[0]->sceneObject()->AddComponent<Text>();
    label->fontSize = 20;
    label->text = "a";
    // Without wrapping, the preferred width is that of the whole line and does not depend on the
    // current rectangle.
    label->wrap = false;
    auto* fitter = rows[0]->sceneObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Leaves the row's width to the fitter; otherwise the column would set it as well.
    column->childControlWidth = false;
    Canvas::ForceUpdateCanvases();
    const float one = rows[0]->size().x;
    label->text = "aaaa";
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rows[0]->size().x, label->PreferredSize().x, 1e-3f);
    // Four equal letters should be about four times as wide as one. The loose factor of 3 still
    // catches a width left over from the single letter.
    EXPECT_GT(rows[0]->size().x, 3 * one);
    label->fontSize = 40;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rows[0]->size().x, label->PreferredSize().x, 1e-3f);
}

TEST_F(IncrementalLayoutTest, DeepRectanglesFollowAnAncestorsSizeAndANewParentAtOnce) {
    // Four levels stretched inside a free rectangle, each 10 smaller on every side.
    RectTransform* top = MakeRect("Free", canvas->sceneObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    std::vector<RectTransform*> chain;
    for (RectTransform* above = top; chain.size() < 4;) {
        above = MakeRect("Level" + std::to_string(chain.size()), above->sceneObject(), {0, 0}, {1, 1},
                         {0.5f, 0.5f}, {0, 0}, {-20, -20});
        chain.push_back(above);
    }
    EXPECT_NEAR(chain.back()->size().x, 100 - 80, 1e-3f);
    top->SetSizeDelta({300, 200});
    // No layout pass in between.
    EXPECT_NEAR(chain.back()->size().x, 300 - 80, 1e-3f);
    EXPECT_NEAR(chain.back()->size().y, 200 - 80, 1e-3f);
    // False keeps the local layout values, so the sizes are worked out afresh from the 40-wide
    // button: 20, 0 and then -20 for the last level. Sizes may go negative and are not clamped.
    chain[1]->transform()->SetParent(button->transform(), false);
    EXPECT_NEAR(chain.back()->size().x, 40 - 60, 1e-3f);

    // Without any canvas or UI in the world, too.
    NewWorld();
    SceneObject* a = world->CreateObject("A");
    auto* ra = a->AddComponent<RectTransform>();
    ra->SetSizeDelta({50, 50});
    SceneObject* b = world->CreateObject("B", a->transform());
    auto* rb = b->AddComponent<RectTransform>();
    rb->Stretch();
    EXPECT_NEAR(rb->size().x, 50, 1e-3f);
    ra->SetSizeDelta({70, 50});
    EXPECT_NEAR(rb->size().x, 70, 1e-3f);
    b->transform()->SetParent(nullptr);
    // With no parent rectangle a stretched one has nothing to span, so only its size delta of 0 is
    // left.
    EXPECT_NEAR(rb->size().x, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::test
