#pragma once

// The tween engine's internals: the pool of tweens and the World system that steps them. Public code
// uses engine/tween/tween.h; the shortcut tweens and tests use this.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/float_callback.h"
#include "engine/tween/tween.h"

namespace engine::internal {

// The property a tween animates. Start captures the start value (when the tween starts, after its
// delay); Apply writes the value at eased progress `e` of loop `loop` (the loop count matters for
// incremental loops only; it is 0 otherwise). `atEnd` is set when e is exactly 1 of that loop, so
// that a finished tween lands exactly on its end value.
class TweenTarget {
public:
    // A float handed straight to a callback, so that the frame loop can skip Apply: what Apply(e,
    // 0, false) does is then call(from + (to - from) * e). `call` stays valid while the target lives.
    struct FloatSink {
        FloatCall call;
        float from = 0.0f, to = 0.0f;
    };

    virtual ~TweenTarget() = default;
    virtual void Start() = 0;
    virtual void Apply(float e, int loop, bool atEnd) = 0;
    // Asked after Start; false when Apply does more than that.
    virtual bool AsFloatSink(FloatSink& /*out*/) const { return false; }
};

class TweenAccess {
public:
    static Tween Make(uint32_t index, uint64_t serial) { return Tween(index, serial); }
    static engine::Sequence MakeSequence(uint32_t index, uint64_t serial) {
        return engine::Sequence(index, serial);
    }
    static uint32_t Index(const Tween& t) { return t.index_; }
    static uint64_t Serial(const Tween& t) { return t.serial_; }
};

enum class TweenKind : uint8_t { FloatPointer, Target, Callback, Sequence };

struct SequenceChild {
    uint32_t index = 0;  // the nested tween; unused for callbacks
    uint64_t serial = 0;
    float start = 0.0f;              // on the sequence's timeline
    float length = 0.0f;             // the nested tween's delay plus all its loops
    std::function<void()> callback;  // set for callbacks
};

struct SequenceData {
    std::vector<SequenceChild> children;
    float lastAppendStart = 0.0f;
};

// The settings and state of a tween. A running tween in the hot set (kHot) is stepped from the
// hot set's arrays instead, and its `elapsed` is brought up to date when it leaves.
struct TweenSlot {
    enum Flags : uint16_t {
        kStarted = 1,  // the start value has been captured
        kPaused = 2,
        kKilled = 4,
        kNested = 8,  // played by its sequence, not on its own
        kUnscaled = 16,
        kDoneInSequence = 32,   // completion already reported during this pass of the parent's timeline
        kFreshLoop = 64,        // a sequence whose timeline restarts at 0: callbacks at 0 fire
        kInPool = 128,          // free, waiting for reuse
        kCreatedInFrame = 256,  // made during the frame in TweenCold::createdFrame: waits for the next
        kHasUpdate = 512,       // an update callback is set
        kCurve = 1024,          // eased by TweenCold::curve
        kHot = 2048,            // stepped by the hot set, at hotGroup / hotPos
        kInSlow = 4096,         // listed in the manager's slow list
    };

    double elapsed = 0.0;  // seconds since the tween began, its delay included
    float delay = 0.0f;
    float duration = 0.0f;
    float from = 0.0f, to = 0.0f;  // FloatPointer
    float overshoot = kDefaultOvershoot;
    float invDuration = 0.0f;  // set when the tween starts; its duration is fixed from then on
    int32_t loops = 1;
    union {
        float* value;         // FloatPointer
        TweenTarget* target;  // Target (owned by TweenCold::target)
    };
    const Lifetime* link = nullptr;
    uint32_t hotPos = 0;
    uint16_t flags = 0;
    uint8_t hotGroup = 0;
    TweenKind kind = TweenKind::Callback;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;

    TweenSlot() : value(nullptr) {}
    bool Has(uint16_t f) const { return (flags & f) != 0; }
};

// Running tweens whose step is nothing but "the value at eased progress": started, on their own,
// playing, one loop, no update callback, no curve. They sit in arrays grouped by clock, kind and
// ease, so that a group steps in one tight loop that reads its arrays and writes only the values.
// A tween's time is the group clock minus its origin: nothing accumulates per tween, so a long
// tween does not drift, and the easing works in single precision from there.
struct HotGroup {
    std::vector<double> origin;  // the group clock's reading when the tween's elapsed time was 0
    std::vector<float> delay, duration, invDuration;
    std::vector<float> from, to;       // FloatPointer
    std::vector<float*> value;         // FloatPointer
    std::vector<TweenTarget*> target;  // Target
    std::vector<FloatCall> sink;       // Target that is a FloatSink, with from, to
    std::vector<Ease> ease;            // the group of other eases
    std::vector<float> overshoot;      // the group of other eases
    std::vector<uint32_t> index;       // the slot; UINT32_MAX once removed during the group's loop
    size_t size() const { return index.size(); }
};

// The rest of a tween: touched when it is made, starts, ends, or runs callbacks.
struct TweenCold {
    uint64_t serial = 0;
    uint64_t createdFrame = 0;
    int32_t seqLoop = 0;  // Sequence: the loop and timeline position rendered last
    float seqPosition = 0.0f;
    uint32_t parent = UINT32_MAX;
    std::unique_ptr<TweenTarget> target;
    std::unique_ptr<SequenceData> sequence;
    std::unique_ptr<AnimationCurve> curve;
    std::function<void()> onUpdate, onComplete, onKill;
    std::shared_ptr<Lifetime> linkHold;
    const Object* linkObject = nullptr;
};

// The eases the hot loops compute in line; the rest go through EvaluateEase.
enum class EaseClass : uint8_t { Linear, InQuad, OutQuad, InCubic, Other, Count };

// One per World (a World service), created with the first tween and joined to the World's tween
// phase. Get and Existing answer for the current World.
class TweenManager final : public IWorldSystem {
public:
    static TweenManager* Get();       // null when no World exists
    static TweenManager* Existing();  // null when no tween was made in this World yet

    TweenManager() = default;
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // New slot, playing, linked to nothing. Returns its index.
    uint32_t Create(TweenKind kind, float duration);
    TweenSlot* Find(uint32_t index, uint64_t serial);  // null when not alive
    TweenSlot& slot(uint32_t index) { return (*chunks_[index >> kChunkShift])[index & kChunkMask]; }
    TweenCold& cold(uint32_t index) { return (*coldChunks_[index >> kChunkShift])[index & kChunkMask]; }

    void Kill(uint32_t index, bool complete);
    // Seconds since the tween began, its delay included, hot or not.
    double Elapsed(uint32_t index);
    // Takes a hot tween back to the slow pass, for a change of its settings or a pause.
    void Evict(uint32_t index);
    void Append(uint32_t sequence, float at, uint32_t child, bool moveAppendPoint);
    void AppendCallback(uint32_t sequence, float at, std::function<void()> callback, bool moveAppendPoint);
    // Moves everything on the sequence's timeline later by `seconds`.
    void ShiftSequence(uint32_t sequence, float seconds);
    int KillLinked(const Object* target, bool complete);
    void KillAll(bool complete);
    int ActiveCount() const;

    // Sizes, for tests and benchmarks.
    size_t capacity() const { return chunks_.size() * kChunkSize; }
    size_t freeCount() const { return free_.size(); }
    size_t hotCount() const;

    void OnPhase(FramePhase phase) override;
    // Steps every playing tween by the given scaled and unscaled time, as the tween phase does.
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    static constexpr uint32_t kChunkShift = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;
    using Chunk = std::array<TweenSlot, kChunkSize>;
    using ColdChunk = std::array<TweenCold, kChunkSize>;

    void Grow();
    bool Alive(const TweenSlot& s) const { return !(s.flags & (TweenSlot::kKilled | TweenSlot::kInPool)); }
    // Renders the tween at `time` (seconds since it began, delay included). Returns true when it
    // has reached its end. Callbacks may run; the slot may be killed when this returns.
    bool Render(uint32_t index, double time, bool forceEnd);
    void ApplyValue(TweenSlot& s, float e, int loop, bool atEnd);
    float Eased(uint32_t index, float n);
    void StartIfNeeded(TweenSlot& s);
    bool AliveAs(uint32_t index, uint64_t serial) {
        return cold(index).serial == serial && Alive(slot(index));
    }
    void RenderTimeline(uint32_t index, int loop, float position);
    void Advance(uint32_t index, float fromPos, float toPos, bool includeFrom);
    void Rewind(uint32_t index);
    void Finish(uint32_t index);  // completion of a top-level tween
    void MarkKilled(uint32_t index, bool callOnKill);
    void Reclaim();
    // The hot set.
    static constexpr size_t kEaseClasses = static_cast<size_t>(EaseClass::Count);
    // Kinds of hot groups: float pointers, float sinks, other targets.
    enum HotKind : size_t { kHotPointer, kHotSink, kHotTarget, kHotKinds };
    static constexpr size_t kHotGroups = 2 * kHotKinds * kEaseClasses;  // clock x kind x ease
    static uint8_t GroupOf(const TweenSlot& s, bool sink);
    static size_t GroupKind(size_t group) { return (group / kEaseClasses) % kHotKinds; }
    static bool GroupIsPointer(size_t group) { return GroupKind(group) == kHotPointer; }
    static size_t GroupClock(size_t group) { return group / (kHotKinds * kEaseClasses); }
    bool Admissible(const TweenSlot& s) const;
    void Admit(uint32_t index);
    void RemoveHot(uint32_t index);  // leaves `elapsed` as it was
    void SwapRemove(size_t group, size_t pos);
    template <EaseClass E>
    size_t StepPointers(HotGroup& g, double clock);
    template <EaseClass E>
    size_t StepTargets(size_t group, double clock);
    template <EaseClass E>
    size_t StepSinks(size_t group, double clock);
    void StepHot(size_t group);
    void DropDeadLinks();
    void FinishHot(uint32_t index);
    void ListSlow(uint32_t index);
    static float Length(const TweenSlot& s);  // delay + every loop
    bool CheckLink(uint32_t index);
    void Invoke(uint32_t index, std::function<void()> TweenCold::*member, bool keep);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::unique_ptr<ColdChunk>> coldChunks_;
    // Top-level tweens outside the hot set, in creation order (sorted again after an eviction).
    std::vector<uint32_t> slow_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> killed_;  // waiting to be reclaimed after the pass
    std::array<HotGroup, kHotGroups> hot_;
    std::array<double, 2> clocks_{};  // scaled and unscaled seconds stepped
    std::vector<uint32_t> scratch_;   // positions that reached their end during a group's loop
    std::vector<float> sinkValues_;   // what a sink group's loop hands to its callbacks
    std::vector<std::pair<uint64_t, uint32_t>> finished_;  // (serial, index) of hot tweens at their end
    std::vector<uint32_t> pendingRemoval_;  // positions in the group being stepped
    uint64_t seenDeaths_ = 0;
    int iterating_ = -1;  // the hot group whose loop is running
    float sink_ = 0.0f;   // where a removed pointer entry writes until its loop ends
    bool slowDirty_ = false;
    bool slowUnsorted_ = false;
    bool stepping_ = false;
};

}  // namespace engine::internal
