/*
 * Checks the tween shortcuts for UI components and materials. Each test builds its own World,
 * starts linear tweens of 1 s, looks at the values halfway and then moves on, either past the end
 * or to the death of the tweened object.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_ui.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Ticks in steps of 0.1 s, rounding the frame count to the nearest whole number.
void Advance(World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i)
        world.Tick(0.1f);
}

TEST(TweenUi, UiShortcutsReachTheirEnds) {
    World world;
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = world.CreateObject("panel", canvas->transform());
    auto* rect = panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    // Known start values: with alpha rising from 0 and the fill falling from 1, both read 0.5
    // halfway.
    group->alpha = 0.0f;
    image->fillAmount = 1.0f;
    DOAnchorPos(rect, {100, -50}, 1.0f).SetEase(Ease::Linear);
    DOFade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    DOFillAmount(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    // The cast selects the tween for graphics in general. Green falls to 0.5 on the way from the
    // image's initial colour to red.
    DOColor(static_cast<Graphic*>(image), Color::red, 1.0f).SetEase(Ease::Linear);
    Advance(world, 0.5f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(50, -25));
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-5f);
    EXPECT_NEAR(image->color.g, 0.5f, 1e-5f);
    Advance(world, 0.6f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(100, -50));
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(image->fillAmount, 0.0f);
    EXPECT_EQ(image->color, Color::red);
}

TEST(TweenUi, MaterialColours) {
    World world;
    auto material = std::make_unique<Material>("floor", Color::black);
    material->SetColor("_EdgeColor", Color::white);
    DOColor(material.get(), Color::white, 1.0f).SetEase(Ease::Linear);
    // White to blue lowers red and green but keeps blue at 1, which tells this property's tween
    // apart from the main colour's.
    Tween edge = DOColor(material.get(), Color::blue, "_EdgeColor", 1.0f).SetEase(Ease::Linear);
    Advance(world, 0.5f);
    EXPECT_NEAR(material->color().r, 0.5f, 1e-5f);
    EXPECT_NEAR(material->GetColor("_EdgeColor").r, 0.5f, 1e-5f);
    EXPECT_EQ(material->GetColor("_EdgeColor").b, 1.0f);
    // The tween dies with its material instead of writing into freed memory.
    material.reset();
    Advance(world, 0.2f);
    // Only 0.7 s of the 1.0 s have passed, so the tween cannot have ended by finishing.
    EXPECT_FALSE(edge.IsActive());
}

}  // namespace
}  // namespace engine
