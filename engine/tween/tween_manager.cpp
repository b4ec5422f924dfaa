/*
 * Keeps tweens in pooled slots and advances them once per frame. Create takes a slot from the free
 * list, and Step adds the frame's time to the top-level tweens and hands it to Render, which turns
 * time into a loop number and eased progress. Render then writes a value or, for a sequence,
 * drives the children through RenderTimeline and Advance. Killing only marks a slot; Reclaim
 * returns it to the free list at the end of Step. Callbacks and setters may kill or create tweens
 * midway, so code that calls out checks the index and serial again before going on.
 */
#include "engine/tween/internal/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::internal {
namespace {

// Process-wide, so that a handle from one World never names a tween of another.
uint64_t g_serial = 0;

}  // namespace

TweenManager* TweenManager::Get() {
    World* world = World::CurrentOrNull();
    return world ? &world->Service<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Existing() {
    return World::FindCurrentService<TweenManager>();
}

// Chunks are held by pointer, so a slot reference taken before a callback stays valid when that
// callback creates a tween and the pool grows.
void TweenManager::Grow() {
    const uint32_t base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<Chunk>());
    coldChunks_.push_back(std::make_unique<ColdChunk>());
    for (auto& s : *chunks_.back())
        s.flags = TweenSlot::kInPool;
    // Every list holds at most one entry per slot, so reserving here keeps frames allocation-free.
    const size_t cap = capacity();
    active_.reserve(cap);
    free_.reserve(cap);
    killed_.reserve(cap);
    // Pushed from high to low because Create takes from the back: the lowest index of the new
    // chunk is handed out first.
    for (uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(base + i);
}

uint32_t TweenManager::Create(TweenKind kind, float duration) {
    if (free_.empty()) Grow();
    const uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = slot(index);
    TweenCold& c = cold(index);
    // A new serial makes handles to the slot's previous tween stale. Counting starts at 1, so the
    // 0 of a default handle matches no tween.
    c.serial = ++g_serial;
    c.createdFrame = Time::frameCount();
    c.seqLoop = 0;
    c.seqPosition = 0.0f;
    c.parent = UINT32_MAX;
    s.elapsed = 0.0;
    s.delay = 0.0f;
    // A negative, infinite or NaN duration becomes 0, which Render finishes in the first step past
    // the delay.
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s.overshoot = kDefaultOvershoot;
    s.loops = 1;
    s.link = nullptr;
    s.value = nullptr;
    s.from = s.to = 0.0f;
    s.flags = 0;
    // Lets Step hold back a tween made while a frame is running. One made outside a frame may play
    // in the next Step.
    if (World* world = World::CurrentOrNull(); world && world->inFrame())
        s.flags |= TweenSlot::kCreatedInFrame;
    s.kind = kind;
    s.ease = kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase;
    s.loopType = LoopType::Restart;
    if (kind == TweenKind::Sequence) {
        c.sequence = std::make_unique<SequenceData>();
        // Makes the first Advance include its starting position, so a callback placed at 0 fires.
        s.flags |= TweenSlot::kFreshLoop;
    }
    active_.push_back(index);
    return index;
}

// A tween whose linked object has died reads as gone here at once, even though its slot is marked
// killed only when a later pass or call reaches it.
TweenSlot* TweenManager::Find(uint32_t index, uint64_t serial) {
    if (serial == 0 || index >= capacity()) return nullptr;
    TweenSlot& s = slot(index);
    if (cold(index).serial != serial || !Alive(s)) return nullptr;
    if (s.link && !s.link->alive) return nullptr;
    return &s;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween counts as one loop.
float TweenManager::Length(const TweenSlot& s) {
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

// With `keep` the callback is put back afterwards, for those that may run again: updates, and
// completions of nested tweens. Without it the callback runs at most once.
void TweenManager::Invoke(uint32_t index, std::function<void()> TweenCold::*member, bool keep) {
    TweenCold& c = cold(index);
    if (!(c.*member)) return;
    // Moved out for the call: the callback may replace itself or kill its own tween.
    std::function<void()> f = std::move(c.*member);
    c.*member = nullptr;
    const uint64_t serial = c.serial;
    f();
    // Not restored when the tween died during the call or the callback installed a successor,
    // which must not be overwritten.
    if (keep && AliveAs(index, serial) && !(c.*member)) c.*member = std::move(f);
}

// Captures the start value at the first render past the delay, so changes made during the delay
// are picked up. The flag survives Rewind, so later loops of a sequence reuse the value captured
// the first time.
void TweenManager::StartIfNeeded(TweenSlot& s) {
    if (s.Has(TweenSlot::kStarted)) return;
    s.flags |= TweenSlot::kStarted;
    s.invDuration = s.duration > 0.0f ? 1.0f / s.duration : 0.0f;
    if (s.kind == TweenKind::FloatPointer) {
        s.from = *s.value;
    } else if (s.kind == TweenKind::Target && s.target) {
        s.target->Start();
    }
}

// `loop` shifts the value by whole ranges: from 0 to 10 with loop 2 and e 0.5 gives 25. At the end
// of an unshifted loop the end value itself is written, free of rounding.
void TweenManager::ApplyValue(TweenSlot& s, float e, int loop, bool atEnd) {
    if (s.kind == TweenKind::FloatPointer) {
        *s.value = atEnd && loop == 0 ? s.to : s.from + (s.to - s.from) * (static_cast<float>(loop) + e);
    } else if (s.kind == TweenKind::Target && s.target) {
        s.target->Apply(e, loop, atEnd);
    }
}

namespace {
// The common eases inline; the rest through the table.
inline float FastEase(Ease ease, float t, float overshoot) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InCubic:
            return t * t * t;
        default:
            return EvaluateEase(ease, t, overshoot);
    }
}
}  // namespace

float TweenManager::Eased(uint32_t index, float n) {
    TweenSlot& s = slot(index);
    if (s.Has(TweenSlot::kCurve)) return cold(index).curve->Evaluate(n);
    return FastEase(s.ease, n, s.overshoot);
}

// `time` includes the delay. Returns true only when the tween has reached its end and is still
// alive; the caller then runs the completion, since a top-level tween is killed afterwards and a
// nested one is not.
bool TweenManager::Render(uint32_t index, double time, bool forceEnd) {
    TweenSlot& s = slot(index);
    const uint64_t serial = cold(index).serial;
    const double t = time - s.delay;
    int loop = 0;
    float norm = 0.0f;
    bool done = false;
    if (forceEnd) {
        done = true;
        if (s.loops < 0) {
            // An endless tween is completed at the end of the loop it is in: duration 2 at time 5
            // gives loop 2.
            loop = s.duration > 0.0f ? static_cast<int>(std::floor(std::max(0.0, t) / s.duration)) : 0;
        } else {
            loop = std::max(1, s.loops) - 1;
        }
        norm = 1.0f;
    } else if (t < 0.0) {
        // Inside the delay. A nested tween that has played and is rewound by its sequence shows its
        // start value again.
        if (s.Has(TweenSlot::kStarted) && s.Has(TweenSlot::kNested) && s.kind != TweenKind::Sequence) {
            ApplyValue(s, Eased(index, 0.0f), 0, false);
            if (AliveAs(index, serial) && s.Has(TweenSlot::kHasUpdate))
                Invoke(index, &TweenCold::onUpdate, true);
        }
        return false;
    } else if (s.duration <= 0.0f) {
        // With no length there is no progress to compute, so the end of the last loop shows at
        // once. An endless tween of zero length never reports done and is rendered again each
        // step.
        done = s.loops >= 0;
        loop = std::max(1, s.loops) - 1;
        norm = 1.0f;
    } else {
        const double full = s.loops < 0 ? std::numeric_limits<double>::infinity()
                                        : static_cast<double>(s.duration) * std::max(1, s.loops);
        if (t >= full) {
            done = true;
            loop = std::max(1, s.loops) - 1;
            norm = 1.0f;
        } else {
            // Duration 2 at time 5 gives loop 2 and progress 0.5.
            const double loops = std::floor(t / s.duration);
            loop = static_cast<int>(loops);
            norm = static_cast<float>((t - loops * s.duration) / s.duration);
            norm = std::clamp(norm, 0.0f, 1.0f);
        }
    }
    StartIfNeeded(s);
    // Odd yoyo loops mirror the progress: 0.25 into loop 1 becomes 0.75. A yoyo of two loops
    // therefore ends on its start value.
    const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1) != 0;
    const float n = backwards ? 1.0f - norm : norm;
    if (s.kind == TweenKind::Sequence) {
        // The end bypasses the ease, so the position is exactly the duration even with a curve
        // that does not end at 1, and the last children can finish.
        const float position = (n >= 1.0f ? 1.0f : Eased(index, n)) * s.duration;
        RenderTimeline(index, loop, position);
    } else {
        const float e = Eased(index, n);
        const int increments = s.loopType == LoopType::Incremental ? loop : 0;
        // A curve may end at a value other than 1, so with a curve the end value is not forced.
        ApplyValue(s, e, increments, n >= 1.0f && !s.Has(TweenSlot::kCurve));
    }
    if (!AliveAs(index, serial)) return false;
    if (s.Has(TweenSlot::kHasUpdate)) Invoke(index, &TweenCold::onUpdate, true);
    return done && AliveAs(index, serial);
}

// Plays the rest of the loops passed since the last call before the current one, so that children
// and callbacks near a loop's end are not missed. With duration 2, going from loop 0 at 1.5 to
// loop 1 at 0.5 advances 1.5 to 2, rewinds, then advances 0 to 0.5.
void TweenManager::RenderTimeline(uint32_t index, int loop, float position) {
    TweenSlot& s = slot(index);
    TweenCold& c = cold(index);
    const uint64_t serial = c.serial;
    auto alive = [&] { return AliveAs(index, serial); };
    int guard = 0;
    // At most four loops are played out here: going from loop 0 to 10 plays loops 0 to 3, then
    // jumps to 10.
    while (c.seqLoop < loop) {
        const bool backwards = s.loopType == LoopType::Yoyo && (c.seqLoop & 1) != 0;
        const float end = backwards ? 0.0f : s.duration;
        Advance(index, c.seqPosition, end, s.Has(TweenSlot::kFreshLoop));
        if (!alive()) return;
        s.flags &= ~TweenSlot::kFreshLoop;
        c.seqPosition = end;
        // A huge step skips whole loops rather than replaying each of them.
        c.seqLoop = ++guard > 3 ? loop : c.seqLoop + 1;
        // A yoyo turns round where it stands. Other loop types go back to 0 and mark the loop
        // fresh, so a callback at 0 fires again.
        if (s.loopType != LoopType::Yoyo) {
            Rewind(index);
            if (!alive()) return;
            c.seqPosition = 0.0f;
            s.flags |= TweenSlot::kFreshLoop;
        }
    }
    Advance(index, c.seqPosition, position, s.Has(TweenSlot::kFreshLoop));
    if (!alive()) return;
    s.flags &= ~TweenSlot::kFreshLoop;
    c.seqPosition = position;
}

// Kills the tween without calling its callbacks when its linked object is gone; false tells the
// caller to leave it alone.
bool TweenManager::CheckLink(uint32_t index) {
    TweenSlot& s = slot(index);
    if (s.link && !s.link->alive) {
        MarkKilled(index, false);
        return false;
    }
    return true;
}

// Moves the children from one timeline position to another, in list order when going forwards and
// in reverse order when going backwards. Returns early as soon as a callback or setter has killed
// the sequence.
void TweenManager::Advance(uint32_t index, float from, float to, bool includeFrom) {
    const uint64_t serial = cold(index).serial;
    auto alive = [&] { return AliveAs(index, serial); };
    // Children are never added once the sequence has started, so the list is stable here.
    std::vector<SequenceChild>& children = cold(index).sequence->children;
    const size_t count = children.size();
    if (to >= from) {
        for (size_t i = 0; i < count; ++i) {
            SequenceChild& ch = children[i];
            if (ch.callback) {
                const float p = ch.start;
                // The range excludes `from` and includes `to`, so a callback at 1 fires once when
                // the steps are 0 to 1 and 1 to 2. Only a fresh loop includes its starting point.
                if ((p > from || (includeFrom && p == from)) && p <= to) {
                    ch.callback();
                    if (!alive()) return;
                }
                continue;
            }
            if (!AliveAs(ch.index, ch.serial) || !CheckLink(ch.index)) continue;
            TweenSlot& c = slot(ch.index);
            const float localTo = to - ch.start;
            if (localTo < 0.0f) continue;
            // Already past its end before this step and already reported complete. Without the
            // flag it is still rendered, so that it reaches its end.
            if (from - ch.start >= ch.length && c.Has(TweenSlot::kDoneInSequence)) continue;
            // Reaching the end of its slot finishes the child exactly, whatever the rounding.
            const bool done = Render(ch.index, std::min(localTo, ch.length), localTo >= ch.length);
            if (!alive()) return;
            // The flag limits the completion to once per pass; Rewind or playing backwards into
            // the child clears it. The callback is kept because the next loop needs it again.
            if (done && AliveAs(ch.index, ch.serial) && !c.Has(TweenSlot::kDoneInSequence)) {
                c.flags |= TweenSlot::kDoneInSequence;
                Invoke(ch.index, &TweenCold::onComplete, true);
                if (!alive()) return;
            }
        }
    } else {
        for (size_t i = count; i-- > 0;) {
            SequenceChild& ch = children[i];
            if (ch.callback) {
                const float p = ch.start;
                // Mirror of the forward range: includes `to` and excludes `from`, so the callback
                // at a turning point does not fire twice.
                if (p >= to && p < from) {
                    ch.callback();
                    if (!alive()) return;
                }
                continue;
            }
            if (!AliveAs(ch.index, ch.serial) || !CheckLink(ch.index)) continue;
            TweenSlot& c = slot(ch.index);
            // A child that never started has no start value to go back to, and one that begins
            // after `from` was not reached.
            if (!c.Has(TweenSlot::kStarted) || from - ch.start < 0.0f) continue;
            // Clamped to 0 so that a child passed over completely is left at its start.
            const float localTo = std::max(0.0f, to - ch.start);
            if (localTo < ch.length) c.flags &= ~TweenSlot::kDoneInSequence;
            Render(ch.index, std::min(localTo, ch.length), false);
            if (!alive()) return;
        }
    }
}

// Goes from the last child to the first, so when several animate the same property the earliest
// start value is written last and stays. Moves 0 to 5 and then 5 to 8 rewind to 5, then to 0.
void TweenManager::Rewind(uint32_t index) {
    const uint64_t serial = cold(index).serial;
    std::vector<SequenceChild>& children = cold(index).sequence->children;
    for (size_t i = children.size(); i-- > 0;) {
        SequenceChild& ch = children[i];
        if (ch.callback || !AliveAs(ch.index, ch.serial)) continue;
        TweenSlot& c = slot(ch.index);
        c.flags &= ~TweenSlot::kDoneInSequence;
        // Rendering an unstarted child would capture its start value too early.
        if (!c.Has(TweenSlot::kStarted)) continue;
        if (c.kind == TweenKind::Sequence) {
            Rewind(ch.index);
            cold(ch.index).seqLoop = 0;
            cold(ch.index).seqPosition = 0.0f;
            c.flags |= TweenSlot::kFreshLoop;
        } else {
            // Shows the start value, also for a child whose own delay puts time 0 before its start.
            Render(ch.index, c.delay, false);
        }
        if (!AliveAs(index, serial)) return;
    }
}

// The completion runs while the tween is still alive, and may itself kill it; the check then
// avoids a second kill.
void TweenManager::Finish(uint32_t index) {
    const uint64_t serial = cold(index).serial;
    Invoke(index, &TweenCold::onComplete, false);
    if (AliveAs(index, serial)) MarkKilled(index, true);
}

// The slot is not reused until Reclaim, so loops further up the call stack can keep using its
// index. The flag is set before any callback runs, which makes a nested call for the same tween
// return at once.
void TweenManager::MarkKilled(uint32_t index, bool callOnKill) {
    TweenSlot& s = slot(index);
    if (!Alive(s)) return;
    s.flags |= TweenSlot::kKilled;
    killed_.push_back(index);
    TweenCold& c = cold(index);
    if (s.kind == TweenKind::Sequence && c.sequence) {
        for (SequenceChild& ch : c.sequence->children) {
            if (ch.callback) continue;
            // The child may have been killed earlier and its slot given to another tween; the
            // serial tells them apart.
            if (cold(ch.index).serial == ch.serial) MarkKilled(ch.index, callOnKill);
        }
    }
    if (callOnKill) Invoke(index, &TweenCold::onKill, false);
}

void TweenManager::Kill(uint32_t index, bool complete) {
    TweenSlot& s = slot(index);
    if (!Alive(s)) return;
    if (complete && s.Has(TweenSlot::kNested)) {
        Log::Warning("A tween inside a sequence is completed by its sequence; it is killed instead");
        complete = false;
    }
    if (!complete) {
        MarkKilled(index, true);
        return;
    }
    if (!CheckLink(index)) return;
    const uint64_t serial = cold(index).serial;
    // An endless tween has no final time, so it stays at its current time and Render ends that
    // loop. Otherwise the time jumps to the full length, delay included.
    const double end = s.loops < 0 ? s.elapsed : static_cast<double>(Length(s));
    s.elapsed = std::max(s.elapsed, end);
    Render(index, s.elapsed, true);
    if (AliveAs(index, serial)) Finish(index);
}

void TweenManager::Append(uint32_t sequence, float at, uint32_t child, bool moveAppendPoint) {
    // Walks up the chain of enclosing sequences. If the child is one of them, adding it would form
    // a cycle and rendering would recurse without end.
    for (uint32_t outer = sequence;; outer = cold(outer).parent) {
        if (outer == child) {
            Log::Error("A sequence cannot contain itself");
            return;
        }
        if (cold(outer).parent == UINT32_MAX) break;
    }
    TweenSlot& seq = slot(sequence);
    TweenSlot& c = slot(child);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("Tweens cannot be added to a sequence that has started");
        return;
    }
    if (c.Has(TweenSlot::kNested)) {
        Log::Error("The tween is already inside a sequence");
        return;
    }
    if (c.Has(TweenSlot::kStarted)) {
        Log::Error("A tween that has started cannot be added to a sequence");
        return;
    }
    if (c.loops < 0) {
        Log::Warning("A tween looping forever plays once inside a sequence");
        c.loops = 1;
    }
    at = std::max(0.0f, at);
    // From here on Step passes over the child and drops it from the active list; only the sequence
    // gives it time.
    c.flags |= TweenSlot::kNested;
    c.flags &= ~TweenSlot::kPaused;
    c.elapsed = 0.0;
    cold(child).parent = sequence;
    // Measured once and stored, so a delay or loop count changed after this does not alter the
    // child's place on the timeline.
    const float length = Length(c);
    SequenceChild ch;
    ch.index = child;
    ch.serial = cold(child).serial;
    ch.start = at;
    ch.length = length;
    SequenceData& data = *cold(sequence).sequence;
    data.children.push_back(std::move(ch));
    if (moveAppendPoint) data.lastAppendStart = at;
    // The sequence lasts until its furthest end: a child of length 2 at 1 needs 3 seconds, while a
    // shorter overlapping one changes nothing.
    seq.duration = std::max(seq.duration, at + length);
}

void TweenManager::AppendCallback(uint32_t sequence, float at, std::function<void()> callback,
                                  bool moveAppendPoint) {
    TweenSlot& seq = slot(sequence);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("Callbacks cannot be added to a sequence that has started");
        return;
    }
    // Advance tells callbacks from tweens by whether this function is set, so an empty one would
    // be treated as a tween.
    if (!callback) return;
    SequenceChild ch;
    ch.start = std::max(0.0f, at);
    ch.callback = std::move(callback);
    SequenceData& data = *cold(sequence).sequence;
    if (moveAppendPoint) data.lastAppendStart = ch.start;
    // A callback beyond the end stretches the sequence, as its position must be reached for it to
    // fire.
    seq.duration = std::max(seq.duration, ch.start);
    data.children.push_back(std::move(ch));
}

// Makes room at the front: with 0.5 seconds, children at 0 and 1 move to 0.5 and 1.5. Negative
// values count as 0.
void TweenManager::ShiftSequence(uint32_t sequence, float seconds) {
    TweenSlot& seq = slot(sequence);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("A sequence that has started cannot be changed");
        return;
    }
    seconds = std::max(0.0f, seconds);
    SequenceData& data = *cold(sequence).sequence;
    for (SequenceChild& ch : data.children)
        ch.start += seconds;
    data.lastAppendStart += seconds;
    seq.duration += seconds;
}

int TweenManager::KillLinked(const Object* target, bool complete) {
    int killed = 0;
    for (uint32_t index = 0; index < capacity(); ++index) {
        TweenSlot& s = slot(index);
        if (!Alive(s) || target == nullptr || cold(index).linkObject != target) continue;
        // Nested tweens are killed without completing, which also avoids the warning in Kill.
        Kill(index, complete && !s.Has(TweenSlot::kNested));
        ++killed;
    }
    return killed;
}

// Sequences take their nested tweens with them. The count is fixed first, so tweens created by the
// callbacks survive.
void TweenManager::KillAll(bool complete) {
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        TweenSlot& s = slot(index);
        if (Alive(s) && !s.Has(TweenSlot::kNested)) Kill(index, complete);
    }
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto& chunk : chunks_)
        for (const TweenSlot& s : *chunk)
            if (Alive(s) && !(s.link && !s.link->alive)) ++count;
    return count;
}

void TweenManager::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    // A callback that steps again must not get through: the inner call would reclaim slots and
    // shrink the list the outer loop is walking.
    if (stepping_) return;
    stepping_ = true;
    const uint64_t frame = Time::frameCount();
    constexpr uint16_t kSkip =
        TweenSlot::kKilled | TweenSlot::kInPool | TweenSlot::kNested | TweenSlot::kPaused;
    // Tweens made by callbacks during the pass wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        TweenSlot& s = slot(index);
        if (s.flags & (kSkip | TweenSlot::kCreatedInFrame)) {
            if (s.flags & kSkip) continue;
            // Made earlier in this same frame, so it waits; the flag is dropped once the frame
            // number has moved on.
            if (cold(index).createdFrame == frame) continue;
            s.flags &= ~TweenSlot::kCreatedInFrame;
        }
        if (s.link && !s.link->alive) {
            MarkKilled(index, false);
            continue;
        }
        s.elapsed += (s.flags & TweenSlot::kUnscaled) ? unscaledDeltaTime : deltaTime;
        // The common case in line: one loop, under way, no callback or curve to consult.
        if ((s.flags & (TweenSlot::kStarted | TweenSlot::kHasUpdate | TweenSlot::kCurve)) ==
                TweenSlot::kStarted &&
            s.loops == 1) {
            // Times at or past the end are left to Render, which writes the exact end value and
            // reports completion.
            const float t = static_cast<float>(s.elapsed) - s.delay;
            if (t >= 0.0f && t < s.duration) {
                const float e = FastEase(s.ease, std::min(t * s.invDuration, 1.0f), s.overshoot);
                if (s.kind == TweenKind::FloatPointer) {
                    *s.value = s.from + (s.to - s.from) * e;
                    continue;
                }
                if (s.kind == TweenKind::Target) {
                    s.target->Apply(e, 0, false);
                    continue;
                }
            }
        }
        if (Render(index, s.elapsed, false)) Finish(index);
    }
    stepping_ = false;
    // Must come before Reclaim: an entry left here for a freed slot would make the slot's next
    // tween appear twice and advance twice per frame.
    std::erase_if(active_, [this](uint32_t index) {
        const TweenSlot& s = slot(index);
        return (s.flags & (TweenSlot::kKilled | TweenSlot::kInPool | TweenSlot::kNested)) != 0;
    });
    Reclaim();
}

// Runs after the pass, when no loop of Step holds a killed index. It releases whatever the
// callbacks captured before the slot can be handed out again.
void TweenManager::Reclaim() {
    for (uint32_t index : killed_) {
        TweenSlot& s = slot(index);
        TweenCold& c = cold(index);
        c.target.reset();
        c.sequence.reset();
        c.curve.reset();
        c.onUpdate = nullptr;
        c.onComplete = nullptr;
        c.onKill = nullptr;
        c.linkHold.reset();
        c.linkObject = nullptr;
        s.link = nullptr;
        s.value = nullptr;
        s.flags = TweenSlot::kInPool;
        free_.push_back(index);
    }
    killed_.clear();
}

}  // namespace engine::internal
