/*
 * Checks how the bounding box shared by physics and rendering grows from empty and when two boxes
 * count as intersecting.
 */
#include <gtest/gtest.h>

// Both users of the one box type meet in one translation unit.
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace {

using engine::Bounds;
using engine::Vector3;

// The first point sets both corners and the next widens each axis separately, so (1, 2, 3) and
// (-1, 0, 5) give min (-1, 0, 3).
TEST(Bounds, EmptyUntilAPointIsAddedAndAnEmptyBoxIntersectsNothing) {
    Bounds empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.size(), Vector3::zero);

    Bounds box;
    box.Encapsulate({1, 2, 3});
    EXPECT_FALSE(box.empty());
    box.Encapsulate({-1, 0, 5});
    EXPECT_EQ(box.min, Vector3(-1, 0, 3));
    EXPECT_EQ(box.max, Vector3(1, 2, 5));
    EXPECT_EQ(box.center(), Vector3(0, 1, 4));

    EXPECT_FALSE(empty.Intersects(box));
    EXPECT_FALSE(box.Intersects(empty));
    EXPECT_FALSE(empty.Intersects(empty));
}

// The comparison is inclusive: on x, 0..1 meets 1..2 but not 1.01..2. One separated axis is enough
// to rule out contact.
TEST(Bounds, BoxesThatTouchIntersectAndBoxesApartOnAnyAxisDoNot) {
    const Bounds a{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {{{1, 0, 0}, {2, 1, 1}}, true},  // shares a face
        {{{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}}, true},
        {{{1.01f, 0, 0}, {2, 1, 1}}, false},
        {{{0, 1.01f, 0}, {1, 2, 1}}, false},
        {{{0, 0, -2}, {1, 1, -0.01f}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.Intersects(c.other), c.intersects) << c.other.min.x << "," << c.other.min.y;
        // Asked the other way round too, since the answer must not depend on order.
        EXPECT_EQ(c.other.Intersects(a), c.intersects);
    }
}

}  // namespace
