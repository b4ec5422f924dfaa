#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"

namespace engine {

class Component;

namespace internal {
struct RoutineEntry {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
    Component* owner = nullptr;
    std::shared_ptr<Lifetime> ownerLife;
    WaitPoint wait;
    double resumeAt = 0.0;
    uint64_t registeredFrame = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};
}  // namespace internal

// Owns every started routine and resumes each at its wait point's phase of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const std::shared_ptr<internal::RoutineEntry>& entry);
    void StopAllOf(const Component& owner);
    void StopAll();

    // The routine pass after the per-frame handlers: seconds, next frame and predicates.
    void RunFrameWaits();
    void RunEndOfFrame();

    size_t RunningCount() const;

    // Called from a wait point inside the routine currently being resumed.
    static void Suspend(Routine::Handle h, internal::WaitPoint&& wait);

private:
    bool Due(internal::RoutineEntry& e, bool endOfFrame) const;
    void Resume(const std::shared_ptr<internal::RoutineEntry>& e);
    void Finish(const std::shared_ptr<internal::RoutineEntry>& e);
    void Prune();

    const TimeState* time_;  // of the World that owns the scheduler
    std::vector<std::shared_ptr<internal::RoutineEntry>> entries_;
    bool dirty_ = false;
    int passDepth_ = 0;
};

}  // namespace engine
