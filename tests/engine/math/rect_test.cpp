/*
 * Exercises Rect, stored as a minimum corner plus a size, for point tests, derived edges, overlap
 * and printing. Ranges are half open: the minimum edges belong to the rectangle and the maximum
 * edges do not, so rectangles that merely touch share no area.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

TEST(RectTest, ContainsIncludesTheMinEdgesAndExcludesTheMaxEdges) {
    // Width and height follow the corner, so this spans x from 1 to 4 and y from 2 to 6.
    const Rect r(1.0f, 2.0f, 3.0f, 4.0f);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1.0f, 2.0f}, true},    {{2.5f, 4.0f}, true},    {{3.999f, 5.999f}, true}, {{4.0f, 3.0f}, false},
        {{2.0f, 6.0f}, false},   {{4.0f, 6.0f}, false},   {{1.0f, 6.0f}, false},    {{4.0f, 2.0f}, false},
        {{0.999f, 3.0f}, false}, {{2.0f, 1.999f}, false}, {{1.0f, 5.999f}, true},   {{3.999f, 2.0f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    }
}

TEST(RectTest, EdgesAndDerivedPoints) {
    // Takes two corners instead of a size, so the width is 4 - (-2) = 6.
    const Rect r = Rect::MinMaxRect(-2.0f, 1.0f, 4.0f, 3.0f);
    EXPECT_EQ(r, Rect(-2.0f, 1.0f, 6.0f, 2.0f));
    EXPECT_EQ(r.xMin(), -2.0f);
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMin(), 1.0f);
    EXPECT_EQ(r.yMax(), 3.0f);
    EXPECT_EQ(r.center(), Vector2(1.0f, 2.0f));
    EXPECT_EQ(r.size(), Vector2(6.0f, 2.0f));
    EXPECT_EQ(r.position(), Vector2(-2.0f, 1.0f));
    EXPECT_EQ(r.min(), Vector2(-2.0f, 1.0f));
    EXPECT_EQ(r.max(), Vector2(4.0f, 3.0f));
    EXPECT_EQ(Rect(Vector2(-2.0f, 1.0f), Vector2(6.0f, 2.0f)), r);
    EXPECT_NE(r, Rect(-2.0f, 1.0f, 6.0f, 2.5f));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    const Rect r(0.0f, 0.0f, 2.0f, 2.0f);
    struct Case {
        Rect other;
        bool overlaps;
    };
    // The last case reaches only from y = -5 to 0.1 and starts at x = 1.9, leaving a sliver of 0.1
    // by 0.1 that still counts.
    const Case cases[] = {
        {{1.0f, 1.0f, 2.0f, 2.0f}, true},   {{0.5f, 0.5f, 1.0f, 1.0f}, true},
        {{-1.0f, -1.0f, 4.0f, 4.0f}, true}, {{2.0f, 0.0f, 1.0f, 2.0f}, false},
        {{0.0f, 2.0f, 2.0f, 1.0f}, false},  {{-1.0f, -1.0f, 1.0f, 1.0f}, false},
        {{3.0f, 3.0f, 1.0f, 1.0f}, false},  {{1.9f, -5.0f, 1.0f, 5.1f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
}

TEST(RectTest, Prints) {
    std::ostringstream out;
    out << Rect(1.0f, 2.0f, 3.5f, 4.0f);
    EXPECT_EQ(out.str(), "(x:1.00, y:2.00, width:3.50, height:4.00)");
}

}  // namespace
}  // namespace engine
