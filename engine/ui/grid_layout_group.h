#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Children in equal cells, row by row from the top-left. The number of columns fits the width
// unless a constraint fixes the columns or the rows.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for `childCount` children in a group of this size.
    void GridShape(const RectTransform& self, int childCount, int& columns, int& rows) const;

    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(const RectTransform& self) const override;

    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

    friend void ReflectEnum(EnumBuilder<Constraint>& e) {
        e.Value("Flexible", Constraint::Flexible)
            .Value("FixedColumnCount", Constraint::FixedColumnCount)
            .Value("FixedRowCount", Constraint::FixedRowCount);
    }
};

}  // namespace engine
