/*
 * Steps the World's tweens once a frame. A tween is a slot plus a cold half, named by index and
 * serial, and is driven from the slow list, from a hot group or by the sequence that holds it.
 * Step advances two clocks, runs the hot groups as tight loops over parallel arrays, then walks
 * the slow list in creation order, finishing ended hot tweens at their turn and admitting simple
 * running ones to the hot set. Callbacks may kill or create tweens midway, so serials are checked
 * again after them, and killed slots are freed only when Step ends.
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

// Takes back the counts this manager added to lifetimes that may go on without it. Reclaimed slots
// have no linkHold left, so none is counted down twice.
TweenManager::~TweenManager() {
    for (auto& chunk : coldChunks_)
        for (TweenCold& c : *chunk)
            if (c.linkHold) --c.linkHold->watchers;
}

// Existing chunks do not move when one is added, since the vectors hold pointers to them.
// References to slots and cold halves thus stay valid while a callback creates tweens.
void TweenManager::Grow() {
    const uint32_t base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<Chunk>());
    coldChunks_.push_back(std::make_unique<ColdChunk>());
    for (auto& s : *chunks_.back())
        s.flags = TweenSlot::kInPool;
    // Every list holds at most one entry per slot, so reserving here keeps frames allocation-free.
    const size_t cap = capacity();
    slow_.reserve(cap);
    free_.reserve(cap);
    killed_.reserve(cap);
    finished_.reserve(cap);
    pendingRemoval_.reserve(cap);
    scratch_.reserve(cap + 1);
    sinkValues_.reserve(cap);
    // Pushed from the highest down because Create takes from the back: the first index handed out
    // is `base`.
    for (uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(base + i);
}

// Resets the plain fields; curve, callbacks and link were already cleared by Reclaim. invDuration
// waits for StartIfNeeded, because the duration of a sequence still grows until then.
uint32_t TweenManager::Create(TweenKind kind, float duration) {
    if (free_.empty()) Grow();
    const uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = slot(index);
    TweenCold& c = cold(index);
    // Serials start at 1 and only grow, so 0 can mean no tween and sorting by serial gives
    // creation order.
    c.serial = ++g_serial;
    c.createdFrame = Time::frameCount();
    c.seqLoop = 0;
    c.seqPosition = 0.0f;
    c.parent = UINT32_MAX;
    s.elapsed = 0.0;
    s.delay = 0.0f;
    // A negative, infinite or NaN duration becomes 0, which makes the tween jump to its end on its
    // first step after the delay.
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s.overshoot = kDefaultOvershoot;
    s.loops = 1;
    s.link = nullptr;
    s.value = nullptr;
    s.from = s.to = 0.0f;
    s.flags = 0;
    // Marks a tween that Step may have to hold back for a frame; one made between frames goes
    // without the flag and plays in the next step.
    if (World* world = World::CurrentOrNull(); world && world->inFrame())
        s.flags |= TweenSlot::kCreatedInFrame;
    s.kind = kind;
    s.ease = kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase;
    s.loopType = LoopType::Restart;
    if (kind == TweenKind::Sequence) {
        c.sequence = std::make_unique<SequenceData>();
        s.flags |= TweenSlot::kFreshLoop;
    }
    s.flags |= TweenSlot::kInSlow;
    // The newest serial goes to the end, so a sorted list stays sorted.
    slow_.push_back(index);
    return index;
}

// The serial tells a reused slot from the tween the handle was made for. A tween whose linked
// object has died reads as gone at once, even before a pass has marked it killed.
TweenSlot* TweenManager::Find(uint32_t index, uint64_t serial) {
    if (serial == 0 || index >= capacity()) return nullptr;
    TweenSlot& s = slot(index);
    if (cold(index).serial != serial || !Alive(s)) return nullptr;
    if (s.link && !s.link->alive) return nullptr;
    return &s;
}

// A delay of 0.5 with 2 loops of 1 s gives 2.5. An endless tween counts as one loop.
float TweenManager::Length(const TweenSlot& s) {
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

void TweenManager::Invoke(uint32_t index, std::function<void()> TweenCold::*member, bool keep) {
    TweenCold& c = cold(index);
    if (!(c.*member)) return;
    // Moved out for the call: the callback may replace itself or kill its own tween.
    std::function<void()> f = std::move(c.*member);
    // A moved-from std::function is not guaranteed to be empty, and the test after the call
    // depends on it.
    c.*member = nullptr;
    const uint64_t serial = c.serial;
    f();
    // Put back only if the callback may run again, the same tween still lives and the call did not
    // set a new callback.
    if (keep && AliveAs(index, serial) && !(c.*member)) c.*member = std::move(f);
}

void TweenManager::StartIfNeeded(TweenSlot& s) {
    if (s.Has(TweenSlot::kStarted)) return;
    // Set before the getter runs, so completing the tween from inside the getter does not call the
    // getter a second time.
    s.flags |= TweenSlot::kStarted;
    s.invDuration = s.duration > 0.0f ? 1.0f / s.duration : 0.0f;
    if (s.kind == TweenKind::FloatPointer) {
        s.from = *s.value;
    } else if (s.kind == TweenKind::Target && s.target) {
        s.target->Start();
    }
}

void TweenManager::ApplyValue(TweenSlot& s, float e, int loop, bool atEnd) {
    // From 0 to 10, at loop 2 and e = 0.5, the value is 0 + 10 * 2.5 = 25. At the end of loop 0
    // `to` itself is written, since the sum may miss it by rounding.
    if (s.kind == TweenKind::FloatPointer) {
        *s.value = atEnd && loop == 0 ? s.to : s.from + (s.to - s.from) * (static_cast<float>(loop) + e);
    } else if (s.kind == TweenKind::Target && s.target) {
        s.target->Apply(e, loop, atEnd);
    }
}

namespace {
// The common eases inline; the rest through the table.
inline float FastEase(Ease ease, float t, float overshoot) {
    // The formulas match those of HotEase, so a tween does not jump when it moves between the slow
    // pass and the hot set.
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

// Shows the tween at `time`, which includes its delay, and returns true when it is at its end and
// still alive; finishing it is left to the caller. Setters and onUpdate run user code, hence the
// serial kept from the start.
bool TweenManager::Render(uint32_t index, double time, bool forceEnd) {
    TweenSlot& s = slot(index);
    const uint64_t serial = cold(index).serial;
    const double t = time - s.delay;
    int loop = 0;
    float norm = 0.0f;
    bool done = false;
    if (forceEnd) {
        done = true;
        // An endless tween has no last loop, so it is ended in the one it has reached.
        if (s.loops < 0) {
            loop = s.duration > 0.0f ? static_cast<int>(std::floor(std::max(0.0, t) / s.duration)) : 0;
        } else {
            // With 2 yoyo loops the last is loop 1, which runs backwards, so a forced end leaves
            // the start value.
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
        // An endless tween without duration is never done: it shows its end value at every step
        // until it is killed.
        done = s.loops >= 0;
        loop = std::max(1, s.loops) - 1;
        norm = 1.0f;
    } else {
        const double full = s.loops < 0 ? std::numeric_limits<double>::infinity()
                                        : static_cast<double>(s.duration) * std::max(1, s.loops);
        // The end has its own branch because the division below would give the loop after the
        // last: at t = 6 with 3 loops of 2 s it would give loop 3 at 0 instead of loop 2 at 1.
        if (t >= full) {
            done = true;
            loop = std::max(1, s.loops) - 1;
            norm = 1.0f;
        } else {
            // With t = 3.5 and a duration of 2, loops is 1 and norm is (3.5 - 2) / 2 = 0.75. In a
            // yoyo that loop runs backwards, so n becomes 0.25.
            const double loops = std::floor(t / s.duration);
            loop = static_cast<int>(loops);
            norm = static_cast<float>((t - loops * s.duration) / s.duration);
            norm = std::clamp(norm, 0.0f, 1.0f);
        }
    }
    StartIfNeeded(s);
    const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1) != 0;
    const float n = backwards ? 1.0f - norm : norm;
    if (s.kind == TweenKind::Sequence) {
        // The ease is bypassed at the end, so the timeline reaches its full duration and its last
        // children finish, even under a curve that ends somewhere other than 1.
        const float position = (n >= 1.0f ? 1.0f : Eased(index, n)) * s.duration;
        RenderTimeline(index, loop, position);
    } else {
        const float e = Eased(index, n);
        const int increments = s.loopType == LoopType::Incremental ? loop : 0;
        // A curve may end at a value other than 1, so with one the exact end value is not forced.
        ApplyValue(s, e, increments, n >= 1.0f && !s.Has(TweenSlot::kCurve));
    }
    if (!AliveAs(index, serial)) return false;
    if (s.Has(TweenSlot::kHasUpdate)) Invoke(index, &TweenCold::onUpdate, true);
    // onUpdate may have killed the tween; false then keeps the caller from finishing it again.
    return done && AliveAs(index, serial);
}

// Plays on from where the sequence last stood, kept in seqLoop and seqPosition, so that callbacks
// and children passed on the way get their turn.
void TweenManager::RenderTimeline(uint32_t index, int loop, float position) {
    TweenSlot& s = slot(index);
    TweenCold& c = cold(index);
    const uint64_t serial = c.serial;
    auto alive = [&] { return AliveAs(index, serial); };
    // In a step from loop 0 to loop 10, loops 0 to 3 are played and 4 to 9 are skipped.
    int guard = 0;
    while (c.seqLoop < loop) {
        const bool backwards = s.loopType == LoopType::Yoyo && (c.seqLoop & 1) != 0;
        const float end = backwards ? 0.0f : s.duration;
        Advance(index, c.seqPosition, end, s.Has(TweenSlot::kFreshLoop));
        if (!alive()) return;
        // Callbacks lying exactly at the starting point belong to the first stretch of a loop
        // only; with the flag left on, the next stretch could run one again.
        s.flags &= ~TweenSlot::kFreshLoop;
        c.seqPosition = end;
        // A huge step skips whole loops rather than replaying each of them.
        c.seqLoop = ++guard > 3 ? loop : c.seqLoop + 1;
        // A yoyo turns round where it stands. The other types put the children back to their start
        // and begin at 0 again, callbacks placed at 0 included.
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

// Kills without onKill, as the linked object is already gone.
bool TweenManager::CheckLink(uint32_t index) {
    TweenSlot& s = slot(index);
    if (s.link && !s.link->alive) {
        MarkKilled(index, false);
        return false;
    }
    return true;
}

// Moves the timeline over one stretch, visiting children in the order they were added, or in
// reverse on the way back. References into the sequence outlast a callback that kills it, because
// its data is freed only in Reclaim.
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
                // The stretch excludes `from` and includes `to`: a callback at 1.0 runs in the
                // step from 0.9 to 1.0 and not again from 1.0 to 1.1.
                if ((p > from || (includeFrom && p == from)) && p <= to) {
                    ch.callback();
                    if (!alive()) return;
                }
                continue;
            }
            if (!AliveAs(ch.index, ch.serial) || !CheckLink(ch.index)) continue;
            TweenSlot& c = slot(ch.index);
            // Time within the child's slot, its own delay still included, as Render expects.
            const float localTo = to - ch.start;
            if (localTo < 0.0f) continue;
            // The child was finished before this stretch; rendering it again would overwrite what
            // a later child has since written to the same property.
            if (from - ch.start >= ch.length && c.Has(TweenSlot::kDoneInSequence)) continue;
            // Reaching the end of its slot finishes the child exactly, whatever the rounding.
            const bool done = Render(ch.index, std::min(localTo, ch.length), localTo >= ch.length);
            if (!alive()) return;
            // The flag gives one onComplete per pass over the child. The callback is kept, because
            // a further loop of the sequence completes the child again.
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
                // Mirrors the forward test, including `to` but not `from`, so a callback at a
                // turning point does not run on both sides of the turn.
                if (p >= to && p < from) {
                    ch.callback();
                    if (!alive()) return;
                }
                continue;
            }
            if (!AliveAs(ch.index, ch.serial) || !CheckLink(ch.index)) continue;
            TweenSlot& c = slot(ch.index);
            // A child that has not started has nothing to undo, and one starting after `from` lies
            // outside the stretch.
            if (!c.Has(TweenSlot::kStarted) || from - ch.start < 0.0f) continue;
            const float localTo = std::max(0.0f, to - ch.start);
            // Back inside its slot, the child may complete again on the next way forward.
            if (localTo < ch.length) c.flags &= ~TweenSlot::kDoneInSequence;
            Render(ch.index, std::min(localTo, ch.length), false);
            if (!alive()) return;
        }
    }
}

// Goes from the last child to the first, so where several write the same property the start value
// of the earliest one added is written last and stands.
void TweenManager::Rewind(uint32_t index) {
    const uint64_t serial = cold(index).serial;
    std::vector<SequenceChild>& children = cold(index).sequence->children;
    for (size_t i = children.size(); i-- > 0;) {
        SequenceChild& ch = children[i];
        if (ch.callback || !AliveAs(ch.index, ch.serial)) continue;
        TweenSlot& c = slot(ch.index);
        c.flags &= ~TweenSlot::kDoneInSequence;
        if (!c.Has(TweenSlot::kStarted)) continue;
        if (c.kind == TweenKind::Sequence) {
            // A nested sequence has no value of its own: its children are rewound first, then its
            // place on the timeline is reset.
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

// onComplete runs while the tween is still alive. If it kills its own tween, onKill has run by
// then, and the check prevents a second kill.
void TweenManager::Finish(uint32_t index) {
    const uint64_t serial = cold(index).serial;
    Invoke(index, &TweenCold::onComplete, false);
    if (AliveAs(index, serial)) MarkKilled(index, true);
}

void TweenManager::MarkKilled(uint32_t index, bool callOnKill) {
    TweenSlot& s = slot(index);
    if (!Alive(s)) return;
    if (s.Has(TweenSlot::kHot)) RemoveHot(index);
    // Set before the children and onKill are reached, so a callback that kills this tween again
    // returns at the check above and the slot enters killed_ once.
    s.flags |= TweenSlot::kKilled;
    killed_.push_back(index);
    TweenCold& c = cold(index);
    if (s.kind == TweenKind::Sequence && c.sequence) {
        for (SequenceChild& ch : c.sequence->children) {
            if (ch.callback) continue;
            // A child may have died on its own and its slot gone to another tween; the serial
            // keeps that one from being killed here.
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
    // Brings `elapsed` up to date from the hot clock and moves the tween to the slow list before
    // it is rendered at its end.
    if (s.Has(TweenSlot::kHot)) Evict(index);
    // With its object gone, the tween must not write an end value.
    if (!CheckLink(index)) return;
    const uint64_t serial = cold(index).serial;
    // An endless tween ends from the time it has reached; others are moved on to their full
    // length, delay included.
    const double end = s.loops < 0 ? s.elapsed : static_cast<double>(Length(s));
    s.elapsed = std::max(s.elapsed, end);
    Render(index, s.elapsed, true);
    if (AliveAs(index, serial)) Finish(index);
}

void TweenManager::Append(uint32_t sequence, float at, uint32_t child, bool moveAppendPoint) {
    // Walks from the sequence up through its parents: adding a sequence to itself or to one nested
    // inside it would make a cycle that Advance could not leave.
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
    // Negative positions move to 0, and so does NaN, since std::max keeps its first argument when
    // the comparison fails.
    at = std::max(0.0f, at);
    c.flags |= TweenSlot::kNested;
    // From here the sequence alone drives the child: the slow pass skips nested tweens, and time
    // or a pause of the child's own no longer counts.
    c.flags &= ~TweenSlot::kPaused;
    c.elapsed = 0.0;
    cold(child).parent = sequence;
    // Measured once: the child's slot on the timeline keeps this length even if its delay or loops
    // are set later.
    const float length = Length(c);
    SequenceChild ch;
    ch.index = child;
    ch.serial = cold(child).serial;
    ch.start = at;
    ch.length = length;
    SequenceData& data = *cold(sequence).sequence;
    data.children.push_back(std::move(ch));
    if (moveAppendPoint) data.lastAppendStart = at;
    // A tween with delay 0.25 and 2 loops of 0.5 s has length 1.25; inserted at 1.5 into a 2 s
    // sequence, it stretches it to 2.75.
    seq.duration = std::max(seq.duration, at + length);
}

void TweenManager::AppendCallback(uint32_t sequence, float at, std::function<void()> callback,
                                  bool moveAppendPoint) {
    TweenSlot& seq = slot(sequence);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("Callbacks cannot be added to a sequence that has started");
        return;
    }
    // A child counts as a callback only when its function is set, so an empty one would be taken
    // for a tween.
    if (!callback) return;
    SequenceChild ch;
    ch.start = std::max(0.0f, at);
    ch.callback = std::move(callback);
    SequenceData& data = *cold(sequence).sequence;
    if (moveAppendPoint) data.lastAppendStart = ch.start;
    seq.duration = std::max(seq.duration, ch.start);
    data.children.push_back(std::move(ch));
}

void TweenManager::ShiftSequence(uint32_t sequence, float seconds) {
    TweenSlot& seq = slot(sequence);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("A sequence that has started cannot be changed");
        return;
    }
    seconds = std::max(0.0f, seconds);
    SequenceData& data = *cold(sequence).sequence;
    // All starts move together, so children keep their spacing: starts 0 and 1 shifted by 0.5
    // become 0.5 and 1.5. The append point moves too, so a later Join still lines up.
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
        // Nested tweens are killed without completing, which is what Kill would do with them
        // anyway, only without its warning.
        Kill(index, complete && !s.Has(TweenSlot::kNested));
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    // In creation order, as their completions would have run had they ended together (the slow list
    // is not reordered under a running pass).
    for (size_t g = 0; g < kHotGroups; ++g)
        for (size_t p = hot_[g].size(); p-- > 0;)
            if (hot_[g].index[p] != UINT32_MAX) Evict(hot_[g].index[p]);
    // Not during a step: its loop walks slow_ by position, and a sort under it would make it skip
    // some entries and repeat others.
    if (slowUnsorted_ && !stepping_) {
        std::sort(slow_.begin(), slow_.end(),
                  [this](uint32_t a, uint32_t b) { return cold(a).serial < cold(b).serial; });
        slowUnsorted_ = false;
    }
    // Taken before the loop, so tweens created by the callbacks it runs are left alive.
    const size_t count = slow_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = slow_[i];
        TweenSlot& s = slot(index);
        if (Alive(s) && !s.Has(TweenSlot::kNested)) Kill(index, complete);
    }
}

// Looks at every slot, so nested tweens count too. A tween whose object has died is left out even
// before a pass marks it killed.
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

// --- the hot set ---------------------------------------------------------------------------------

namespace {

// Where a target entry removed during its group's loop points until the loop ends.
class NullTarget final : public TweenTarget {
public:
    void Start() override {}
    void Apply(float, int, bool) override {}
};
// One instance serves every removed entry, since it holds no state.
NullTarget g_nullTarget;
void NullSink(const void*, float) {}
// Returns the next index, so the sink loop passes over the entry and goes on.
size_t NullRun(const FloatCall*, const float*, size_t i, size_t, const uint64_t*, uint64_t) {
    return i + 1;
}

// The ease class is fixed at compile time, so the loops over the common eases carry no switch for
// each entry.
template <EaseClass E>
inline float HotEase(float t, Ease ease, float overshoot) {
    using C = EaseClass;
    if constexpr (E == C::Linear) {
        return t;
    } else if constexpr (E == C::InQuad) {
        return t * t;
    } else if constexpr (E == C::OutQuad) {
        return t * (2.0f - t);
    } else if constexpr (E == C::InCubic) {
        return t * t * t;
    } else {
        return EvaluateEase(ease, t, overshoot);
    }
}

}  // namespace

// Packs clock, kind and ease class into one number, the ease class varying fastest, so that
// StepHot gets it back with a modulo. Every entry of a group can then share one clock and one loop
// body.
uint8_t TweenManager::GroupOf(const TweenSlot& s, bool sink) {
    EaseClass e = EaseClass::Other;
    switch (s.ease) {
        case Ease::Linear:
            e = EaseClass::Linear;
            break;
        case Ease::InQuad:
            e = EaseClass::InQuad;
            break;
        case Ease::OutQuad:
            e = EaseClass::OutQuad;
            break;
        case Ease::InCubic:
            e = EaseClass::InCubic;
            break;
        default:
            break;
    }
    const size_t clock = s.Has(TweenSlot::kUnscaled) ? 1 : 0;
    const size_t kind = s.kind == TweenKind::FloatPointer ? kHotPointer : sink ? kHotSink : kHotTarget;
    return static_cast<uint8_t>((clock * kHotKinds + kind) * kEaseClasses + static_cast<size_t>(e));
}

bool TweenManager::Admissible(const TweenSlot& s) const {
    constexpr uint16_t kNot = TweenSlot::kPaused | TweenSlot::kKilled | TweenSlot::kNested | TweenSlot::kInPool |
                              TweenSlot::kHasUpdate | TweenSlot::kCurve | TweenSlot::kHot |
                              TweenSlot::kCreatedInFrame;
    // Among the masked flags kStarted must be set and all others clear. The hot loops know nothing
    // of loops, curves, onUpdate or pauses, so a tween using them stays in the slow pass.
    if ((s.flags & (kNot | TweenSlot::kStarted)) != TweenSlot::kStarted || s.loops != 1) return false;
    if (s.kind == TweenKind::FloatPointer ? s.value == nullptr : s.kind != TweenKind::Target || !s.target)
        return false;
    if (s.link && !s.link->alive) return false;
    // Under way: the hot loop steps it the way the slow pass would.
    const float t = static_cast<float>(s.elapsed) - s.delay;
    return t >= 0.0f && t < s.duration;
}

// Copies what the loop needs into the group's arrays, which stay parallel: position hotPos in each
// filled array belongs to this tween.
void TweenManager::Admit(uint32_t index) {
    TweenSlot& s = slot(index);
    TweenTarget::FloatSink sink;
    const bool isSink = s.kind == TweenKind::Target && s.target->AsFloatSink(sink);
    const uint8_t group = GroupOf(s, isSink);
    HotGroup& g = hot_[group];
    s.hotGroup = group;
    s.hotPos = static_cast<uint32_t>(g.size());
    s.flags |= TweenSlot::kHot;
    // The tween stays in slow_ for now, because Step is still walking that list; the flag has it
    // removed at the end of the step.
    slowDirty_ = true;
    // Keeps the moment of time 0 instead of a running sum: at clock 10 with 0.25 elapsed the
    // origin is 9.75, and at clock 10.5 the elapsed time reads as 0.75 with nothing updated per
    // tween.
    g.origin.push_back(clocks_[GroupClock(group)] - s.elapsed);
    g.delay.push_back(s.delay);
    g.duration.push_back(s.duration);
    g.invDuration.push_back(s.invDuration);
    if (GroupIsPointer(group)) {
        g.from.push_back(s.from);
        g.to.push_back(s.to);
        g.value.push_back(s.value);
    } else if (isSink) {
        // The values are copied out of the target, which works because an admissible tween has
        // started and its start value is fixed.
        g.from.push_back(sink.from);
        g.to.push_back(sink.to);
        g.sink.push_back(sink.call);
    } else {
        g.target.push_back(s.target);
    }
    // Only the mixed group stores ease and overshoot; in the others the group number already says
    // which ease applies.
    if (group % kEaseClasses == static_cast<size_t>(EaseClass::Other)) {
        g.ease.push_back(s.ease);
        g.overshoot.push_back(s.overshoot);
    }
    g.index.push_back(index);
}

void TweenManager::SwapRemove(size_t group, size_t pos) {
    HotGroup& g = hot_[group];
    const size_t last = g.size() - 1;
    auto move = [pos, last](auto& v) {
        // An array this kind of group does not fill stays empty and is left alone.
        if (v.empty()) return;
        v[pos] = v[last];
        v.pop_back();
    };
    // The last entry moves into the gap, so its tween must learn the new position. With 5 entries
    // and position 1 removed, entry 4 becomes entry 1. An entry marked UINT32_MAX has no tween to
    // tell.
    if (pos != last && g.index[last] != UINT32_MAX) slot(g.index[last]).hotPos = static_cast<uint32_t>(pos);
    move(g.origin);
    move(g.delay);
    move(g.duration);
    move(g.invDuration);
    move(g.from);
    move(g.to);
    move(g.value);
    move(g.target);
    move(g.sink);
    move(g.ease);
    move(g.overshoot);
    move(g.index);
}

void TweenManager::RemoveHot(uint32_t index) {
    TweenSlot& s = slot(index);
    s.flags &= ~TweenSlot::kHot;
    const size_t group = s.hotGroup;
    HotGroup& g = hot_[group];
    // Shrinking the arrays now would move an entry the loop has not reached to a place it has
    // passed, or pull the end from under it.
    if (static_cast<int>(group) == iterating_) {
        // The loop is walking this group: the entry stays, harmless, until the loop ends.
        switch (GroupKind(group)) {
            case kHotPointer:
                g.value[s.hotPos] = &sink_;
                break;
            case kHotSink:
                // Only the functions: the state may belong to the callback that is running now.
                g.sink[s.hotPos].invoke = NullSink;
                g.sink[s.hotPos].run = NullRun;
                break;
            default:
                g.target[s.hotPos] = &g_nullTarget;
                break;
        }
        // Marks the entry as ownerless, so later walks over the group skip it and its slot can be
        // reused.
        g.index[s.hotPos] = UINT32_MAX;
        pendingRemoval_.push_back(s.hotPos);
        return;
    }
    SwapRemove(group, s.hotPos);
}

void TweenManager::ListSlow(uint32_t index) {
    TweenSlot& s = slot(index);
    // Keeps the list at one entry per slot; a second one would step the tween twice in a frame.
    if (s.Has(TweenSlot::kInSlow)) return;
    s.flags |= TweenSlot::kInSlow;
    slow_.push_back(index);
    slowUnsorted_ = true;
}

void TweenManager::Evict(uint32_t index) {
    TweenSlot& s = slot(index);
    if (!s.Has(TweenSlot::kHot)) return;
    // Read before the removal, because the origin it is worked out from goes with the hot entry.
    s.elapsed = Elapsed(index);
    RemoveHot(index);
    ListSlow(index);
}

double TweenManager::Elapsed(uint32_t index) {
    const TweenSlot& s = slot(index);
    if (!s.Has(TweenSlot::kHot)) return s.elapsed;
    // For a hot tween the slot's own `elapsed` is out of date; the true time is the group's clock
    // minus the stored origin.
    return clocks_[GroupClock(s.hotGroup)] - hot_[s.hotGroup].origin[s.hotPos];
}

size_t TweenManager::hotCount() const {
    size_t count = 0;
    for (const HotGroup& g : hot_)
        count += g.size();
    return count;
}

// No user code runs here, so nothing changes the group under the loop.
template <EaseClass E>
size_t TweenManager::StepPointers(HotGroup& g, double clock) {
    const size_t n = g.size();
    const double* origin = g.origin.data();
    const float* delay = g.delay.data();
    const float* duration = g.duration.data();
    const float* inv = g.invDuration.data();
    const float* from = g.from.data();
    const float* to = g.to.data();
    float* const* value = g.value.data();
    const Ease* ease = g.ease.data();
    const float* overshoot = g.overshoot.data();
    uint32_t* ended = scratch_.data();
    size_t endedCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(clock - origin[i]) - delay[i];
        float e;
        if constexpr (E == EaseClass::Other)
            e = HotEase<E>(std::min(t * inv[i], 1.0f), ease[i], overshoot[i]);
        else
            e = HotEase<E>(std::min(t * inv[i], 1.0f), Ease::Linear, 0.0f);
        // At its end the slow pass writes the exact end value over this one.
        *value[i] = from[i] + (to[i] - from[i]) * e;
        // Written at every turn but kept only when the count moves on, which avoids a branch. With
        // 3 entries of which only entry 1 has ended, ended[0] gets 0, then 1, the count becomes 1,
        // and the 2 written to ended[1] is ignored.
        ended[endedCount] = static_cast<uint32_t>(i);
        endedCount += t >= duration[i] ? 1 : 0;
    }
    return endedCount;
}

// Setters run user code, which may kill, pause or destroy anything: removals from this group wait
// for the loop to end, and a death of a linked object is looked at right after the setter that
// caused it.
template <EaseClass E>
size_t TweenManager::StepTargets(size_t group, double clock) {
    HotGroup& g = hot_[group];
    // The count and array pointers hold for the whole loop: removals wait until it ends, and Admit
    // is called only from the slow pass after it.
    const size_t n = g.size();
    const double* origin = g.origin.data();
    const float* delay = g.delay.data();
    const float* duration = g.duration.data();
    const float* inv = g.invDuration.data();
    TweenTarget* const* target = g.target.data();
    const Ease* ease = g.ease.data();
    const float* overshoot = g.overshoot.data();
    uint32_t* ended = scratch_.data();
    size_t endedCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(clock - origin[i]) - delay[i];
        // Not applied here: the slow pass writes the exact end value and runs the completion in
        // creation order.
        if (t >= duration[i]) {
            ended[endedCount++] = static_cast<uint32_t>(i);
            continue;
        }
        float e;
        if constexpr (E == EaseClass::Other)
            e = HotEase<E>(std::min(t * inv[i], 1.0f), ease[i], overshoot[i]);
        else
            e = HotEase<E>(std::min(t * inv[i], 1.0f), Ease::Linear, 0.0f);
        target[i]->Apply(e, 0, false);
        // Swaps in the null target for tweens whose object this setter destroyed, before the loop
        // reaches them.
        if (Lifetime::watchedDeaths != seenDeaths_) [[unlikely]]
            DropDeadLinks();
    }
    return endedCount;
}

// The values first, with no user code, then the callbacks, skipping the tweens at their end (the
// slow pass finishes those).
template <EaseClass E>
size_t TweenManager::StepSinks(size_t group, double clock) {
    HotGroup& g = hot_[group];
    const size_t n = g.size();
    const double* origin = g.origin.data();
    const float* delay = g.delay.data();
    const float* duration = g.duration.data();
    const float* inv = g.invDuration.data();
    const float* from = g.from.data();
    const float* to = g.to.data();
    const Ease* ease = g.ease.data();
    const float* overshoot = g.overshoot.data();
    float* values = sinkValues_.data();
    uint32_t* ended = scratch_.data();
    // Normalised time, then the eased value, in two loops with no branch so that they vectorise
    // (an ease right after the clamp gets split into branches); the same sums as Render's.
    // Most frames end no tween: the first loop only counts the ends, and a second look lists them.
    size_t endedCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(clock - origin[i]) - delay[i];
        values[i] = std::min(t * inv[i], 1.0f);
        endedCount += t >= duration[i] ? 1 : 0;
    }
    for (size_t i = 0; i < n; ++i) {
        float e;
        if constexpr (E == EaseClass::Other)
            e = HotEase<E>(values[i], ease[i], overshoot[i]);
        else
            e = HotEase<E>(values[i], Ease::Linear, 0.0f);
        values[i] = from[i] + (to[i] - from[i]) * (0.0f + e);  // as Apply computes it
    }
    if (endedCount > 0) {
        endedCount = 0;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(clock - origin[i]) - delay[i];
            ended[endedCount] = static_cast<uint32_t>(i);
            endedCount += t >= duration[i] ? 1 : 0;
        }
    }
    // A run of callbacks of one type is one call. Entries are read afresh after every callback: a
    // removal during the loop points an entry at NullRun.
    const FloatCall* call = g.sink.data();
    size_t i = 0;
    // The ended entries cut the group into stretches, with one more after the last of them. For n
    // = 6 and ended entries 2 and 4 these are [0, 2), [3, 4) and [5, 6).
    for (size_t k = 0; k <= endedCount; ++k) {
        const size_t stop = k < endedCount ? ended[k] : n;
        while (i < stop) {
            // Starts at i and returns the index to go on from, which may be several entries
            // further.
            i = call[i].run(call, values, i, stop, &Lifetime::watchedDeaths, seenDeaths_);
            if (Lifetime::watchedDeaths != seenDeaths_) [[unlikely]]
                DropDeadLinks();
        }
        ++i;  // the one at its end
    }
    return endedCount;
}

void TweenManager::StepHot(size_t group) {
    HotGroup& g = hot_[group];
    if (g.size() == 0) return;
    // Grow has reserved this much already, so the resize does not allocate during a frame.
    if (scratch_.size() < g.size() + 1) scratch_.resize(g.size() + 1);
    if (GroupKind(group) == kHotSink && sinkValues_.size() < g.size()) sinkValues_.resize(g.size());
    const double clock = clocks_[GroupClock(group)];
    // While this is set, RemoveHot only neutralises entries of this group instead of moving them.
    iterating_ = static_cast<int>(group);
    size_t ended = 0;
    // Kind and ease are chosen once for the whole group, leaving the loops themselves free of that
    // choice.
    auto step = [&]<EaseClass E>() {
        switch (GroupKind(group)) {
            case kHotPointer:
                return StepPointers<E>(g, clock);
            case kHotSink:
                return StepSinks<E>(group, clock);
            default:
                return StepTargets<E>(group, clock);
        }
    };
    switch (static_cast<EaseClass>(group % kEaseClasses)) {
        case EaseClass::Linear:
            ended = step.operator()<EaseClass::Linear>();
            break;
        case EaseClass::InQuad:
            ended = step.operator()<EaseClass::InQuad>();
            break;
        case EaseClass::OutQuad:
            ended = step.operator()<EaseClass::OutQuad>();
            break;
        case EaseClass::InCubic:
            ended = step.operator()<EaseClass::InCubic>();
            break;
        default:
            ended = step.operator()<EaseClass::Other>();
            break;
    }
    iterating_ = -1;
    // Ended ones are handed to the slow pass by serial; the entries stay until then.
    for (size_t k = 0; k < ended; ++k) {
        // A callback later in the same loop may have removed an entry already listed as ended; it
        // is marked UINT32_MAX and dropped here.
        const uint32_t index = g.index[scratch_[k]];
        if (index != UINT32_MAX) finished_.emplace_back(cold(index).serial, index);
    }
    if (!pendingRemoval_.empty()) {
        // Highest first: the entry swapped in from the end is never one still waiting.
        std::sort(pendingRemoval_.begin(), pendingRemoval_.end(), std::greater<>());
        // With 5 entries and 1, 3 and 4 waiting, 4 and 3 come off the end and entry 2 then fills
        // position 1. Starting with 1 would have moved entry 4 there, although it was to be
        // removed.
        for (uint32_t pos : pendingRemoval_)
            SwapRemove(group, pos);
        pendingRemoval_.clear();
    }
}

// Covers the hot set only, as the slow pass checks each link itself. The walk goes from the back,
// so the entry a removal swaps in has already been looked at.
void TweenManager::DropDeadLinks() {
    seenDeaths_ = Lifetime::watchedDeaths;
    for (HotGroup& g : hot_) {
        for (size_t p = g.size(); p-- > 0;) {
            const uint32_t index = g.index[p];
            if (index == UINT32_MAX) continue;
            const TweenSlot& s = slot(index);
            if (s.link && !s.link->alive) MarkKilled(index, false);
        }
    }
}

// Renders once more through the slow path at the same time, which writes the exact end value
// before the completion runs.
void TweenManager::FinishHot(uint32_t index) {
    TweenSlot& s = slot(index);
    s.elapsed = Elapsed(index);
    RemoveHot(index);
    if (Render(index, s.elapsed, false)) {
        Finish(index);
    } else if (AliveAs(index, cold(index).serial)) {
        // Not quite at its end in double precision: the slow pass takes it from here.
        ListSlow(index);
    }
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    // A callback that gets back here during a step must not start a second one over the same
    // lists.
    if (stepping_) return;
    stepping_ = true;
    const uint64_t frame = Time::frameCount();
    // Moving the two clocks on advances every hot tween at once, as their times are read as clock
    // minus origin.
    clocks_[0] += deltaTime;
    clocks_[1] += unscaledDeltaTime;
    if (Lifetime::watchedDeaths != seenDeaths_) DropDeadLinks();
    if (slowUnsorted_) {
        std::sort(slow_.begin(), slow_.end(),
                  [this](uint32_t a, uint32_t b) { return cold(a).serial < cold(b).serial; });
        slowUnsorted_ = false;
    }
    // Taken before the hot loops: a tween they hand back has had its step this frame.
    const size_t count = slow_.size();
    // Pointer groups first: they run no user code, so a setter below cannot destroy what they write.
    for (size_t g = 0; g < kHotGroups; ++g)
        if (GroupIsPointer(g)) StepHot(g);
    for (size_t g = 0; g < kHotGroups; ++g)
        if (!GroupIsPointer(g)) StepHot(g);
    // Sorts by serial, the first of each pair, which the merge below relies on.
    std::sort(finished_.begin(), finished_.end());

    constexpr uint16_t kSkip =
        TweenSlot::kKilled | TweenSlot::kInPool | TweenSlot::kNested | TweenSlot::kPaused | TweenSlot::kHot;
    // The slow pass, with the hot tweens at their end merged in: ends and callbacks run in creation
    // order. Tweens made by callbacks during the pass wait for the next frame.
    size_t next = 0;
    for (size_t i = 0; i <= count; ++i) {
        // The last turn, past the end of the slow list, uses the largest serial to let the
        // remaining ended tweens through. Slow serials 3 and 8 with ended 5 and 9 run as 3, 5, 8,
        // 9.
        const uint64_t serial = i < count ? cold(slow_[i]).serial : UINT64_MAX;
        for (; next < finished_.size() && finished_[next].first < serial; ++next) {
            const uint32_t index = finished_[next].second;
            // A callback earlier in the pass may have killed or evicted the tween, so it is
            // finished only if it is still the same one and still hot.
            if (AliveAs(index, finished_[next].first) && slot(index).Has(TweenSlot::kHot)) FinishHot(index);
        }
        if (i == count) break;
        const uint32_t index = slow_[i];
        TweenSlot& s = slot(index);
        // A single test lets ordinary tweens through; which flag it was matters only for the rest.
        if (s.flags & (kSkip | TweenSlot::kCreatedInFrame)) {
            if (s.flags & kSkip) continue;
            if (cold(index).createdFrame == frame) continue;
            // The frame of its creation is over, so the flag can go; left on, it would also bar
            // the tween from the hot set.
            s.flags &= ~TweenSlot::kCreatedInFrame;
        }
        if (s.link && !s.link->alive) {
            MarkKilled(index, false);
            continue;
        }
        // Counts the delay too; Render subtracts it.
        s.elapsed += (s.flags & TweenSlot::kUnscaled) ? unscaledDeltaTime : deltaTime;
        if (Render(index, s.elapsed, false)) {
            Finish(index);
        } else if (AliveAs(index, serial) && Admissible(s)) {
            Admit(index);
        }
    }
    finished_.clear();
    stepping_ = false;
    // Has to come before Reclaim: a freed slot still listed here would be in the list twice once
    // Create reused it.
    if (slowDirty_ || !killed_.empty()) {
        std::erase_if(slow_, [this](uint32_t index) {
            TweenSlot& s = slot(index);
            constexpr uint16_t kGone = TweenSlot::kKilled | TweenSlot::kInPool | TweenSlot::kNested | TweenSlot::kHot;
            if (!(s.flags & kGone)) return false;
            s.flags &= ~TweenSlot::kInSlow;
            return true;
        });
        slowDirty_ = false;
    }
    Reclaim();
}

// Targets and callbacks are released here and not when a tween is killed, since one of them may be
// the very code that did the killing. Only now does the slot return to the free list.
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
        if (c.linkHold) --c.linkHold->watchers;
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
