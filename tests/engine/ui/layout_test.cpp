/*
 * Checks how layout groups, the grid and the content size fitter place children inside a 200 x 200
 * panel on a 400 x 300 screen. The tests set the components' plain fields, run a layout pass and
 * compare the resulting world rectangles with sums done by hand. The pass comes from a world tick,
 * from ForceUpdateCanvases or from an immediate rebuild of the panel. Y grows upward, so stacking
 * from the top means subtracting from the panel's top edge at 250.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class LayoutTest : public UiTest {
protected:
    LayoutTest() {
        canvas = MakeCanvas("Canvas");
        // 200 x 200 with its top-left corner at (100, 250).
        panel = MakeRect("Panel", canvas->sceneObject(), {0, 0}, {0, 0}, {0, 1}, {100, 250}, {200, 200});
    }
    // Anchors at the panel's middle put the pivot at (200, 150) until a group moves the child, so
    // a result that differs from that place comes from the layout.
    RectTransform* Child(const std::string& name, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        return MakeRect(name, panel->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {0, 0}, size);
    }
    Canvas* canvas;
    RectTransform* panel;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    auto* group = panel->sceneObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 5, 0};
    group->spacing = 4;
    RectTransform* a = Child("A", {50, 30});
    RectTransform* b = Child("B", {80, 40}, {0, 0});  // a different pivot lands in the same place
    RectTransform* hidden = Child("Hidden", {10, 10});
    // An inactive child must take neither height nor spacing. If it did, C would sit lower than
    // expected.
    hidden->sceneObject()->SetActive(false);
    RectTransform* free = Child("Free", {10, 10});
    free->sceneObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* c = Child("C", {60, 10});
    // The preferred height of 25 has to win over the rectangle's own 10. A and B have no such
    // element and keep 30 and 40.
    c->sceneObject()->AddComponent<LayoutElement>()->preferredHeight = 25;
    group->childControlHeight = true;
    world->Tick(kUiDt);
    // Width: 200 - 10 - 20 = 170 from x 110.
    ExpectRectNear(a->WorldRect(), {110, 250 - 5 - 30, 170, 30});
    // B starts below the top padding, A and one gap: 5 + 30 + 4 = 39 under the top edge, which
    // gives y 171.
    ExpectRectNear(b->WorldRect(), {110, 250 - 39 - 40, 170, 40});
    ExpectRectNear(c->WorldRect(), {110, 250 - 83 - 25, 170, 25});
    ExpectRectNear(free->WorldRect(), {195, 145, 10, 10});  // left where it was
    EXPECT_NEAR(group->PreferredSize(*panel).y, 5 + 30 + 4 + 40 + 4 + 25, 1e-3f);
}

TEST_F(LayoutTest, AlignmentPlacesChildrenTheGroupDoesNotStretch) {
    // Here the widths stay 40 and 60. The spare width is 200 - 110 = 90, and half of it goes on
    // the left: 100 + 45 = 145.
    auto* group = panel->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlHeight = false;
    group->spacing = 10;
    RectTransform* a = Child("A", {40, 20});
    RectTransform* b = Child("B", {60, 40});
    Canvas::ForceUpdateCanvases();
    // The row is 110 wide, centred: from x 145; each child centred vertically at y 150.
    ExpectRectNear(a->WorldRect(), {145, 140, 40, 20});
    ExpectRectNear(b->WorldRect(), {195, 130, 60, 40});
}

TEST_F(LayoutTest, GridFillsRowsAndHonoursConstraints) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        int count;
        int columns, rows;
    };
    using C = GridLayoutGroup::Constraint;
    // Flexible fits three columns because three cells and two gaps take exactly 200. Seven cells
    // then need three rows. Two fixed rows give four columns, 270 wide, so the constraint wins
    // over the panel's width.
    const Case cases[] = {
        {"flexible: as many columns as fit", C::Flexible, 0, 3, 3},
        {"fixed columns", C::FixedColumnCount, 2, 2, 4},
        {"fixed rows", C::FixedRowCount, 2, 4, 2},
    };
    auto* grid = panel->sceneObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {60, 30};
    grid->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(Child("Cell" + std::to_string(i), {1, 1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        int columns = 0, rows = 0;
        grid->GridShape(*panel, 7, columns, rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        // The same grid and cells serve each case, so this pass must move cells that the previous
        // case already placed. With two columns the fifth cell is at column 0, row 2, so x 100 and
        // top 180.
        Canvas::ForceUpdateCanvases();
        // The fifth cell: column 4 % columns, row 4 / columns.
        const float x = 100 + float(4 % c.columns) * 70, top = 250 - float(4 / c.columns) * 35;
        ExpectRectNear(cells[4]->WorldRect(), {x, top - 30, 60, 30});
    }
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListWithItsTextEntries) {
    // With the pivot on the top edge, a change of height moves only the bottom edge.
    panel->SetPivot({0, 1});
    auto* group = panel->sceneObject()->AddComponent<VerticalLayoutGroup>();
    group->childControlHeight = true;
    panel->sceneObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Text*> lines;
    for (int i = 0; i < 3; ++i) {
        Text* t = Child("Line" + std::to_string(i), {10, 10})->sceneObject()->AddComponent<Text>();
        t->text = "line " + std::to_string(i);
        t->fontSize = 20;
        lines.push_back(t);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    // Measured at the panel's full width of 200, because the group has no padding here.
    const float one = lines[0]->PreferredSize(200).y;
    EXPECT_NEAR(one, 20.0f, 1.0f);  // the font is scaled by its full height
    EXPECT_NEAR(panel->size().y, 3 * one, 1e-3f);
    // The panel keeps its top edge and grows down.
    EXPECT_NEAR(panel->WorldRect().yMax(), 250, 1e-3f);
    lines[2]->text = "a much longer line that has to wrap onto more lines inside two hundred units";
    LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    // Two entries still take one line each, so passing four lines means the long entry alone takes
    // more than two.
    EXPECT_GT(panel->size().y, 4 * one);
}

}  // namespace
}  // namespace engine::test
