/*
 * Plans a path once per request and then walks it a frame at a time. SetDestination turns the mesh
 * path into corners_ and resets next_, and Update spends each frame's travel on the corners from
 * next_ onward. hasPath_ is the switch between the two: Update moves nothing while it is false,
 * and arrival clears it but leaves corners_ readable. Both the braking and the arrival test rest
 * on remainingDistance().
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

SY_REGISTER_TYPE(NavMeshAgent);

namespace {

float Horizontal(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Dropped before the checks, so a failed request leaves no old path to walk; a successful one
    // starts again from zero speed.
    ResetPath();
    if (!NavMesh::IsBuilt()) {
        Log::Warning("NavMeshAgent.SetDestination: there is no navigation mesh", sceneObject());
        return false;
    }
    const Vector3 from = transform()->position();
    NavMeshPath path;
    if (!NavMesh::CalculatePath(from, target, path)) {
        Log::Warning("NavMeshAgent.SetDestination: no navigation mesh near the agent or the destination",
                     sceneObject());
        return false;
    }
    // The mesh floats a little above the ground: an end point close to it in height keeps its own.
    const NavMeshSettings& s = NavMesh::settings();
    // With the default settings this is 0.4 + 2 * 0.1 = 0.6. A target at y 0 whose mesh point lies
    // at 0.1 gets a bias of -0.1 and ends at 0; a target 5 above the mesh gets none and ends at
    // mesh height.
    const float tolerance = s.agentMaxClimb + 2.0f * s.cellHeight;
    Vector3 end = path.corners.back();
    const float endBias = std::fabs(target.y - end.y) <= tolerance ? target.y - end.y : 0.0f;
    const Vector3 start = path.corners.front();
    const float startBias = std::fabs(from.y - start.y) <= tolerance ? from.y - start.y : 0.0f;
    for (size_t i = 0; i < path.corners.size(); ++i)
        path.corners[i].y += i + 1 == path.corners.size() ? endBias : startBias;
    end = path.corners.back();
    // A target on the mesh is reached exactly, not at the mesh's rounding of it.
    if (path.status == NavMeshPathStatus::PathComplete && Horizontal(end - target) < 1e-3f)
        end = Vector3(target.x, end.y, target.z);
    path.corners.back() = end;
    destination_ = end;
    // The agent walks from where it stands; the first corner is only its nearest mesh point.
    corners_ = std::move(path.corners);
    // The size check keeps at least one corner, which Update needs for corners_.back().
    if (corners_.size() > 1 && Horizontal(corners_.front() - from) < 1e-4f) corners_.erase(corners_.begin());
    next_ = 0;
    hasPath_ = true;
    status_ = path.status;
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    velocity_ = Vector3::zero;
    currentSpeed_ = 0.0f;
}

void NavMeshAgent::Warp(const Vector3& position) {
    ResetPath();
    transform()->SetPosition(position);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || next_ >= corners_.size()) return 0.0f;
    float total = Vector3::Distance(transform()->position(), corners_[next_]);
    for (size_t i = next_ + 1; i < corners_.size(); ++i)
        total += Vector3::Distance(corners_[i - 1], corners_[i]);
    return total;
}

void NavMeshAgent::OnReuse() {
    ResetPath();
    destination_ = Vector3::zero;
    status_ = NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime();
    // Stopping keeps the path but not the speed, so the agent accelerates from zero afterwards.
    // The dt test also guards the division by dt below.
    if (!hasPath_ || isStopped || dt <= 0.0f) {
        velocity_ = Vector3::zero;
        if (isStopped) currentSpeed_ = 0.0f;
        return;
    }
    Transform& t = *transform();
    const Vector3 before = t.position();
    const float remaining = remainingDistance();
    const float toGo = remaining - stoppingDistance;
    if (toGo <= 0.0f) {
        // Within the stopping distance: done, where it stands.
        hasPath_ = false;
        velocity_ = Vector3::zero;
        currentSpeed_ = 0.0f;
        return;
    }
    // Accelerate up to speed, but never faster than still allows stopping at the end.
    const float brake = acceleration > 0.0f ? std::sqrt(2.0f * acceleration * toGo) : speed;
    // Braking follows v = sqrt(2 * a * d). With the defaults (speed 3.5, acceleration 8) it takes
    // over once toGo is below 3.5 * 3.5 / 16, about 0.77.
    currentSpeed_ = std::min({speed, acceleration > 0.0f ? currentSpeed_ + acceleration * dt : speed, brake});
    float step = std::max(currentSpeed_, 0.0f) * dt;

    Vector3 position = before;
    if (step >= toGo) {
        if (stoppingDistance <= 0.0f) {
            position = corners_.back();  // exact arrival
            next_ = corners_.size();
            hasPath_ = false;
        } else {
            step = toGo;
        }
    }
    // Leftover travel carries past a corner: with step 0.5 and a corner 0.2 away, 0.3 goes toward
    // the next one. Coinciding corners give d = 0 and take the first branch, so step / d never
    // divides by zero.
    while (hasPath_ && step > 0.0f && next_ < corners_.size()) {
        const Vector3 corner = corners_[next_];
        const float d = Vector3::Distance(position, corner);
        if (d <= step) {
            position = corner;
            step -= d;
            ++next_;
        } else {
            position = position + (corner - position) * (step / d);
            step = 0.0f;
        }
    }
    if (next_ >= corners_.size()) hasPath_ = false;
    t.SetPosition(position);
    velocity_ = (position - before) / dt;
    if (!hasPath_) currentSpeed_ = 0.0f;

    Vector3 heading(position.x - before.x, 0.0f, position.z - before.z);
    // Purely vertical or no motion gives no direction to face, so the rotation stays.
    if (heading.sqrMagnitude() > 1e-12f) {
        const Quaternion look = Quaternion::LookRotation(heading.normalized());
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), look, angularSpeed * dt));
    }
}

}  // namespace engine
