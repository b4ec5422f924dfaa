#pragma once

#include <functional>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "toolkit/effects/i_collecter.h"

namespace engine {
class SphereCollider;
}

namespace DrovaneTools::Effects {

// A pickup in the world: a collector that enters its trigger sphere collects it at once (INSTANT),
// or draws it in, faster as it gets closer, until it is near enough (LERP).
class Collectible : public engine::Component {
public:
    enum class Mode { INSTANT = 0, LERP = 1 };
    friend void ReflectEnum(engine::EnumBuilder<Mode>& e) {
        e.Value("INSTANT", Mode::INSTANT).Value("LERP", Mode::LERP);
    }

    Mode mode = Mode::INSTANT;
    float radius = 1.0f;                  // of the trigger sphere, world units
    float speed = 1.0f;                   // world units per second at full acceleration
    float distanceThreshold = 0.25f;      // a flying pickup this close is collected
    engine::AnimationCurve acceleration;  // speed over closeness (0 at the rim, 1 at the collector)
    engine::Ref<engine::SceneObject> visuals;
    engine::Ref<engine::SphereCollider> col;
    std::vector<std::function<void()>> onCollected;

    // The collector inside the trigger, if it is still there.
    ICollecter* collecter() const;
    bool collected() const { return collected_; }

    virtual void Initialize();
    void CreateVisuals(const engine::ObjectTemplate* visualTemplate);
    void SetVisuals(engine::SceneObject* visual);
    virtual void Collect();
    virtual void Destroy();

    static void Reflect(engine::TypeBuilder<Collectible>& t);

protected:
    void Start() override { Initialize(); }
    void PhysicsUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static ICollecter* CollecterOf(engine::Collider& other, engine::Component*& component);

    engine::Ref<engine::Component> collecter_;
    // Destruction waits for the end of the frame; a second physics step in the same frame must
    // not pay out again.
    bool collected_ = false;
};

}  // namespace DrovaneTools::Effects
