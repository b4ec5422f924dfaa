#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace StorageYard {

class ItemSalesSlot;
class ItemStacker;
class Storage;

// Plays the game the way a thumb does: it reads the yard and drags a scripted finger over the
// screen so that the virtual joystick walks the character. It never moves anything itself and calls
// no game operation. It buys a pad it can afford by standing still on it, picks up every item, drops
// them one per free sales slot, waits for the money, and goes on with the next row.
class AutoplayBot : public engine::Component {
public:
    std::shared_ptr<engine::ScriptedTouchSource> touches;
    // How far the finger is dragged from where it went down, in centimetres; beyond the
    // joystick's radius the character walks at full speed.
    float dragCentimetres = 1.5f;
    float arriveDistance = 0.3f;

protected:
    void Update() override;

private:
    // Where to walk now, or false to stand still.
    bool ChooseTarget(engine::Vector3& target);
    engine::Vector3 ThroughDoor(Storage& storage, engine::Vector3 at, engine::Vector3 target) const;
    void WalkToward(engine::Vector3 from, engine::Vector3 to);
    void Release();

    engine::Ref<ItemStacker> stacker_;
    std::vector<engine::Ref<ItemSalesSlot>> slots_;
    bool fingerDown_ = false;
    engine::Vector2 anchor_;
    // A slot is left and entered again to drop the next item on it, since one entry drops one item.
    bool stepOut_ = false;
    engine::Vector3 stepOutTarget_;
    // Unsticking: when pushing has not moved the character for a while, walk sideways briefly.
    engine::Vector3 lastProgressPosition_;
    float stuckSeconds_ = 0;
    float sidestepSeconds_ = 0;
    bool flipSide_ = false;
    engine::Vector3 sidestep_;
};

}  // namespace StorageYard
