#pragma once

#include <vector>

#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Walks its object along navigation-mesh paths, frame by frame, turning toward its motion. It
// speeds up by `acceleration` to `speed`, brakes so as to stop at the end, and with stoppingDistance
// 0 lands exactly on its destination. Agents do not avoid each other.
//
// Heights: the mesh floats a little above the ground, so a destination within the agent's climb of
// the mesh keeps its own height, and the agent keeps its height above the mesh on the way.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool isStopped = false;

    // Plans a path from where the agent stands. A target off the mesh moves to the nearest point of
    // the mesh, which `destination` then reports. Returns false (and logs why) when there is no mesh
    // or no mesh near the agent or the target; the agent then has no path.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // Moves the agent at once, dropping its path.
    void Warp(const Vector3& position);

    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are planned at once
    NavMeshPathStatus pathStatus() const { return status_; }
    // Along the path still ahead; 0 once arrived or without a path.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    const std::vector<Vector3>& pathCorners() const { return corners_; }

    static void Reflect(TypeBuilder<NavMeshAgent>& t) {
        t.Field("speed", &NavMeshAgent::speed)
            .Attr(Above(0))
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Attr(AtLeast(0))
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Attr(Above(0))
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Attr(AtLeast(0));
    }

protected:
    void Update() override;
    void OnReuse() override;

private:
    std::vector<Vector3> corners_;
    size_t next_ = 0;  // the corner walked toward
    Vector3 destination_;
    Vector3 velocity_;
    float currentSpeed_ = 0.0f;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
