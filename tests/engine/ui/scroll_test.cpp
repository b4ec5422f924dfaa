/*
 * Checks a masked, scrolling list of buttons: what is visible, what can be touched, and how a drag
 * moves the content. The fixture builds the view, the content and ten rows, and records the index
 * of each clicked row. Tests then play touches frame by frame and read the content's anchored
 * position, which is 0 at the top and grows as the list moves up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// A 200 x 100 viewport (x 100..300, y 100..200) over a list of ten 40-high rows.
class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        Canvas* canvas = MakeCanvas("Canvas");
        view = MakeRect("View", canvas->sceneObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        view->sceneObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
        view->sceneObject()->AddComponent<RectMask2D>();
        scroll = view->sceneObject()->AddComponent<ScrollRect>();
        // Hangs from the view's top edge and stretches over its width. Ten rows of 40 make 400, so
        // the content can travel 400 - 100 = 300.
        content = MakeRect("Content", view->sceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 400});
        content->sceneObject()->AddComponent<VerticalLayoutGroup>();
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            RectTransform* row = MakeRect("Row" + std::to_string(i), content->sceneObject(), {0, 0}, {0, 0},
                                          {0.5f, 0.5f}, {0, 0}, {10, 40});
            row->sceneObject()->AddComponent<Image>();
            auto* button = row->sceneObject()->AddComponent<Button>();
            // The index is captured by value, so each row reports its own number after the loop
            // has ended.
            button->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        // Lays out the rows before a test aims touches at them.
        world->Tick(kUiDt);
    }
    RectTransform* view;
    RectTransform* content;
    ScrollRect* scroll;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, RowsOutsideTheViewportAreClippedForDrawingAndTouches) {
    // Row 0 at y 160..200, row 2 at 80..120: half hidden below the viewport.
    EXPECT_EQ(ui().Raycast({200, 110})->GetName(), "Row2");
    EXPECT_EQ(ui().Raycast({200, 90}), nullptr) << "below the viewport the hidden row takes no touch";
    // Other graphics may be hit here, but none whose name begins with "Row".
    for (Graphic* g : ui().RaycastAll({200, 90}))
        EXPECT_NE(g->GetName().rfind("Row", 0), 0u) << g->GetName() << " is hidden by the mask";
    const SpriteList& list = ui().BuildOverlay();
    // The view's image and the rows differ in clipping, so they cannot share a batch. The image
    // comes first because it lies behind its children.
    ASSERT_GE(list.batches.size(), 2u);
    EXPECT_FALSE(list.batches.front().clipped) << "the viewport's own image is not clipped";
    EXPECT_TRUE(list.batches.back().clipped);
    EXPECT_EQ(list.batches.back().clip, Rect(100, 100, 200, 100));
}

TEST_F(ScrollTest, DraggingScrollsWithinTheContentAndDoesNotClick) {
    // Down, move and up each get a frame of their own, so the scroll sees a drag of 190 - 110 =
    // 80.
    touches->Down(0, {200, 110});
    world->Tick(kUiDt);
    touches->Move(0, {200, 190});
    world->Tick(kUiDt);
    touches->Up(0, {200, 190});
    world->Tick(kUiDt);
    EXPECT_TRUE(clicked.empty()) << "a drag is not a tap on the row it started on";
    EXPECT_NEAR(content->anchoredPosition().y, 80, 1e-3f);
    // With the content raised by 80, row 4 spans y 280 - 200 = 80 to 120, so its upper part shows
    // at 110.
    EXPECT_EQ(ui().Raycast({200, 110})->GetName(), "Row4");

    // Far past the end: the last row stops at the bottom of the viewport.
    touches->Down(0, {200, 110});
    world->Tick(kUiDt);
    touches->Move(0, {200, 1000});
    world->Tick(kUiDt);
    touches->Up(0, {200, 1000});
    world->Tick(kUiDt);
    // The finger travels 890 more, which would give 970, but the position stops at the 300 the
    // content can travel.
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    // The normalized position runs the other way: 1 is the top of the list and 0 the bottom.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

    Tap(0, {200, 180}, {203, 182});  // a small wobble is still a tap
    EXPECT_EQ(clicked, (std::vector<int>{0}));
}

TEST_F(ScrollTest, ContentShorterThanTheViewportStaysAtTheTop) {
    for (int i = 2; i < 10; ++i)
        world->FindObject("Row" + std::to_string(i))->SetActive(false);
    // Two rows of 40 remain, 20 less than the view is high. There is nothing to scroll, so the
    // offset of 50 must be taken back to 0 within one tick.
    content->SetSizeDelta({0, 80});
    content->SetAnchoredPosition({0, 50});
    world->Tick(kUiDt);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

}  // namespace
}  // namespace engine::test
