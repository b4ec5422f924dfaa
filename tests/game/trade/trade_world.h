#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/platform/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_controller.h"
#include "game/trade/item_stacker.h"
#include "game/trade/money_pack.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "support/touch_world.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace trade_test {

inline constexpr float kStep = 0.02f;  // one frame, one physics step
inline constexpr int kItemLayer = 9;

// A headless yard for the trade objects: seeded, in-memory preferences, recorded haptics, the
// authored player driven by a joystick that scripted touches press.
class TradeWorld : public sy_test::TouchWorldTest {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Assets::Clear();
        engine::Random::InitState(7);
        haptics = std::make_shared<engine::RecordingHaptics>();
        engine::Haptics::Install(haptics);
        TouchWorldTest::SetUp();
        AddTouchHandler();
        {
            engine::World::ConstructionScope scope(*world);
            engine::SceneObject* canvas = world->CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            engine::SceneObject* stick = world->CreateObject("Joystick", canvas->transform());
            stick->AddComponent<engine::RectTransform>();
            joystick = stick->AddComponent<DrovaneTools::VirtualJoysticks::VirtualJoystick>();
        }
        world->Tick(kStep);  // the joystick settles at its rest position before any finger
    }

    void TearDown() override {
        Release();
        TouchWorldTest::TearDown();
        engine::Haptics::Install(nullptr);
        engine::Assets::Clear();
    }

    engine::SceneObject* Spawn(const char* templateName, engine::Vector3 at,
                               engine::Transform* parent = nullptr) {
        engine::ObjectTemplate* t = engine::Assets::LoadTemplate(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t ? t->Instantiate(at, engine::Quaternion::identity, parent) : nullptr;
    }

    // The authored player at `at`, on the joystick, as the money packs' target.
    StorageYard::PlayerController* AddPlayer(engine::Vector3 at) {
        engine::SceneObject* o = Spawn("trade/Player", at);
        player = o->GetComponent<StorageYard::PlayerController>();
        player->joystick = joystick;
        stacker = o->GetComponentInChildren<StorageYard::ItemStacker>();
        engine::SceneObject* game = world->CreateObject("Game");
        game->AddComponent<StorageYard::GameController>()->player = player;
        return player;
    }

    // A lit box on the item layer with a trigger, as the storages author their items.
    StorageYard::StorageItem* AddItem(const std::string& name, engine::Vector3 at, float height,
                                      int price = 10);

    // Walkable ground for buyers, built once its sources exist.
    void AddNavMesh() {
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("NavMesh")->AddComponent<engine::NavMeshSurface>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick(kStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    // Holds the joystick at `input` (length at most 1). The joystick publishes it in its per-frame
    // handler, so bodies move with it from the physics step of the frame after the next.
    void Hold(engine::Vector2 input) {
        const float radiusPx =
            joystick->movementRadius * DrovaneTools::VirtualJoysticks::VirtualJoystick::PxPerCm();
        if (!holding) {
            source->Down(0, kFinger);
            world->Tick(kStep);
            holding = true;
        }
        source->Move(0, kFinger + input * radiusPx);
    }
    void Release() {
        if (!holding) return;
        source->Up(0, kFinger);
        holding = false;
    }
    // Walks the player with the joystick until it stands within `tolerance` of `target` (x/z).
    void WalkTo(engine::Vector3 target, float tolerance = 0.15f, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            engine::Vector3 d = target - player->transform()->position();
            d.y = 0;
            if (d.magnitude() < tolerance) break;
            const engine::Vector3 n = d.normalized();
            Hold({n.x, n.z});
            world->Tick(kStep);
        }
        Release();
        Frames(1);
    }

    static constexpr engine::Vector2 kFinger{540.0f, 400.0f};

    std::shared_ptr<engine::RecordingHaptics> haptics;
    DrovaneTools::VirtualJoysticks::VirtualJoystick* joystick = nullptr;
    StorageYard::PlayerController* player = nullptr;
    StorageYard::ItemStacker* stacker = nullptr;
    engine::Material itemMaterial{"Item", engine::Color(0.9f, 0.4f, 0.2f)};
    bool holding = false;
};

// Kept apart: the physics and the render headers cannot meet in one source file.
void AddTrigger(engine::SceneObject* object, float radius);
void AddBoxView(engine::SceneObject* object, engine::Vector3 size, engine::Material* material);

inline int Count(const std::vector<engine::HapticPattern>& played, engine::HapticPattern pattern) {
    int n = 0;
    for (engine::HapticPattern p : played)
        n += p == pattern ? 1 : 0;
    return n;
}

}  // namespace trade_test
