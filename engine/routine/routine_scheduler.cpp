/*
 * Runs coroutines across frames by keeping a RoutineEntry for each started one. Start resumes the
 * routine up to its first wait; awaiting a wait point lands in Suspend, which records the
 * innermost coroutine and its wait, and the frame passes later ask Due and call Resume. Finish
 * destroys the coroutine and marks its entry, while Prune erases marked entries only when no pass
 * is walking the list.
 */
#include "engine/routine/routine_scheduler.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

using internal::RoutineEntry;
using internal::WaitKind;

// The exception is logged and goes no further, so the coroutine still reaches its final suspend. A
// parent awaiting it then carries on as if it had returned normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

void internal::WaitPoint::await_suspend(Routine::Handle h) noexcept {
    RoutineScheduler::Suspend(h, std::move(*this));
}

bool RoutineHandle::IsRunning() const {
    auto e = entry_.lock();
    // The flags matter because an entry can outlive its routine until the next prune, and a
    // requested stop reads as stopped at once.
    return e && !e->finished && !e->stopRequested;
}

void RoutineHandle::Stop() const {
    auto e = entry_.lock();
    // The owner is a plain pointer, so its lifetime flag is checked before it is followed.
    if (!e || e->finished || !e->owner || !e->ownerLife->alive) return;
    e->owner->world().routines().Stop(e);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

void RoutineScheduler::Suspend(Routine::Handle h, internal::WaitPoint&& wait) {
    RoutineEntry* e = h.promise().entry;
    if (!e) {
        Log::Error("A routine waited without being started through StartRoutine; it will never resume");
        return;
    }
    // A nested wait moves leaf to the inner coroutine. When that one finishes, its final awaiter
    // passes control to the parent within the same resume.
    e->leaf = h;
    e->wait = std::move(wait);
    const TimeState& time = *e->owner->world().routines().time_;
    e->registeredFrame = time.frameCount;
    if (e->wait.kind == WaitKind::Seconds)
        e->resumeAt = time.time + e->wait.seconds;
    else if (e->wait.kind == WaitKind::SecondsRealtime)
        e->resumeAt = time.unscaledTime + e->wait.seconds;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // On both early returns the by-value Routine destroys its coroutine, whose body has not run.
    if (!routine.valid()) return {};
    if (!owner.sceneObject()->activeInHierarchy()) {
        Log::Warning("A routine cannot start on an inactive object", &owner);
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->root = routine.Release();
    e->root.promise().entry = e.get();
    e->leaf = e->root;
    e->owner = &owner;
    e->ownerLife = owner.GetLifetime();
    // Listed before the first resume, so that a stop issued by the body itself can find the entry.
    entries_.push_back(e);
    RoutineHandle handle{e};
    Resume(e);  // up to the first wait, at once
    return handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineEntry>& e) {
    // Cleared so that an old wait cannot fire again if the coroutine suspends without registering
    // a new one.
    e->wait = {};
    e->running = true;
    e->leaf.resume();
    e->running = false;
    if (e->root.done() || e->stopRequested) Finish(e);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineEntry>& e) {
    if (e->finished) return;
    // Set before the frame is destroyed, since destructors of the routine's locals may call back
    // into Stop and must find it finished.
    e->finished = true;
    e->wait = {};
    // Destroying the outermost frame destroys every nested routine it awaits.
    auto root = std::exchange(e->root, {});
    if (root) root.destroy();
    dirty_ = true;
    if (passDepth_ == 0) Prune();
}

// A running coroutine cannot be destroyed from within itself, so the stop is only noted and Resume
// completes it once control returns.
void RoutineScheduler::Stop(const std::shared_ptr<RoutineEntry>& e) {
    if (e->finished) return;
    if (e->running) {
        e->stopRequested = true;  // it is destroyed when it next suspends
        return;
    }
    Finish(e);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    ++passDepth_;  // keep indices stable while frames are destroyed
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto e = entries_[i];
        if (e->owner == &owner && !e->finished) Stop(e);
    }
    --passDepth_;
    Prune();
}

void RoutineScheduler::StopAll() {
    ++passDepth_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto e = entries_[i];
        e->running = false;
        Finish(e);
    }
    --passDepth_;
    Prune();
}

bool RoutineScheduler::Due(RoutineEntry& e, bool endOfFrame) const {
    if (e.finished || e.running) return false;
    const WaitKind kind = e.wait.kind;
    if (endOfFrame) return kind == WaitKind::EndOfFrame;
    if (kind == WaitKind::EndOfFrame || kind == WaitKind::None) return false;
    // Even Seconds(0) begun in frame 10 resumes in frame 11 at the earliest.
    if (e.registeredFrame >= time_->frameCount) return false;  // never in the frame it began waiting
    switch (kind) {
        case WaitKind::Seconds:
            return time_->time >= e.resumeAt;
        case WaitKind::SecondsRealtime:
            return time_->unscaledTime >= e.resumeAt;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            // An empty predicate counts as true.
            return !e.wait.predicate || e.wait.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::RunFrameWaits() {
    ++passDepth_;
    const size_t count = entries_.size();  // routines started during the pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        // A copy of the shared pointer, because a resumed routine may start others and make the
        // vector reallocate.
        auto e = entries_[i];
        // Routines of a dead owner are dropped here without being resumed.
        if (!e->finished && !e->ownerLife->alive) {
            Finish(e);
            continue;
        }
        if (Due(*e, false)) Resume(e);
    }
    --passDepth_;
    Prune();
}

void RoutineScheduler::RunEndOfFrame() {
    ++passDepth_;
    // An end-of-frame wait has no frame check, so the count is what keeps routines started in this
    // pass out of it.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        auto e = entries_[i];
        if (Due(*e, true)) Resume(e);
    }
    --passDepth_;
    Prune();
}

void RoutineScheduler::Prune() {
    // Erasing during a pass would shift the indices its loop relies on, so the outermost pass
    // prunes after lowering passDepth_.
    if (!dirty_ || passDepth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
    dirty_ = false;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
        n += e->finished ? 0 : 1;
    return n;
}

}  // namespace engine
