#include "engine/tween/internal/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::internal {
namespace {

std::unique_ptr<TweenManager>& Instance() {
    static std::unique_ptr<TweenManager> manager;
    return manager;
}
uint64_t g_serial = 0;

// Tweens belong to one run of the game: a new World starts with none.
void ResetForNewWorld() {
    Instance().reset();
}
[[maybe_unused]] const bool g_hookAdded = (AddWorldResetHook(&ResetForNewWorld), true);

constexpr uint16_t kCreatedInFrame = 256;

}  // namespace

TweenManager* TweenManager::Get() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    auto& manager = Instance();
    if (!manager) {
        manager.reset(new TweenManager());
        world->AddSystem(manager.get());
    }
    return manager.get();
}

TweenManager* TweenManager::Existing() {
    return World::CurrentOrNull() ? Instance().get() : nullptr;
}

TweenManager::~TweenManager() {
    if (World* world = World::CurrentOrNull()) world->RemoveSystem(this);
}

void TweenManager::Grow() {
    const uint32_t base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<Chunk>());
    for (auto& s : *chunks_.back())
        s.flags = TweenSlot::kInPool;
    // Every list holds at most one entry per slot, so reserving here keeps frames allocation-free.
    const size_t cap = capacity();
    active_.reserve(cap);
    free_.reserve(cap);
    killed_.reserve(cap);
    for (uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(base + i);
}

uint32_t TweenManager::Create(TweenKind kind, float duration) {
    if (free_.empty()) Grow();
    const uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = slot(index);
    s.serial = ++g_serial;
    s.elapsed = 0.0;
    s.delay = 0.0f;
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s.overshoot = kDefaultOvershoot;
    s.loops = 1;
    s.createdFrame = Time::frameCount();
    s.link = nullptr;
    s.value = nullptr;
    s.from = s.to = 0.0f;
    s.flags = 0;
    if (World* world = World::CurrentOrNull(); world && world->inFrame()) s.flags |= kCreatedInFrame;
    s.kind = kind;
    s.ease = kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase;
    s.loopType = LoopType::Restart;
    s.seqLoop = 0;
    s.seqPosition = 0.0f;
    s.parent = UINT32_MAX;
    if (kind == TweenKind::Sequence) {
        s.sequence = std::make_unique<SequenceData>();
        s.flags |= TweenSlot::kFreshLoop;
    }
    active_.push_back(index);
    return index;
}

TweenSlot* TweenManager::Find(uint32_t index, uint64_t serial) {
    if (serial == 0 || index >= capacity()) return nullptr;
    TweenSlot& s = slot(index);
    if (s.serial != serial || !Alive(s)) return nullptr;
    if (s.link && !s.link->alive) return nullptr;
    return &s;
}

float TweenManager::Length(const TweenSlot& s) const {
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

void TweenManager::Invoke(TweenSlot& s, std::function<void()> TweenSlot::*member, bool keep) {
    if (!(s.*member)) return;
    // Moved out for the call: the callback may replace itself or kill its own tween.
    std::function<void()> f = std::move(s.*member);
    s.*member = nullptr;
    const uint64_t serial = s.serial;
    f();
    if (keep && s.serial == serial && !(s.flags & (TweenSlot::kKilled | TweenSlot::kInPool)) && !(s.*member))
        s.*member = std::move(f);
}

void TweenManager::StartIfNeeded(TweenSlot& s) {
    if (s.Has(TweenSlot::kStarted)) return;
    s.flags |= TweenSlot::kStarted;
    if (s.kind == TweenKind::FloatPointer) {
        s.from = *s.value;
    } else if (s.kind == TweenKind::Target && s.target) {
        s.target->Start();
    }
}

void TweenManager::ApplyValue(TweenSlot& s, float e, int loop, bool atEnd) {
    if (s.kind == TweenKind::FloatPointer) {
        *s.value = atEnd && loop == 0 ? s.to : s.from + (s.to - s.from) * (static_cast<float>(loop) + e);
    } else if (s.kind == TweenKind::Target && s.target) {
        s.target->Apply(e, loop, atEnd);
    }
}

namespace {
float Eased(const TweenSlot& s, float n) {
    if (s.ease == Ease::Unset && s.curve) return s.curve->Evaluate(n);
    return EvaluateEase(s.ease, n, s.overshoot);
}
}  // namespace

bool TweenManager::Render(uint32_t index, double time, bool forceEnd) {
    TweenSlot& s = slot(index);
    const uint64_t serial = s.serial;
    const double t = time - s.delay;
    int loop = 0;
    float norm = 0.0f;
    bool done = false;
    if (forceEnd) {
        done = true;
        if (s.loops < 0) {
            loop = s.duration > 0.0f ? static_cast<int>(std::floor(std::max(0.0, t) / s.duration)) : 0;
        } else {
            loop = std::max(1, s.loops) - 1;
        }
        norm = 1.0f;
    } else if (t < 0.0) {
        // Inside the delay. A nested tween that has played and is rewound by its sequence shows its
        // start value again.
        if (s.Has(TweenSlot::kStarted) && s.Has(TweenSlot::kNested) && s.kind != TweenKind::Sequence) {
            ApplyValue(s, Eased(s, 0.0f), 0, false);
            if (s.serial == serial && Alive(s)) Invoke(s, &TweenSlot::onUpdate, true);
        }
        return false;
    } else if (s.duration <= 0.0f) {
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
        const float position = (n >= 1.0f ? 1.0f : Eased(s, n)) * s.duration;
        RenderTimeline(index, loop, position);
    } else {
        const float e = Eased(s, n);
        const int increments = s.loopType == LoopType::Incremental ? loop : 0;
        ApplyValue(s, e, increments, n >= 1.0f && s.ease != Ease::Unset);
    }
    if (s.serial != serial || !Alive(s)) return false;
    Invoke(s, &TweenSlot::onUpdate, true);
    return done && s.serial == serial && Alive(s);
}

void TweenManager::RenderTimeline(uint32_t index, int loop, float position) {
    TweenSlot& s = slot(index);
    const uint64_t serial = s.serial;
    auto alive = [&] { return s.serial == serial && Alive(s); };
    int guard = 0;
    while (s.seqLoop < loop) {
        const bool backwards = s.loopType == LoopType::Yoyo && (s.seqLoop & 1) != 0;
        const float end = backwards ? 0.0f : s.duration;
        Advance(index, s.seqPosition, end, s.Has(TweenSlot::kFreshLoop));
        if (!alive()) return;
        s.flags &= ~TweenSlot::kFreshLoop;
        s.seqPosition = end;
        // A huge step skips whole loops rather than replaying each of them.
        s.seqLoop = ++guard > 3 ? loop : s.seqLoop + 1;
        if (s.loopType != LoopType::Yoyo) {
            Rewind(index);
            if (!alive()) return;
            s.seqPosition = 0.0f;
            s.flags |= TweenSlot::kFreshLoop;
        }
    }
    Advance(index, s.seqPosition, position, s.Has(TweenSlot::kFreshLoop));
    if (!alive()) return;
    s.flags &= ~TweenSlot::kFreshLoop;
    s.seqPosition = position;
}

bool TweenManager::CheckLink(uint32_t index) {
    TweenSlot& s = slot(index);
    if (s.link && !s.link->alive) {
        MarkKilled(index, false);
        return false;
    }
    return true;
}

void TweenManager::Advance(uint32_t index, float from, float to, bool includeFrom) {
    TweenSlot& s = slot(index);
    const uint64_t serial = s.serial;
    auto alive = [&] { return s.serial == serial && Alive(s); };
    // Children are never added once the sequence has started, so the list is stable here.
    std::vector<SequenceChild>& children = s.sequence->children;
    const size_t count = children.size();
    if (to >= from) {
        for (size_t i = 0; i < count; ++i) {
            SequenceChild& ch = children[i];
            if (ch.callback) {
                const float p = ch.start;
                if ((p > from || (includeFrom && p == from)) && p <= to) {
                    ch.callback();
                    if (!alive()) return;
                }
                continue;
            }
            TweenSlot& c = slot(ch.index);
            if (c.serial != ch.serial || !Alive(c) || !CheckLink(ch.index)) continue;
            const float localTo = to - ch.start;
            if (localTo < 0.0f) continue;
            if (from - ch.start >= ch.length && c.Has(TweenSlot::kDoneInSequence)) continue;
            // Reaching the end of its slot finishes the child exactly, whatever the rounding.
            const bool done = Render(ch.index, std::min(localTo, ch.length), localTo >= ch.length);
            if (!alive()) return;
            if (done && c.serial == ch.serial && Alive(c) && !c.Has(TweenSlot::kDoneInSequence)) {
                c.flags |= TweenSlot::kDoneInSequence;
                Invoke(c, &TweenSlot::onComplete, true);
                if (!alive()) return;
            }
        }
    } else {
        for (size_t i = count; i-- > 0;) {
            SequenceChild& ch = children[i];
            if (ch.callback) {
                const float p = ch.start;
                if (p >= to && p < from) {
                    ch.callback();
                    if (!alive()) return;
                }
                continue;
            }
            TweenSlot& c = slot(ch.index);
            if (c.serial != ch.serial || !Alive(c) || !CheckLink(ch.index)) continue;
            if (!c.Has(TweenSlot::kStarted) || from - ch.start < 0.0f) continue;
            const float localTo = std::max(0.0f, to - ch.start);
            if (localTo < ch.length) c.flags &= ~TweenSlot::kDoneInSequence;
            Render(ch.index, std::min(localTo, ch.length), false);
            if (!alive()) return;
        }
    }
}

void TweenManager::Rewind(uint32_t index) {
    TweenSlot& s = slot(index);
    const uint64_t serial = s.serial;
    std::vector<SequenceChild>& children = s.sequence->children;
    for (size_t i = children.size(); i-- > 0;) {
        SequenceChild& ch = children[i];
        if (ch.callback) continue;
        TweenSlot& c = slot(ch.index);
        if (c.serial != ch.serial || !Alive(c)) continue;
        c.flags &= ~TweenSlot::kDoneInSequence;
        if (!c.Has(TweenSlot::kStarted)) continue;
        if (c.kind == TweenKind::Sequence) {
            Rewind(ch.index);
            c.seqLoop = 0;
            c.seqPosition = 0.0f;
            c.flags |= TweenSlot::kFreshLoop;
        } else {
            // Shows the start value, also for a child whose own delay puts time 0 before its start.
            Render(ch.index, c.delay, false);
        }
        if (s.serial != serial || !Alive(s)) return;
    }
}

void TweenManager::Finish(uint32_t index) {
    TweenSlot& s = slot(index);
    const uint64_t serial = s.serial;
    Invoke(s, &TweenSlot::onComplete, false);
    if (s.serial == serial && Alive(s)) MarkKilled(index, true);
}

void TweenManager::MarkKilled(uint32_t index, bool callOnKill) {
    TweenSlot& s = slot(index);
    if (!Alive(s)) return;
    s.flags |= TweenSlot::kKilled;
    killed_.push_back(index);
    if (s.kind == TweenKind::Sequence && s.sequence) {
        for (SequenceChild& ch : s.sequence->children) {
            if (ch.callback) continue;
            TweenSlot& c = slot(ch.index);
            if (c.serial == ch.serial) MarkKilled(ch.index, callOnKill);
        }
    }
    if (callOnKill) Invoke(s, &TweenSlot::onKill, false);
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
    const uint64_t serial = s.serial;
    const double end = s.loops < 0 ? s.elapsed : static_cast<double>(Length(s));
    s.elapsed = std::max(s.elapsed, end);
    Render(index, s.elapsed, true);
    if (s.serial == serial && Alive(s)) Finish(index);
}

void TweenManager::Append(uint32_t sequence, float at, uint32_t child, bool moveAppendPoint) {
    TweenSlot& seq = slot(sequence);
    TweenSlot& c = slot(child);
    if (sequence == child) {
        Log::Error("A sequence cannot contain itself");
        return;
    }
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
    c.flags |= TweenSlot::kNested;
    c.flags &= ~TweenSlot::kPaused;
    c.parent = sequence;
    c.elapsed = 0.0;
    const float length = Length(c);
    SequenceChild ch;
    ch.index = child;
    ch.serial = c.serial;
    ch.start = at;
    ch.length = length;
    seq.sequence->children.push_back(std::move(ch));
    if (moveAppendPoint) seq.sequence->lastAppendStart = at;
    seq.duration = std::max(seq.duration, at + length);
}

void TweenManager::AppendCallback(uint32_t sequence, float at, std::function<void()> callback,
                                  bool moveAppendPoint) {
    TweenSlot& seq = slot(sequence);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("Callbacks cannot be added to a sequence that has started");
        return;
    }
    if (!callback) return;
    SequenceChild ch;
    ch.start = std::max(0.0f, at);
    ch.callback = std::move(callback);
    if (moveAppendPoint) seq.sequence->lastAppendStart = ch.start;
    seq.duration = std::max(seq.duration, ch.start);
    seq.sequence->children.push_back(std::move(ch));
}

void TweenManager::ShiftSequence(uint32_t sequence, float seconds) {
    TweenSlot& seq = slot(sequence);
    if (seq.Has(TweenSlot::kStarted)) {
        Log::Error("A sequence that has started cannot be changed");
        return;
    }
    seconds = std::max(0.0f, seconds);
    for (SequenceChild& ch : seq.sequence->children)
        ch.start += seconds;
    seq.sequence->lastAppendStart += seconds;
    seq.duration += seconds;
}

int TweenManager::KillLinked(const Object* target, bool complete) {
    int killed = 0;
    for (uint32_t index = 0; index < capacity(); ++index) {
        TweenSlot& s = slot(index);
        if (!Alive(s) || s.linkObject != target || target == nullptr) continue;
        Kill(index, complete && !s.Has(TweenSlot::kNested));
        ++killed;
    }
    return killed;
}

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
    if (stepping_) return;
    stepping_ = true;
    const uint64_t frame = Time::frameCount();
    // Tweens made by callbacks during the pass wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        TweenSlot& s = slot(index);
        if (s.flags & (TweenSlot::kKilled | TweenSlot::kInPool | TweenSlot::kNested | TweenSlot::kPaused))
            continue;
        if ((s.flags & kCreatedInFrame) && s.createdFrame == frame) continue;
        if (s.link && !s.link->alive) {
            MarkKilled(index, false);
            continue;
        }
        s.elapsed += (s.flags & TweenSlot::kUnscaled) ? unscaledDeltaTime : deltaTime;
        if (Render(index, s.elapsed, false)) Finish(index);
    }
    stepping_ = false;
    std::erase_if(active_, [this](uint32_t index) {
        const TweenSlot& s = slot(index);
        return (s.flags & (TweenSlot::kKilled | TweenSlot::kInPool | TweenSlot::kNested)) != 0;
    });
    Reclaim();
}

void TweenManager::Reclaim() {
    for (uint32_t index : killed_) {
        TweenSlot& s = slot(index);
        s.target.reset();
        s.sequence.reset();
        s.curve.reset();
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.onKill = nullptr;
        s.linkHold.reset();
        s.linkObject = nullptr;
        s.link = nullptr;
        s.value = nullptr;
        s.flags = TweenSlot::kInPool;
        free_.push_back(index);
    }
    killed_.clear();
}

}  // namespace engine::internal
