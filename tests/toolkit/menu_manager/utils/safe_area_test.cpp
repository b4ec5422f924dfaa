/*
 * Checks how a SafeArea panel fits itself into the part of its parent that the screen's safe area
 * and an ad banner leave free. Screen pixels are turned into parent units by the ratio of the two
 * sizes, here 2048 / 2340 for heights. A new banner height or parent size does not move the panel
 * at once: the layout follows in a frame, so the tests change something, call Frame() and then
 * compare the rectangle.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/menu_manager/utils/safe_area.h"

namespace DrovaneTools::Menus::Utils {
namespace {

using engine::RectTransform;
using engine::Vector2;

constexpr float kDt = 1.0f / 60;

// A phone with a notch and a rounded bottom: 1080 x 2340 with the safe area (0, 0, 1080, 2260), and
// a menu 946 x 2048 units (its canvas scaled to the reference resolution).
class SafeAreaTest : public ::testing::Test {
protected:
    // The screen is set up before the world exists, so a panel sees these sizes from its first
    // layout.
    void SetUp() override {
        engine::Screen::SetSize(1080, 2340);
        engine::Screen::SetSafeArea({0, 0, 1080, 2260});
        world = std::make_unique<engine::World>();
        engine::SceneObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        menu = world->CreateObject("Menu", canvas->transform());
        auto* rt = menu->AddComponent<RectTransform>();
        // Anchors and pivot at zero put the menu's lower left corner at the canvas origin, so a
        // panel's offset in the menu can also be compared with its world position.
        rt->SetAnchors(Vector2::zero, Vector2::zero);
        rt->SetPivot(Vector2::zero);
        rt->SetSizeDelta({946, 2048});
        OnChanged = [this] { ++changes; };
        SafeArea::OnSafeAreaChanged.Add(OnChanged);
    }
    void TearDown() override {
        world.reset();
        engine::Screen::Reset();
    }

    SafeArea* MakePanel(const char* name, Vector2 pivot = {0.5f, 0.5f}) {
        engine::SceneObject* o = world->CreateObject(name, menu->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->Stretch();
        rt->SetPivot(pivot);
        return o->AddComponent<SafeArea>();
    }
    // The lower corner and the size describe the panel without its pivot, so panels with different
    // pivots can be compared with one expected rectangle.
    static engine::Rect Covered(const SafeArea* s) {
        const RectTransform* rt = s->GetComponent<RectTransform>();
        const Vector2 min = rt->offsetMin();
        return {min, rt->size()};
    }
    void Frame() { world->Tick(kDt); }

    std::unique_ptr<engine::World> world;
    engine::SceneObject* menu = nullptr;
    engine::Delegate<> OnChanged;
    // Counts calls of OnSafeAreaChanged, which comes once for each panel laid out, not once for
    // each change.
    int changes = 0;
};

void ExpectRect(const engine::Rect& actual, const engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << actual;
    EXPECT_NEAR(actual.width, expected.width, 1e-2f) << actual;
    EXPECT_NEAR(actual.height, expected.height, 1e-2f) << actual;
}

TEST_F(SafeAreaTest, ThePanelCoversTheSafeAreaAboveTheBanner) {
    // Whatever the pivot, the panel covers the same part of its parent.
    for (Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1, 0.25f)}) {
        // The sum is only a label that tells the three pivots apart: 1, 0 and 1.25.
        SCOPED_TRACE(pivot.x + pivot.y);
        SafeArea* panel = MakePanel("Panel", pivot);
        SafeArea::AdsHeightChanged(150);
        Frame();
        // The banner takes 150 pixels from the bottom of the 2260 safe ones, which leaves 2110.
        ExpectRect(Covered(panel), {0, 2048.0f * 150 / 2340, 946, 2048.0f * 2110 / 2340});  // 131.28, 1846.70
        EXPECT_NEAR(panel->GetComponent<RectTransform>()->WorldRect().yMin(), 131.28f, 1e-2f);
        // Destroying the panel and running a frame leaves the menu empty for the next pivot.
        world->Destroy(panel->sceneObject());
        Frame();
    }
}

TEST_F(SafeAreaTest, WithoutAdsHeightTheBannerIsIgnored) {
    SafeArea* panel = MakePanel("Panel");
    panel->usingAdsHeight = false;
    SafeArea::AdsHeightChanged(150);
    Frame();
    // Only the 80 pixels above the safe area are cut off, so the height is 1977.98 and the panel
    // starts at the bottom.
    ExpectRect(Covered(panel), {0, 0, 946, 2048.0f * 2260 / 2340});
}

TEST_F(SafeAreaTest, RemovingTheBannerLetsThePanelReachTheBottomInTheNextFrame) {
    SafeArea* panel = MakePanel("Panel");
    SafeArea::AdsHeightChanged(150);
    Frame();
    SafeArea::AdsHeightChanged(0);
    // The panel still stands at its old offset of 131.28.
    EXPECT_GT(Covered(panel).y, 100.0f) << "the change waits for the end of the frame's updates";
    Frame();
    ExpectRect(Covered(panel), {0, 0, 946, 2048.0f * 2260 / 2340});
}

TEST_F(SafeAreaTest, EachInstanceLaidOutRaisesTheEventOnce) {
    SafeArea* a = MakePanel("A");
    MakePanel("B");
    EXPECT_EQ(SafeArea::safeAreas.size(), 2u);
    // The first frames lay out the new panels and raise the event themselves. The count is cleared
    // only after that has settled.
    Frame();
    Frame();
    Frame();
    changes = 0;
    SafeArea::AdsHeightChanged(150);
    Frame();
    EXPECT_EQ(changes, 2);
    Frame();
    Frame();
    EXPECT_EQ(changes, 2) << "nothing changed since";

    // Disabled instances leave the list and are not laid out.
    a->SetEnabled(false);
    EXPECT_EQ(SafeArea::safeAreas.size(), 1u);
    SafeArea::AdsHeightChanged(0);
    Frame();
    // Only the enabled panel is laid out, so the count rises by one, from 2 to 3.
    EXPECT_EQ(changes, 3);
}

TEST_F(SafeAreaTest, AParentThatChangesSizeLaysThePanelOutAgain) {
    SafeArea* panel = MakePanel("Panel");
    Frame();
    Frame();
    menu->GetComponent<RectTransform>()->SetSizeDelta({473, 1024});
    Frame();  // the layout notices the new size
    Frame();
    // Both sides of the parent were halved, so the panel's height halves too, to 988.99.
    ExpectRect(Covered(panel), {0, 0, 473, 1024.0f * 2260 / 2340});
}

TEST_F(SafeAreaTest, ADestroyedInstanceStopsLayingItselfOut) {
    SafeArea* panel = MakePanel("Panel");
    Frame();
    const engine::Rect before = Covered(panel);
    // The flag and the banner height are set directly and UpdateRect() is called by hand, so
    // nothing but its own check of the flag can stop the layout. Otherwise the panel would start
    // at 2048 * 500 / 2340 = 437.6.
    panel->destroyed = true;
    SafeArea::adsHeight = 500;
    panel->UpdateRect();
    ExpectRect(Covered(panel), before);
}

}  // namespace
}  // namespace DrovaneTools::Menus::Utils
