#include "game/flow/autoplay_bot.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage.h"
#include "game/storages/storage_manager.h"
#include "game/storages/unlock_area.h"
#include "game/trade/item_sales_slot.h"
#include "game/trade/item_stacker.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kFinger = 0;
constexpr float kStuckSeconds = 0.6f;
constexpr float kSidestepSeconds = 0.45f;

float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The storage the player has bought in the current row, if any.
Storage* OpenedStorage(const StorageManager& manager) {
    for (const engine::Ref<Storage>& storage : manager.storages)
        if (storage && storage->Purchased()) return storage.Get();
    return nullptr;
}

}  // namespace

void AutoplayBot::Update() {
    GameController* game = GameController::Instance();
    if (!touches || !game || !game->player) return;
    const Vector3 at = game->player->transform()->position();

    Vector3 target;
    const bool chosen = ChooseTarget(target);
    if (!chosen) {
        Release();
        stuckSeconds_ = 0;
        return;
    }
    if (FlatDistance(at, target) < arriveDistance) {
        Release();
        stuckSeconds_ = 0;
        return;
    }

    // Pushing without getting anywhere (a wall, a corner): step aside for a moment.
    if (sidestepSeconds_ > 0) {
        sidestepSeconds_ -= engine::Time::deltaTime();
        WalkToward(at, at + sidestep_);
        return;
    }
    if (FlatDistance(at, lastProgressPosition_) > 0.25f) {
        lastProgressPosition_ = at;
        stuckSeconds_ = 0;
    } else if (fingerDown_ && (stuckSeconds_ += engine::Time::deltaTime()) > kStuckSeconds) {
        stuckSeconds_ = 0;
        const Vector3 toward = Vector3{target.x - at.x, 0, target.z - at.z}.normalized();
        // Alternate sides so that two corners cannot trap the walk.
        flipSide_ = !flipSide_;
        sidestep_ = flipSide_ ? Vector3{-toward.z, 0, toward.x} : Vector3{toward.z, 0, -toward.x};
        sidestep_ = sidestep_ - toward * 0.5f;
        sidestepSeconds_ = kSidestepSeconds;
    }
    WalkToward(at, target);
}

// Walls stand on three sides of a storage and pillars beside its door: a walk between inside and
// outside goes by the pad in front of the door.
Vector3 AutoplayBot::ThroughDoor(Storage& storage, Vector3 at, Vector3 target) const {
    if (!storage.unlockArea) return target;
    const engine::Transform* frame = storage.transform();
    const Vector3 pad = storage.unlockArea->transform()->position();
    const float padZ = frame->InverseTransformPoint(pad).z;
    const float half = std::abs(padZ) * 0.62f;
    auto inside = [&](Vector3 p) {
        const Vector3 local = frame->InverseTransformPoint(p);
        return std::abs(local.x) < half && std::abs(local.z) < half;
    };
    // Between the pad and the door the way in or out is straight.
    const Vector3 local = frame->InverseTransformPoint(at);
    const bool inDoorway = std::abs(local.x) < half * 0.55f && local.z * padZ > 0 &&
                           std::abs(local.z) < std::abs(padZ) + 0.4f;
    if (inside(at) == inside(target) || inDoorway) return target;
    return pad;
}

bool AutoplayBot::ChooseTarget(Vector3& target) {
    GameController* game = GameController::Instance();
    StorageManager* manager = game->storageManager.Get();
    if (!manager) return false;
    const Vector3 at = game->player->transform()->position();
    // The yard's slots and the player's stacker never change: looked up once, not every frame.
    if (!stacker_) stacker_ = game->player->sceneObject()->GetComponentInChildren<ItemStacker>();
    if (slots_.empty())
        for (ItemSalesSlot* slot : world().FindObjectsOfType<ItemSalesSlot>())
            slots_.emplace_back(slot);
    ItemStacker* stacker = stacker_.Get();
    const size_t carried = stacker ? stacker->items.size() : 0;
    Storage* opened = OpenedStorage(*manager);

    // Leaving a slot to come back onto it: walk to the point beside it first.
    if (stepOut_) {
        if (FlatDistance(at, stepOutTarget_) >= arriveDistance) {
            target = stepOutTarget_;
            return true;
        }
        stepOut_ = false;
    }

    // A new row: buy the nearest pad the money covers, and stand still on it.
    if (!opened) {
        const float money = game->money ? static_cast<float>(*game->money) : 0.0f;
        float nearestPad = std::numeric_limits<float>::max();
        for (const engine::Ref<Storage>& storage : manager->storages) {
            if (!storage || !storage->unlockArea || storage->unlockArea->unlocked()) continue;
            if (!storage->unlockArea->sceneObject()->activeInHierarchy()) continue;
            if (static_cast<float>(storage->unlockArea->price) > money) continue;
            const Vector3 pad = storage->unlockArea->transform()->position();
            // Ties (pads at the same distance) go to the first in the row.
            if (FlatDistance(at, pad) + 1e-3f < nearestPad) {
                nearestPad = FlatDistance(at, pad);
                target = pad;
            }
        }
        return nearestPad < std::numeric_limits<float>::max();
    }

    // Everything the storage holds goes onto the stack first, nearest item first; the walk enters
    // through the pad, in front of the storage, so that it never pushes against a side wall.
    StorageItem* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<StorageItem>& item : opened->items) {
        if (!item || item->pickedUp) continue;
        const float d = FlatDistance(at, item->transform()->position());
        if (d < best) {
            best = d;
            nearest = item.Get();
        }
    }
    if (nearest) {
        target = ThroughDoor(*opened, at, nearest->transform()->position());
        return true;
    }

    if (carried > 0) {
        ItemSalesSlot* free = nullptr;
        best = std::numeric_limits<float>::max();
        for (const engine::Ref<ItemSalesSlot>& slot : slots_) {
            if (!slot || slot->Occupied()) continue;
            const float d = FlatDistance(at, slot->transform()->position());
            if (d < best) {
                best = d;
                free = slot.Get();
            }
        }
        if (free) {
            target = ThroughDoor(*opened, at, free->transform()->position());
            if (target != free->transform()->position()) return true;
            // Standing on a free slot without dropping means the entry was used up: one entry
            // drops one item, so step off and walk in again.
            if (best < arriveDistance) {
                stepOut_ = true;
                stepOutTarget_ = target + Vector3{0, 0, 2.2f};
                target = stepOutTarget_;
            }
            return true;
        }
    }
    // Waiting for buyers and their money: the packs fly to the player on their own.
    return false;
}

void AutoplayBot::WalkToward(Vector3 from, Vector3 to) {
    Vector2 direction{to.x - from.x, to.z - from.z};
    if (direction.sqrMagnitude() < 1e-8f) return;
    direction = direction.normalized();
    const float drag = dragCentimetres * DrovaneTools::VirtualJoysticks::VirtualJoystick::PxPerCm();
    // The platform took the finger away (a full-screen ad came over the yard): put it down anew.
    if (fingerDown_ && touches->pendingFrames() == 0 && !engine::Input::FindTouch(kFinger))
        fingerDown_ = false;
    if (!fingerDown_) {
        // The middle of the lower half: clear of the money counter and of the menus' buttons.
        anchor_ = {static_cast<float>(engine::Screen::width()) * 0.5f,
                   static_cast<float>(engine::Screen::height()) * 0.3f};
        touches->Down(kFinger, anchor_);
        fingerDown_ = true;
        lastProgressPosition_ = from;
        return;
    }
    touches->Move(kFinger, anchor_ + direction * drag);
}

void AutoplayBot::Release() {
    if (!fingerDown_) return;
    touches->Up(kFinger, anchor_);
    fingerDown_ = false;
}

}  // namespace StorageYard
