// Per-tween cost of stepping many eased float tweens for 600 frames: the engine's pointer form and
// its callback form, tweeny doing the same work, and a hand-written loop over plain arrays (the
// floor). Prints nanoseconds per tween update, the ratios, and heap allocations per frame after
// warm-up (counted by replacing the global operator new).
//
// The floor adds the frame time, eases and stores each value straight into an array; it makes no
// call, so both engine forms are measured against it, and the callback form's ratio includes the
// one call a value that it exists for. For scale, a second plain loop does the floor's work and
// stores through a call to a function it cannot see (no ratio is taken against it).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#ifdef SY_HAVE_TWEENY
#include <tweeny/tweeny.h>
#include <cstdint>  // tweeny's headers need it first on this compiler
#endif

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace {

// Atomic because any thread may call operator new. Only the difference between two readings is
// used, so allocations made before the timed frames do not matter.
std::atomic<uint64_t> g_allocations{0};

constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;
// With the warm-up frame a run covers 601 frames, about 10 s of tween time, so no tween gets much
// past half way. Raising kFrames to 1200 would let tweens finish and stop costing anything.
constexpr float kDuration = 20.0f;  // longer than the run: every tween steps every frame
constexpr int kRepeats = 3;         // best of

// Each frame function stores one result here. The volatile write keeps the compiler from dropping
// the work as unused.
volatile float g_sink = 0.0f;

using Clock = std::chrono::steady_clock;

struct Result {
    double nsPerUpdate = 0.0;
    double allocationsPerFrame = 0.0;
};

// Each repeat builds fresh state through setup, which returns an owning pointer, and releases it
// before the next repeat begins. Setup and the first frame stay outside both the clock and the
// allocation count, so one-time costs do not weigh on the per-frame figures.
template <class Setup, class Frame>
Result Measure(int n, Setup setup, Frame frame) {
    Result best{1e300, 0.0};
    for (int r = 0; r < kRepeats; ++r) {
        auto state = setup(n);
        frame(*state);  // warm-up
        const uint64_t allocsBefore = g_allocations.load();
        const auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f)
            frame(*state);
        const auto end = Clock::now();
        const uint64_t allocs = g_allocations.load() - allocsBefore;
        // The time is spread over every tween of every frame: 10000 tweens for 600 frames are 6
        // million updates, so a run of 60 ms gives 10 ns per update.
        const double ns =
            std::chrono::duration<double, std::nano>(end - start).count() / (double(n) * kFrames);
        // The allocation count comes from the fastest repeat, not from the lowest count seen. The
        // start value of 1e300 lets the first repeat win.
        if (ns < best.nsPerUpdate) best = {ns, double(allocs) / kFrames};
    }
    return best;
}

// --- the engine ---------------------------------------------------------------------------------

struct EngineState {
    engine::World world;
    std::vector<float> values;
};

std::unique_ptr<EngineState> EnginePointerSetup(int n) {
    auto s = std::make_unique<EngineState>();
    // The vector gets its final size before addresses are taken. Resizing it later could move the
    // floats and leave the tweens writing through dangling pointers.
    s->values.assign(n, 0.0f);
    for (int i = 0; i < n; ++i)
        engine::Tweens::To(&s->values[i], 1.0f, kDuration).SetEase(engine::Ease::OutQuad);
    return s;
}

std::unique_ptr<EngineState> EngineCallbackSetup(int n) {
    auto s = std::make_unique<EngineState>();
    s->values.assign(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        // The callback captures this pointer by value, so it stays valid after the loop variable
        // is gone, for as long as the vector is not resized.
        float* v = &s->values[i];
        engine::TweenValues::Float(0.0f, 1.0f, kDuration, [v](float x) {
            *v = x;
        }).SetEase(engine::Ease::OutQuad);
    }
    return s;
}

// One world tick steps all the tweens; reading the middle value afterwards makes the result
// observable.
void EngineFrame(EngineState& s) {
    s.world.Tick(kDt);
    g_sink = s.values[s.values.size() / 2];
}

// --- tweeny -------------------------------------------------------------------------------------

#ifdef SY_HAVE_TWEENY
struct TweenyState {
    std::vector<tweeny::tween<float>> tweens;
    std::vector<float> values;
};

std::unique_ptr<TweenyState> TweenySetup(int n) {
    auto s = std::make_unique<TweenyState>();
    s->values.assign(n, 0.0f);
    s->tweens.reserve(n);
    // 20 s becomes 20000 ms, which fits the 16-bit limit of 65535. A kDuration above about 65 s
    // would not.
    const auto ms = static_cast<uint16_t>(kDuration * 1000.0f);
    for (int i = 0; i < n; ++i)
        s->tweens.push_back(tweeny::from(0.0f).to(1.0f).during(ms).via(tweeny::easing::quadraticOut));
    return s;
}

void TweenyFrame(TweenyState& s) {
    // Durations are whole milliseconds in tweeny.
    constexpr int32_t kStepMs = 16;
    // The integer step advances by time, whereas a float argument would be taken as progress. At
    // 16 ms a step, 601 frames reach 9616 ms, so these tweens do not finish either.
    for (size_t i = 0; i < s.tweens.size(); ++i)
        s.values[i] = s.tweens[i].step(kStepMs);
    g_sink = s.values[s.values.size() / 2];
}
#endif

// --- the floor ----------------------------------------------------------------------------------

struct FloorState {
    std::vector<float> elapsed, from, to, values;
};

std::unique_ptr<FloorState> FloorSetup(int n) {
    auto s = std::make_unique<FloorState>();
    s->elapsed.assign(n, 0.0f);
    s->from.assign(n, 0.0f);
    s->to.assign(n, 1.0f);
    s->values.assign(n, 0.0f);
    return s;
}

// Does the same easing with no engine around it: advance the time, clamp the progress to 1, ease,
// interpolate. After 5 s of the 20, t is 0.25 and e is 0.25 * 1.75 = 0.4375, which is also the
// value, as it runs from 0 to 1.
void FloorFrame(FloorState& s) {
    const size_t n = s.values.size();
    for (size_t i = 0; i < n; ++i) {
        s.elapsed[i] += kDt;
        const float t = std::min(1.0f, s.elapsed[i] / kDuration);
        const float e = t * (2.0f - t);
        s.values[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
    }
    g_sink = s.values[n / 2];
}

// The floor with its store made through a call the compiler cannot inline.
void StoreValue(float* out, float x) {
    *out = x;
}
using StoreFunction = void (*)(float*, float);
StoreFunction volatile g_store = StoreValue;

void FloorCallFrame(FloorState& s) {
    const StoreFunction store = g_store;
    const size_t n = s.values.size();
    for (size_t i = 0; i < n; ++i) {
        s.elapsed[i] += kDt;
        const float t = std::min(1.0f, s.elapsed[i] / kDuration);
        const float e = t * (2.0f - t);
        store(&s.values[i], s.from[i] + (s.to[i] - s.from[i]) * e);
    }
    g_sink = s.values[n / 2];
}

}  // namespace

// Counts every plain allocation in the program; the default array form ends up here too. A request
// for 0 bytes asks malloc for 1, because malloc(0) may return null and that would be mistaken for
// running out of memory.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both delete forms must hand it to
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main() {
    std::printf("eased float tweens (out-quad), %d frames, best of %d runs\n", kFrames, kRepeats);
    std::printf("%8s %-26s %12s %16s\n", "tweens", "implementation", "ns/update", "allocs/frame");
    for (int n : {10000, 100000}) {
        const Result ptr = Measure(n, EnginePointerSetup, EngineFrame);
        const Result cb = Measure(n, EngineCallbackSetup, EngineFrame);
        const Result floor = Measure(n, FloorSetup, FloorFrame);
        const Result floorCall = Measure(n, FloorSetup, FloorCallFrame);
        std::printf("%8d %-26s %12.2f %16.2f\n", n, "engine Tweens::To(float*)", ptr.nsPerUpdate,
                    ptr.allocationsPerFrame);
        std::printf("%8d %-26s %12.2f %16.2f\n", n, "engine TweenValues::Float", cb.nsPerUpdate,
                    cb.allocationsPerFrame);
#ifdef SY_HAVE_TWEENY
        const Result tw = Measure(n, TweenySetup, TweenyFrame);
        std::printf("%8d %-26s %12.2f %16.2f\n", n, "tweeny", tw.nsPerUpdate, tw.allocationsPerFrame);
#endif
        std::printf("%8d %-26s %12.2f %16.2f\n", n, "plain loop (floor)", floor.nsPerUpdate,
                    floor.allocationsPerFrame);
        std::printf("%8d %-26s %12.2f %16.2f\n", n, "plain loop, call per value", floorCall.nsPerUpdate,
                    floorCall.allocationsPerFrame);
#ifdef SY_HAVE_TWEENY
        std::printf("%8d ratio tweeny / engine: pointer %.2fx, callback %.2fx\n", n,
                    tw.nsPerUpdate / ptr.nsPerUpdate, tw.nsPerUpdate / cb.nsPerUpdate);
#else
        std::printf("%8d tweeny not found at configure time: no comparison\n", n);
#endif
        std::printf("%8d ratio engine / floor: pointer %.2fx, callback %.2fx\n", n,
                    ptr.nsPerUpdate / floor.nsPerUpdate, cb.nsPerUpdate / floor.nsPerUpdate);
    }
    return 0;
}
