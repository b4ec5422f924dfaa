/*
 * Checks the geometry that the UI hands to the renderer, by building the overlay's sprite list and
 * reading its vertices and batches. Each shape or glyph is a quad of four vertices, so vertex
 * counts tell how many were drawn and the Bounds helper turns a range of quads into a rectangle.
 * Most tests call BuildOverlay directly after setting up a canvas; two run a whole frame instead
 * and read the list kept by the RenderSystem, with and without a renderer. The text tests also
 * query line breaking and font fitting without drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class OverlayTest : public UiTest {
protected:
    template <class G>
    G* Make(const std::string& name, SceneObject* parent, Vector2 center, Vector2 size) {
        return MakeBox(name, parent, center, size)->sceneObject()->AddComponent<G>();
    }
    // Bounds of the quads [first, first + count) of the overlay.
    static Rect Bounds(const SpriteList& list, size_t firstQuad, size_t quadCount) {
        // The limits start inside out so that the first vertex replaces all four. With a quadCount
        // of 0 they stay that way and the result is meaningless, and the range must lie within the
        // list.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t v = firstQuad * 4; v < (firstQuad + quadCount) * 4; ++v) {
            x0 = std::min(x0, list.vertices[v].position.x);
            y0 = std::min(y0, list.vertices[v].position.y);
            x1 = std::max(x1, list.vertices[v].position.x);
            y1 = std::max(y1, list.vertices[v].position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

// Follows one ring from its Image fields to the vertex data, with a fading group on the canvas and
// another on the panel.
TEST_F(OverlayTest, ShapesCarryTheirParametersAndNestedGroupsMultiplyAlpha) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* panel = MakeBox("Panel", canvas->sceneObject(), {200, 150}, {200, 200});
    panel->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* ring = panel->sceneObject()->AddComponent<Image>();
    ring->shape = Image::Shape::Ring;
    ring->ringThickness = 6;
    ring->color = Color(1, 0, 0, 0.8f);

    const SpriteList& list = ui().BuildOverlay();
    ASSERT_EQ(list.vertices.size(), 4u);
    const SpriteVertex& v = list.vertices[0];
    EXPECT_EQ(v.extra[0], float(ShapeKind::Ring));
    // The first two parameters are half the width and half the height, 200 / 2 = 100, and the
    // fourth is the ring's thickness.
    EXPECT_EQ(v.params[0], 100.0f);
    EXPECT_EQ(v.params[1], 100.0f);
    EXPECT_EQ(v.params[3], 6.0f);
    // Both groups apply: 0.5 * 0.5 = 0.25, and with the image's own alpha 0.8 the vertex gets 0.2.
    EXPECT_EQ(v.color, Color(1, 0, 0, 0.8f * 0.25f).ToRGBA8());
    ExpectRectNear(Bounds(list, 0, 1), {100, 50, 200, 200});
    // Corner positions relative to the centre let the shader draw the edge at any size.
    EXPECT_EQ(v.local.x, -100.0f);
    // Both coordinates are negative, so the first vertex of a quad is its lower-left corner.
    EXPECT_EQ(v.local.y, -100.0f);

    // Fully faded groups draw nothing but still take touches.
    panel->sceneObject()->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(ui().BuildOverlay().empty());
    EXPECT_EQ(ui().Raycast({200, 150}), ring);
}

TEST_F(OverlayTest, RadialFillIsPassedToTheShaderAndAnEmptyFillDrawsNothing) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* timer = Make<Image>("Timer", canvas->sceneObject(), {50, 50}, {40, 40});
    timer->type = Image::Type::Filled;
    timer->fillMethod = Image::FillMethod::Radial360;
    timer->fillOrigin = 2;
    timer->fillClockwise = false;
    timer->fillAmount = 0.25f;
    const SpriteList& list = ui().BuildOverlay();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].extra[1], 0.25f);
    // The shader gets method and origin packed into one number, the method plus four times the
    // origin, here Radial360 + 8. A counter-clockwise fill adds nothing to it.
    EXPECT_EQ(list.vertices[0].extra[2], float(int(FillMethod::Radial360) + 4 * 2));
    timer->fillAmount = 0;
    EXPECT_TRUE(ui().BuildOverlay().empty());
}

TEST_F(OverlayTest, CanvasesDrawInSortingOrderAndTheFrameCarriesTheOverlay) {
    // Created before the lower canvas on purpose: drawing in order of creation would put its quad
    // first and fail the test.
    Canvas* high = MakeCanvas("High", 3);
    Canvas* low = MakeCanvas("Low", 1);
    Make<Image>("A", high->sceneObject(), {300, 100}, {10, 10});
    Make<Image>("B", low->sceneObject(), {100, 100}, {10, 10});
    {
        NullRenderer renderer;
        // Geometry is built during a frame only while a renderer is set. The renderer is declared
        // before the scope and so outlives it, and the overlay can still be read after both are
        // gone.
        const RenderSystem::RendererScope drawing(&renderer);
        world->Tick(kUiDt);
    }
    const SpriteList* overlay = RenderSystem::Of(*world).overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->vertices.size(), 8u);
    EXPECT_NEAR(Bounds(*overlay, 0, 1).center().x, 100, 1e-3f);  // Low first, so High covers it
    EXPECT_NEAR(Bounds(*overlay, 1, 1).center().x, 300, 1e-3f);
}

TEST_F(OverlayTest, WithoutARendererAFrameLaysOutAndHitTestsButBuildsNoGeometry) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = Make<Image>("A", canvas->sceneObject(), {300, 100}, {10, 10});
    // The test depends on no renderer being left set by another test.
    ASSERT_EQ(RenderSystem::renderer(), nullptr);
    world->Tick(kUiDt);
    const SpriteList* overlay = RenderSystem::Of(*world).overlay();
    // The list exists even when nothing was built, so callers find an empty overlay and not a null
    // one.
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->empty());
    image->rectTransform()->SetAnchoredPosition({120, 80});
    world->Tick(kUiDt);
    // The move takes effect although nothing is drawn: a 10 x 10 box centred on (120, 80) starts
    // at (115, 75).
    ExpectRectNear(image->rectTransform()->WorldRect(), Rect(115, 75, 10, 10));
    EXPECT_EQ(ui().Raycast({120, 80}), image);
    EXPECT_EQ(ui().BuildOverlay().vertices.size(), 4u);  // still there when asked for
}

TEST_F(OverlayTest, TextIsLaidOutInsideItsRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = Make<Text>("Label", canvas->sceneObject(), {200, 150}, {300, 100});
    ASSERT_NE(text->font(), nullptr) << "the bundled font is missing";
    text->text = "Hi";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    const SpriteList& list = ui().BuildOverlay();
    ASSERT_EQ(list.vertices.size(), 8u);  // two glyphs
    const Rect glyphs = Bounds(list, 0, 2);
    // The tolerance of 4 leaves room for glyph quads that do not sit exactly symmetrically around
    // the centre of the line.
    EXPECT_NEAR(glyphs.center().x, 200, 4);
    EXPECT_GT(glyphs.height, 20);
    EXPECT_LT(glyphs.height, 45);
    // Both glyphs come from the font's atlas, so they share a texture and fit into one batch.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, text->font()->atlas());

    text->alignment = TextAnchor::UpperLeft;
    const Rect left = Bounds(ui().BuildOverlay(), 0, 2);
    // The rectangle spans x 50..350 and y 100..200, so upper-left text starts near x 50 and its
    // top lies just under 200.
    EXPECT_NEAR(left.xMin(), 50, 4);
    EXPECT_LE(left.yMax(), 200);
    EXPECT_GT(left.yMax(), 180);
}

TEST_F(OverlayTest, TextWrapsBetweenWordsAndKeepsLongWordsWhole) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = Make<Text>("Label", canvas->sceneObject(), {200, 150}, {300, 100});
    text->fontSize = 20;
    // Despite its name this is the width of two words, the widest line the first wrapping check
    // allows.
    const float oneWord = text->font()->MeasureLine("alpha beta", 20);
    text->text = "alpha beta gamma\ndelta";
    // One extra unit keeps rounding from deciding whether the line fits. The third word no longer
    // fits and wraps, and the newline breaks the text in any case.
    EXPECT_EQ(text->Lines(oneWord + 1), (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
    // No word fits into a width of 1, so each gets a line of its own and none is split.
    EXPECT_EQ(text->Lines(1), (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
    text->wrap = false;
    EXPECT_EQ(text->Lines(1), (std::vector<std::string>{"alpha beta gamma", "delta"}));
    const Vector2 preferred = text->PreferredSize();
    // The preferred width is that of the longest line, and the height has to cover both lines.
    EXPECT_NEAR(preferred.x, text->font()->MeasureLine("alpha beta gamma", 20), 1e-3f);
    EXPECT_GT(preferred.y, text->font()->LineHeight(20));
}

// A long number on a fixed plate: with shrinkToFit the text is drawn smaller until it fits the
// rectangle, never below minFontSize; a text that fits, or one without it, keeps its size.
TEST_F(OverlayTest, ShrinkToFitDrawsALongLineSmallerInsideItsRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = Make<Text>("Price", canvas->sceneObject(), {200, 150}, {120, 60});
    text->fontSize = 32;
    text->wrap = false;
    text->alignment = TextAnchor::MiddleCenter;
    struct Case {
        const char* text;
        bool shrink;
        float minFontSize;
        bool fitsWidth;  // the drawn glyphs stay inside the 120 units
        bool smaller;    // drawn below fontSize
    };
    // The cases are a short text that fits, a long one left to overflow, the same one shrunk until
    // it fits, and a longer one that reaches its minimum of 24 and still sticks out.
    const Case cases[] = {
        {"110", true, 10, true, false},       {"2147483647", false, 10, false, false},
        {"2147483647", true, 10, true, true}, {"9876543210123", true, 24, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.shrink ? " shrink" : ""));
        text->text = c.text;
        text->shrinkToFit = c.shrink;
        text->minFontSize = c.minFontSize;
        // The size passed here must match the box created above, because the glyphs measured below
        // are fitted to that box.
        const float drawn = text->FittedFontSize({120, 60});
        EXPECT_EQ(drawn < 32.0f, c.smaller) << drawn;
        // Taking the smaller of the two covers a minimum set above the font size, which must not
        // enlarge the text.
        EXPECT_GE(drawn, std::min(c.minFontSize, 32.0f));
        if (c.smaller && !c.fitsWidth) {
            EXPECT_EQ(drawn, c.minFontSize) << "stops at the least size";
        }
        const SpriteList& list = ui().BuildOverlay();
        // The number of glyphs differs between the cases, so the quad count comes from the list.
        const Rect glyphs = Bounds(list, 0, list.vertices.size() / 4);
        EXPECT_EQ(glyphs.width <= 120.0f, c.fitsWidth) << glyphs.width;
        EXPECT_NEAR(glyphs.center().x, 200, 2) << "still centred";
        EXPECT_EQ(text->fontSize, 32.0f) << "the authored size stays";
    }
    // Too low a rectangle shrinks it too.
    text->text = "12";
    text->shrinkToFit = true;
    text->minFontSize = 4;
    text->fontSize = 32;
    // Two digits fit the width easily, so the height of 16 is what limits the size.
    const float low = text->FittedFontSize({120, 16});
    EXPECT_LE(text->font()->Ascent(low) - text->font()->Descent(low), 16.0f);
    // The lower bound shows that the size stops near the largest fit and does not drop to the
    // minimum of 4.
    EXPECT_GT(low, 12.0f);
}

}  // namespace
}  // namespace engine::test
