/*
 * Refreshes the child cameras, tests each in priority order with a ray to the target, and hands
 * the first unobstructed one to ShowChild. The base class remembers the shown child and its blend,
 * which is also what the fallback for a fully blocked set relies on.
 */
#include "engine/vcam/clear_shot_camera.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

namespace engine {

SY_REGISTER_TYPE(ClearShotCamera);

bool ClearShotCamera::HasClearView(const CameraState& view) const {
    Transform* target = lookAt.Get();
    if (!target) return true;
    const Vector3 toTarget = target->position() - view.position;
    const float distance = toTarget.magnitude();
    // With the view on top of the target there is no usable ray direction, so it counts as clear.
    if (distance <= 1e-5f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(view.position, toTarget, hit, distance, obstacles, QueryTriggerInteraction::Ignore))
        return true;
    return hit.collider->transform()->IsChildOf(target);
}

CameraState ClearShotCamera::ComputeState(float deltaTime, bool hasPrevious) {
    std::vector<VirtualCameraBase*> children = ChildCameras();
    // The stable sort keeps child order among equal priorities, so the pick does not flicker
    // between them.
    std::stable_sort(
        children.begin(), children.end(),
        [](const VirtualCameraBase* a, const VirtualCameraBase* b) { return a->priority > b->priority; });
    // Children are judged by where they would stand this frame.
    for (VirtualCameraBase* c : children)
        c->UpdateCameraState(deltaTime);
    VirtualCameraBase* chosen = nullptr;
    for (VirtualCameraBase* c : children)
        if (HasClearView(c->State())) {
            chosen = c;
            break;
        }
    if (!chosen) {
        VirtualCameraBase* current = LiveChild();
        const bool currentStillChild = std::find(children.begin(), children.end(), current) != children.end();
        chosen = currentStillChild ? current : (children.empty() ? nullptr : children.front());
    }
    CameraBlendDefinition blend = defaultBlend;
    // On the first update after going live there is no recent view to blend from, so the child
    // cuts in.
    if (!hasPrevious) blend.style = BlendStyle::Cut;
    if (!chosen) return PoseState(fieldOfView);
    return ShowChild(chosen, blend, deltaTime);
}

}  // namespace engine
