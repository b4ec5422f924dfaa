// An anchor keeps what it worked out while nothing it depends on changes; after any such change it
// must stand exactly where a newly made anchor would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/screen_anchor.h"
#include "toolkit/menu_manager/utils/safe_area.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using StorageYard::ScreenAnchor;

constexpr float kFrame = 1.0f / 60.0f;

// A portrait screen with a camera, a target and one anchor placed on it. The world owns the
// objects, so the raw pointers last only as long as it does. The constructor already places the
// anchor, so a test can tick, apply a change and compare Placed(), where the anchor stands, with
// Fresh(), where a new one would.
struct AnchorScene {
    engine::World world;
    engine::Camera* camera = nullptr;
    engine::Transform* pad = nullptr;     // the target's parent
    engine::Transform* target = nullptr;  // near the left edge of the picture
    engine::Transform* other = nullptr;
    engine::Transform* ui = nullptr;
    ScreenAnchor* anchor = nullptr;

    explicit AnchorScene(bool keepInSafeArea) {
        // Screen settings are static and outlive a scene, so they are reset before use and again
        // in the destructor. The safe area spans the full width and leaves 60 pixels free at the
        // bottom and at the top (60 + 1800 = 1860 of 1920).
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetSafeArea({0, 60, 1080, 1800});
        engine::SceneObject* c = world.CreateObject("Camera");
        c->transform()->SetPosition({0, 10, -8});
        c->transform()->LookAt({0, 0, 0});
        camera = c->AddComponent<engine::Camera>();
        pad = world.CreateObject("Pad")->transform();
        pad->SetPosition({-3.2f, 0, 0});
        // The target gets no position of its own, so it stands where its pad does, and moving the
        // pad shifts it without touching its local position.
        target = world.CreateObject("Target", pad)->transform();
        other = world.CreateObject("Other")->transform();
        other->SetPosition({2, 0, 3});
        engine::SceneObject* u = world.CreateObject("UI");
        u->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        ui = u->transform();
        // Comes last: MakeAnchor places the anchor at once and needs the camera, the target and
        // the UI parent.
        anchor = MakeAnchor(keepInSafeArea, target);
    }
    ~AnchorScene() { engine::Screen::Reset(); }

    ScreenAnchor* MakeAnchor(bool keepInSafeArea, engine::Transform* anchorTarget) {
        engine::SceneObject* o = world.CreateObject("Prompt", ui);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        // The pivot is the middle of the bottom edge, so the 290 wide rectangle reaches 145 to
        // each side of the anchor's position. Its left edge stays on the screen only from x = 145
        // up.
        rt->SetPivot({0.5f, 0.0f});
        rt->SetSizeDelta({290, 160});
        auto* a = o->AddComponent<ScreenAnchor>();
        a->target = anchorTarget;
        a->worldOffset = {0, 1.4f, 0};
        a->keepInSafeArea = keepInSafeArea;
        // Called after the settings are in, so the position is right without waiting for a tick.
        a->Refresh();
        return a;
    }

    // Where an anchor with the same settings, made now, places itself.
    Vector3 Fresh() {
        // MakeAnchor places with the default offset and size, so both are copied from the tested
        // anchor and the position worked out again. A target that has been destroyed is passed on
        // as null.
        ScreenAnchor* a = MakeAnchor(anchor->keepInSafeArea, anchor->target.Get());
        a->worldOffset = anchor->worldOffset;
        a->GetComponent<engine::RectTransform>()->SetSizeDelta(
            anchor->GetComponent<engine::RectTransform>()->sizeDelta());
        a->Refresh();
        const Vector3 p = a->transform()->position();
        world.Destroy(a->sceneObject());
        return p;
    }
    Vector3 Placed() const { return anchor->transform()->position(); }
};

struct Change {
    const char* name;
    std::function<void(AnchorScene&)> apply;
    bool moves = true;  // false: it must end where it was, put back by its own work
};

// Each row is applied to a scene of its own, so the rows do not build on one another there.
const Change kChanges[] = {
    {"target moves", [](AnchorScene& s) { s.target->SetLocalPosition({0.5f, 0, 0.2f}); }},
    {"target's parent moves", [](AnchorScene& s) { s.pad->SetPosition({-1, 0, 1}); }},
    {"another target", [](AnchorScene& s) { s.anchor->target = s.other; }},
    {"target destroyed", [](AnchorScene& s) { s.world.Destroy(s.target->sceneObject()); }},
    {"offset changes", [](AnchorScene& s) { s.anchor->worldOffset = {0, 2.5f, 0}; }},
    {"camera moves", [](AnchorScene& s) { s.camera->transform()->SetPosition({1, 9, -8}); }},
    {"camera turns",
     [](AnchorScene& s) {
         // Multiplying on the right turns the camera by 4 degrees about its own axis; its position
         // stays the same.
         s.camera->transform()->SetRotation(s.camera->transform()->rotation() *
                                            engine::Quaternion::Euler(0, 4, 0));
     }},
    {"field of view", [](AnchorScene& s) { s.camera->fieldOfView = 45.0f; }},
    {"camera shakes",
     [](AnchorScene& s) {
         // Shifts the view matrix while the camera's transform stays put, so an anchor that
         // watched only the transform would miss it.
         s.camera->SetWorldToCameraMatrix(engine::Matrix4x4::Translate({0.3f, -0.2f, 0}) *
                                          s.camera->worldToCameraMatrix());
     }},
    {"viewport", [](AnchorScene& s) { s.camera->rect = {0.0f, 0.1f, 1.0f, 0.9f}; }},
    {"camera goes away", [](AnchorScene& s) { s.camera->SetEnabled(false); }},
    {"covered by a later camera",
     [](AnchorScene& s) {
         auto* top = s.world.CreateObject("Over")->AddComponent<engine::Camera>();
         top->depth = 5;
         // Keeps the first camera the main one, so the row tests being covered and not a change of
         // main camera.
         top->isMainCamera = false;
     }},
    {"screen size", [](AnchorScene&) { engine::Screen::SetSize(1170, 2532); }},
    {"moved by someone else", [](AnchorScene& s) { s.anchor->transform()->SetPosition({10, 10, 0}); }, false},
    {"parent moves", [](AnchorScene& s) { s.ui->SetPosition({0, 30, 0}); }, false},
};

// Only with keepInSafeArea: the safe area, the banner and the rectangle's own size.
const Change kSafeAreaChanges[] = {
    {"safe area", [](AnchorScene&) { engine::Screen::SetSafeArea({132, 60, 900, 1800}); }},
    {"banner", [](AnchorScene&) { DrovaneTools::Menus::Utils::SafeArea::adsHeight = 1200.0f; }},
    {"rectangle grows",
     [](AnchorScene& s) { s.anchor->GetComponent<engine::RectTransform>()->SetSizeDelta({600, 160}); }},
};

// Runs 15 changes with a free anchor and 18 with one kept in the safe area.
TEST(ScreenAnchor, FollowsEveryChangeItDependsOn) {
    for (bool keep : {false, true}) {
        std::vector<const Change*> changes;
        for (const Change& c : kChanges)
            changes.push_back(&c);
        // These rows expect a move, which a free anchor would not make. A kept one must: growing
        // from 290 to 600 wide raises its lowest x from 145 to 300.
        if (keep)
            for (const Change& c : kSafeAreaChanges)
                changes.push_back(&c);
        for (const Change* c : changes) {
            SCOPED_TRACE(std::string(c->name) + (keep ? ", kept in the safe area" : ""));
            AnchorScene s(keep);
            // Idle ticks first, so the change meets an anchor that already holds a result.
            s.world.Tick(kFrame);
            s.world.Tick(kFrame);
            const Vector3 before = s.Placed();
            // An anchor parked off the screen could match a fresh one without following anything.
            ASSERT_GT(before.x, -1000.0f) << "on the screen to begin with";
            EXPECT_EQ(before, s.Fresh());
            c->apply(s);
            s.world.Tick(kFrame);
            s.world.Tick(kFrame);  // a destroyed target goes at the end of the first
            const Vector3 after = s.Placed();
            if (c->moves) {
                // Without this, a change too weak to matter would pass the comparison with Fresh()
                // even if the anchor ignored it.
                EXPECT_NE(after, before) << "the change should move the anchor";
            } else {
                EXPECT_EQ(after, before);
            }
            EXPECT_EQ(after, s.Fresh());
            // And it stays there while nothing else changes.
            s.world.Tick(kFrame);
            // Catches an anchor that is right once and then falls back to an older result.
            EXPECT_EQ(s.Placed(), after);
        }
    }
}

// Checks both settings on the same target: the kept anchor must stay inside the left edge, and the
// free one must cross it, which proves that the setting made the difference.
TEST(ScreenAnchor, KeptInsideTheSafeArea) {
    AnchorScene s(true);
    s.world.Tick(kFrame);
    const engine::Rect r = s.anchor->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_GE(r.xMin(), 0.0f);
    AnchorScene loose(false);
    loose.world.Tick(kFrame);
    // The target is far enough left that an anchor left alone runs over the edge.
    EXPECT_LT(loose.anchor->GetComponent<engine::RectTransform>()->WorldRect().xMin(), 0.0f);
}

}  // namespace
