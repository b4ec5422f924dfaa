/*
 * Places children in equal cells, filling each row before the next. GridShape settles the columns
 * and rows, PreferredSize turns them into a block size with padding, and Arrange uses both to
 * align the block and place each child.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
SY_REGISTER_TYPE(GridLayoutGroup);

void GridLayoutGroup::GridShape(const RectTransform& self, int count, int& columns, int& rows) const {
    const int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = std::max(1, (count + fixed - 1) / fixed);
    } else {
        const float inner = self.size().x - padding.left - padding.right;
        const float step = cellSize.x + spacing.x;
        // The last column has no gap after it, so one spacing is added to the width: 320 inside
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding
        // from losing an exact fit.
        columns = step > 0.0f ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : 1;
        columns = std::max(1, columns);
    }
    // Unused columns are dropped, so alignment works on the cells really filled.
    if (count > 0) columns = std::min(columns, count);
    rows = count > 0 ? (count + columns - 1) / columns : 0;
    if (constraint == Constraint::FixedRowCount) rows = std::min(rows, fixed);
}

Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self) const {
    const int count = static_cast<int>(Children(self).size());
    int columns = 1, rows = 0;
    // Without children rows is 0 and the height is just the padding, but at least one column still
    // counts in the width.
    GridShape(self, count, columns, rows);
    const float w = float(columns) * cellSize.x + float(std::max(0, columns - 1)) * spacing.x;
    const float h = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const std::vector<RectTransform*> children = Children(self);
    int columns = 1, rows = 0;
    GridShape(self, static_cast<int>(children.size()), columns, rows);
    const Vector2 size = self.size();
    const Vector2 block = PreferredSize(self);
    const int a = static_cast<int>(childAlignment);
    // The alignment value is row * 3 + column: 5 gives column 2 and row 1, so factors 1.0 and 0.5.
    const float column = float(a % 3) * 0.5f, row = float(a / 3) * 0.5f;
    const float x0 = padding.left + (size.x - block.x) * column;
    const float y0 = padding.top + (size.y - block.y) * row;
    for (size_t i = 0; i < children.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        Place(*children[i], x0 + float(c) * (cellSize.x + spacing.x),
              y0 + float(r) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
