/*
 * Checks how anchors, pivot, anchored position and size delta turn into rectangles, and how a
 * canvas's scale factor turns canvas units into screen pixels. Most tests place a rectangle on an
 * overlay canvas, change it through one of its setters or its transform, and compare the local and
 * world rectangles with values worked out by hand. Some force a layout pass first and others read
 * straight after the change, because both ways must give the same answer. The scale factor is
 * tested twice, as a plain calculation without a world and through canvases that have to cover the
 * screen whatever their parents do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/reflection_json.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class RectTransformTest : public UiTest {};

// One row of the placement table: the five inputs, then what each must lead to. The offsets are
// the distances of the lower-left and upper-right corners from the anchors at those corners.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect local;  // rect(), relative to the pivot
    Rect world;  // screen pixels on a 400 x 300 canvas at scale 1
    Vector2 offsetMin, offsetMax;
};

// The size is the anchor span times the parent's size plus sizeDelta. The pivot lands at the
// pivot's share of the anchor span plus anchoredPosition. For the stretched case with margins that
// is 400 - 20 = 380 by 300 - 40 = 260 around (200, 150), so the lower-left corner is at (10, 20).
// The offsets are anchoredPosition minus pivot * sizeDelta, and anchoredPosition plus (1 - pivot)
// * sizeDelta.
TEST_F(RectTransformTest, AnchorsPivotsAndSizesPlaceTheRectangle) {
    const RectCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {150, 125, 100, 50},
         {-50, -25},
         {50, 25}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -130, 380, 260},
         {10, 20, 380, 260},
         {10, 20},
         {-10, -20}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {50, 20},
         {0, -20, 50, 20},
         {10, 270, 50, 20},
         {10, -30},
         {60, -10}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {-5, 5},
         {30, 30},
         {-30, 0, 30, 30},
         {365, 5, 30, 30},
         {-35, 5},
         {-5, 35}},
        {"horizontal strip, pivot bottom-left",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0},
         {0, 0},
         {0, 40},
         {0, 0, 400, 40},
         {0, 150, 400, 40},
         {0, 0},
         {0, 40}},
        {"stretched, off-centre pivot, moved",
         {0, 0},
         {1, 1},
         {0.25f, 0.75f},
         {4, -6},
         {0, 0},
         {-100, -225, 400, 300},
         {4, -6, 400, 300},
         {4, -6},
         {4, -6}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, canvas->sceneObject(), c.anchorMin, c.anchorMax, c.pivot,
                                     c.anchoredPosition, c.sizeDelta);
        Canvas::ForceUpdateCanvases();
        ExpectRectNear(rt->rect(), c.local);
        ExpectRectNear(rt->WorldRect(), c.world);
        EXPECT_NEAR(rt->offsetMin().x, c.offsetMin.x, 1e-3f);
        EXPECT_NEAR(rt->offsetMin().y, c.offsetMin.y, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().x, c.offsetMax.x, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().y, c.offsetMax.y, 1e-3f);
        // The pivot's world position is the transform's position.
        const Vector3 p = rt->transform()->position();
        // In the top-left case the pivot (0, 1) is the upper-left corner, so the position is x 10
        // and y 270 + 20 = 290.
        EXPECT_NEAR(p.x, c.world.x + c.pivot.x * c.world.width, 1e-3f);
        EXPECT_NEAR(p.y, c.world.y + c.pivot.y * c.world.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, OffsetsRoundTripAndKeepTheOppositeCorner) {
    Canvas* canvas = MakeCanvas("Canvas");
    // The uneven pivot matters: setting an offset changes the size, and unless anchoredPosition is
    // corrected by the pivot's share, the opposite corner would move too.
    RectTransform* rt =
        MakeRect("Panel", canvas->sceneObject(), {0, 0}, {1, 1}, {0.3f, 0.6f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({12, 34});
    rt->SetOffsetMax({-56, -78});
    // Read without a layout pass. The corners are (12, 34) and (344, 222), which makes the size
    // delta -56 - 12 = -68 by -78 - 34 = -112.
    ExpectRectNear(rt->WorldRect(), Rect::MinMaxRect(12, 34, 400 - 56, 300 - 78));
    EXPECT_NEAR(rt->offsetMin().x, 12, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 34, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().x, -56, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -78, 1e-4f);
    // Moving the lower-left corner leaves the upper-right one where it was.
    rt->SetOffsetMin({0, 0});
    ExpectRectNear(rt->WorldRect(), Rect::MinMaxRect(0, 0, 344, 222));
}

// One child stretches with the panel and the other clings to its upper-right corner, so a resize
// and a move reach them in different ways.
TEST_F(RectTransformTest, ChildrenFollowAParentThatResizesOrMoves) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel =
        MakeRect("Panel", canvas->sceneObject(), {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
    RectTransform* fill =
        MakeRect("Fill", panel->sceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    RectTransform* corner =
        MakeRect("Corner", panel->sceneObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    Canvas::ForceUpdateCanvases();
    // The fill is 10 smaller than the 200 x 100 panel in each direction, which leaves a margin of
    // 5 on every side.
    ExpectRectNear(fill->WorldRect(), {105, 55, 190, 90});
    ExpectRectNear(corner->WorldRect(), {280, 130, 20, 20});

    panel->SetSizeDelta({300, 150});
    panel->SetAnchoredPosition({0, 0});
    Canvas::ForceUpdateCanvases();
    ExpectRectNear(fill->WorldRect(), {5, 5, 290, 140});
    // The corner box stays where it was because the panel's upper-right corner is (300, 150) both
    // before and after: 100 + 200 and 50 + 100 at first, then 0 + 300 and 0 + 150.
    ExpectRectNear(corner->WorldRect(), {280, 130, 20, 20});
}

// The transform and the anchored position describe the same place, so a write to the transform has
// to flow back into the layout values.
TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* knob = MakeBox("Knob", canvas->sceneObject(), {50, 50}, {20, 20});
    Canvas::ForceUpdateCanvases();
    knob->transform()->SetPosition({120, 80, 0});
    EXPECT_NEAR(knob->anchoredPosition().x, 120, 1e-4f);
    EXPECT_NEAR(knob->anchoredPosition().y, 80, 1e-4f);
    // The layout pass keeps the new place instead of snapping back.
    Canvas::ForceUpdateCanvases();
    // The pivot is in the middle of the 20 x 20 box, so its lower-left corner lies 10 below and
    // left of (120, 80).
    ExpectRectNear(knob->WorldRect(), {110, 70, 20, 20});
}

// Inside a construction scope there are two sources for a new rectangle's place. A position set
// through the transform must survive, but where the layout fields were filled in, those win over
// the transform.
TEST_F(RectTransformTest, ARectanglePlacedThroughItsTransformBeforeCreationKeepsThatPlace) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* placed = nullptr;
    RectTransform* authored = nullptr;
    {
        World::ConstructionScope scope(*world);
        SceneObject* a = world->CreateObject("Placed", canvas->transform());
        placed = a->AddComponent<RectTransform>();
        a->transform()->SetPosition({70, 90, 0});
        SceneObject* b = world->CreateObject("Authored", canvas->transform());
        authored = b->AddComponent<RectTransform>();
        // As a scene file sets it: the fields, and a Transform the rectangle overrides.
        ReadContext ctx("test");
        // Reads only the anchored position; the other fields keep their defaults, including the
        // centred anchors the expected position relies on.
        TypeOf<RectTransform>().ReadFields(Json{{"anchoredPosition", {{"x", 10}, {"y", 20}}}}, authored, ctx);
        ASSERT_TRUE(ctx.ok());
        b->transform()->SetLocalPosition({-5, -5, 0});
    }
    world->Tick(kUiDt);
    EXPECT_EQ(placed->transform()->position(), Vector3(70, 90, 0));
    // The canvas centre (200, 150) plus the anchored (10, 20) gives (210, 170). The local position
    // of -5 leaves no trace.
    EXPECT_EQ(authored->transform()->position(), Vector3(210, 170, 0));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdge) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* bar = MakeRect("Bar", canvas->sceneObject(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(bar->rect().width, 300, 1e-4f);
    EXPECT_NEAR(bar->sizeDelta().x, 100, 1e-4f);  // 300 minus the anchors' 200

    RectTransform* strip =
        MakeRect("Strip", canvas->sceneObject(), {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The strip starts anchored to the bottom edge, so this call also has to move its vertical
    // anchors to the top. The horizontal stretch stays, which keeps the width at 400.
    strip->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 25, 200);
    ExpectRectNear(strip->WorldRect(), {0, 300 - 25 - 200, 400, 200});
}

// WorldRect gives the upright bounds of the turned rectangle, while ContainsScreenPoint tests the
// rectangle itself.
TEST_F(RectTransformTest, RotatedAndScaledRectanglesReportTheirCornersAndHits) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* stick =
        MakeRect("Stick", canvas->sceneObject(), {0, 0}, {0, 0}, {0.5f, 0}, {200, 100}, {20, 50});
    stick->transform()->SetLocalScale({1, 2, 1});                        // 100 long
    stick->transform()->SetLocalRotation(Quaternion::Euler(0, 0, -90));  // pointing right
    // Turned about its pivot at (200, 100), the stick runs 100 to the right and reaches 10 above
    // and below.
    ExpectRectNear(stick->WorldRect(), {200, 90, 100, 20});
    EXPECT_TRUE(stick->ContainsScreenPoint({290, 100}));
    // This point would be inside if the rotation were ignored, as the upright stick covers x
    // 190..210 and y 100..200.
    EXPECT_FALSE(stick->ContainsScreenPoint({200, 140}));
    stick->transform()->SetLocalScale({0, 0, 1});
    // At scale zero the rectangle has no area, and its transform has no inverse to map a point
    // back with. Even the pivot itself is no hit.
    EXPECT_FALSE(stick->ContainsScreenPoint({200, 100}));
}

// One row of the scale factor table. A dpi of 0 means that the screen's density is unknown.
struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    Vector2 reference;
    Vector2 screen;
    float dpi;
    CanvasScaler::Unit unit;
    float expected;
};

TEST(CanvasScalerTest, ScaleFactorForEachMode) {
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    using U = CanvasScaler::Unit;
    // Matching blends the width and height ratios on a logarithmic scale: 1600 / 800 = 2 and 600 /
    // 600 = 1 give the square root of 2 halfway. In the first case the ratios are about 1.1416 and
    // 1.1426, and three quarters of the weight is on the height. Expand takes the smaller ratio
    // and shrink the larger. Physical sizes divide the dpi by units per inch: 144 / 72 = 2 for
    // points, 254 / 2.54 = 100 for centimetres, and a fallback of 96 dpi stands in for an unknown
    // one.
    const ScalerCase cases[] = {
        {"menu default on a tall phone",
         M::ScaleWithScreenSize,
         S::MatchWidthOrHeight,
         0.75f,
         {946, 2048},
         {1080, 2340},
         0,
         U::Points,
         1.1423458f},
        {"match width",
         M::ScaleWithScreenSize,
         S::MatchWidthOrHeight,
         0,
         {800, 600},
         {1600, 600},
         0,
         U::Points,
         2.0f},
        {"match height",
         M::ScaleWithScreenSize,
         S::MatchWidthOrHeight,
         1,
         {800, 600},
         {1600, 600},
         0,
         U::Points,
         1.0f},
        {"halfway is the geometric mean",
         M::ScaleWithScreenSize,
         S::MatchWidthOrHeight,
         0.5f,
         {800, 600},
         {1600, 600},
         0,
         U::Points,
         1.4142135f},
        {"expand", M::ScaleWithScreenSize, S::Expand, 0, {800, 600}, {1600, 600}, 0, U::Points, 1.0f},
        {"shrink", M::ScaleWithScreenSize, S::Shrink, 0, {800, 600}, {1600, 600}, 0, U::Points, 2.0f},
        {"zero reference falls back to 1",
         M::ScaleWithScreenSize,
         S::MatchWidthOrHeight,
         0,
         {0, 0},
         {1600, 600},
         0,
         U::Points,
         1.0f},
        {"points at 144 dpi",
         M::ConstantPhysicalSize,
         S::MatchWidthOrHeight,
         0,
         {},
         {1, 1},
         144,
         U::Points,
         2.0f},
        {"unknown dpi uses the fallback",
         M::ConstantPhysicalSize,
         S::MatchWidthOrHeight,
         0,
         {},
         {1, 1},
         0,
         U::Points,
         96.0f / 72.0f},
        {"centimetres",
         M::ConstantPhysicalSize,
         S::MatchWidthOrHeight,
         0,
         {},
         {1, 1},
         254,
         U::Centimeters,
         100.0f},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The calculation uses only the scaler's own fields and its arguments, so no world or
        // canvas is needed. A new scaler per case keeps settings from leaking into the next.
        CanvasScaler s;
        s.uiScaleMode = c.mode;
        s.screenMatchMode = c.match;
        s.matchWidthOrHeight = c.matchWidthOrHeight;
        s.referenceResolution = c.reference;
        s.physicalUnit = c.unit;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen, c.dpi), c.expected, 1e-5f);
    }
    CanvasScaler constant;
    constant.scaleFactor = 2.5f;
    // A scaler left in its default mode returns scaleFactor as it stands, whatever the screen size
    // and dpi.
    EXPECT_FLOAT_EQ(constant.ComputeScaleFactor({100, 100}, 0), 2.5f);
}

class ScaledCanvasTest : public UiTest {
protected:
    // Twice the 540 x 960 reference used by the tests below, so the expected scale factor is
    // exactly 2.
    ScaledCanvasTest() : UiTest(1080, 1920) {}
};

TEST_F(ScaledCanvasTest, CanvasUnitsBecomeScreenPixelsAtTheScaleFactor) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->sceneObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    // A parent that is moved and scaled must not move an overlay canvas off the screen.
    SceneObject* holder = world->CreateObject("Holder");
    holder->transform()->SetPosition({30, 40, 5});
    // Reparenting comes before the layout pass, so the pass has to cancel out the holder's
    // position.
    canvas->transform()->SetParent(holder->transform());
    RectTransform* box =
        MakeRect("Box", canvas->sceneObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // The canvas keeps its size in canvas units, 1080 / 2 by 1920 / 2; its transform carries the
    // factor 2.
    ExpectRectNear(canvas->rectTransform()->rect(), {0, 0, 540, 960});
    // Margins and size both double: the box is 200 x 100 pixels and ends 20 pixels short of the
    // screen's right and top edges.
    ExpectRectNear(box->WorldRect(), {1080 - 20 - 200, 1920 - 20 - 100, 200, 100});
    EXPECT_NEAR(box->transform()->lossyScale().x, 2.0f, 1e-5f);

    Screen::SetSize(540, 960);  // the window shrinks
    Canvas::ForceUpdateCanvases();
    // The screen now equals the reference, so the factor drops to 1 and the same layout values
    // give half the pixels.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRectNear(box->WorldRect(), {540 - 10 - 100, 960 - 10 - 50, 100, 50});
}

// However deep the chain above it and whichever link of it changes, a root canvas covers the screen
// again at the next layout.
TEST_F(ScaledCanvasTest, ARootCanvasFollowsAnyChangeAboveIt) {
    std::vector<SceneObject*> chain;
    // Each holder becomes the parent of the next, and the canvas hangs from the last of the six.
    for (int i = 0; i < 6; ++i)
        chain.push_back(world->CreateObject("Holder" + std::to_string(i), i ? chain.back()->transform() : nullptr));
    SceneObject* elsewhere = world->CreateObject("Elsewhere");
    // The scale of 3 makes the later change of parent visible: an uncorrected canvas would be
    // three times too large.
    elsewhere->transform()->SetLocalScale({3, 3, 3});
    Canvas* canvas = MakeCanvas("Canvas", 0, chain.back()->transform());
    auto* scaler = canvas->sceneObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    RectTransform* box = MakeRect("Box", canvas->sceneObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // The same rectangle is expected after each change, since neither the screen nor the box's own
    // layout values are touched.
    const Rect placed{1080 - 20 - 200, 1920 - 20 - 100, 200, 100};
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"the topmost holder moved", [&] { chain[0]->transform()->SetPosition({100, -50, 7}); }},
        {"the topmost holder turned", [&] { chain[0]->transform()->SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"the topmost holder scaled", [&] { chain[0]->transform()->SetLocalScale({2, 2, 2}); }},
        {"a middle holder scaled", [&] { chain[3]->transform()->SetLocalScale({4, 4, 4}); }},
        {"the canvas moved by hand", [&] { canvas->transform()->SetPosition({5, 5, 5}); }},
        {"the canvas under another parent", [&] { canvas->transform()->SetParent(elsewhere->transform()); }},
        {"the other parent moved", [&] { elsewhere->transform()->SetPosition({-30, 9, 0}); }},
    };
    // The changes add up. With the topmost holder scaled by 2 and a middle one by 4, the canvas
    // hangs below a total scale of 8 and needs a local scale of 0.25 to end at 2.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        Canvas::ForceUpdateCanvases();
        ExpectRectNear(box->WorldRect(), placed);
        // The box alone could look right by chance, so the canvas's own total scale is checked on
        // both axes.
        EXPECT_NEAR(canvas->transform()->lossyScale().x, 2.0f, 1e-4f);
        EXPECT_NEAR(canvas->transform()->lossyScale().y, 2.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace engine::test
