// FloatCallback: any callable taking a float, small immutable ones kept inline so that running
// tweens call them from packed arrays. These tests cover which callables take which path, that
// both paths call and own their callable correctly, and that the copies the running set keeps
// behave as the one callable the developer passed.
#include "engine/tween/float_callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

float g_stored = 0.0f;
void Store(float x) {
    g_stored = x;
}

TEST(FloatCallback, EachKindOfCallableIsCalledAndKeptWhereItFits) {
    struct Case {
        const char* name;
        std::function<FloatCallback(float* out)> make;
        bool isInline;
    };
    const Case cases[] = {
        {"lambda capturing one pointer",
         [](float* out) { return FloatCallback([out](float x) { *out = x; }); }, true},
        {"lambda capturing two pointers",
         [](float* out) {
             float* half = out;
             return FloatCallback([out, half](float x) { *out = x + (*half - *half); });
         },
         true},
        {"lambda capturing a pointer and two ints",
         [](float* out) {
             return FloatCallback([out, a = 1, b = 2](float x) { *out = x + float(b - a - 1); });
         },
         // Inline holds two pointers: room for two ints beside one where pointers are 8 bytes, not
         // where they are 4 (wasm32).
         sizeof(float*) + 2 * sizeof(int) <= 2 * sizeof(void*)},
        {"lambda capturing three pointers",
         [](float* out) {
             float* a = out;
             float* b = out;
             return FloatCallback([out, a, b](float x) { *out = x + (*a - *b); });
         },
         false},
        {"lambda capturing a string",
         [](float* out) {
             return FloatCallback([out, s = std::string("a long enough string to be on the heap")](float x) {
                 *out = x + float(s.size() - s.size());
             });
         },
         false},
        {"mutable lambda", [](float* out) { return FloatCallback([out](float x) mutable { *out = x; }); },
         false},
        {"std::function",
         [](float* out) { return FloatCallback(std::function<void(float)>([out](float x) { *out = x; })); },
         false},
        {"lambda taking a double",
         [](float* out) { return FloatCallback([out](double x) { *out = float(x); }); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float out = 0.0f;
        FloatCallback f = c.make(&out);
        ASSERT_TRUE(f);
        EXPECT_EQ(f.IsInline(), c.isInline);
        f(2.5f);
        EXPECT_EQ(out, 2.5f);
        // The packed arrays call a copy of the call part.
        const internal::FloatCall copy = f.call();
        copy(-1.25f);
        EXPECT_EQ(out, -1.25f);
    }
    FloatCallback pointer(&Store);
    EXPECT_TRUE(pointer.IsInline());
    pointer(4.0f);
    EXPECT_EQ(g_stored, 4.0f);
}

TEST(FloatCallback, EmptySourcesMakeAnEmptyCallbackThatDoesNothing) {
    void (*null)(float) = nullptr;
    std::vector<FloatCallback> empties;
    empties.emplace_back();
    empties.emplace_back(nullptr);
    empties.emplace_back(null);
    empties.emplace_back(std::function<void(float)>());
    for (size_t i = 0; i < empties.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(empties[i]);
        EXPECT_FALSE(empties[i].IsInline());
        empties[i](1.0f);  // no call, no crash
    }
}

TEST(FloatCallback, OwnsAHeapCallableOnceThroughMoves) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        FloatCallback a([token](float x) { *token = static_cast<int>(x); });
        token.reset();
        ASSERT_FALSE(a.IsInline());
        FloatCallback b(std::move(a));
        EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
        b(3.0f);
        EXPECT_EQ(*watch.lock(), 3);
        FloatCallback c;
        c = std::move(b);
        c(5.0f);
        EXPECT_EQ(*watch.lock(), 5);
        EXPECT_EQ(watch.use_count(), 1);
        // Assigning over a callback releases what it held.
        c = FloatCallback([](float) {});
        EXPECT_TRUE(watch.expired());
    }
    auto second = std::make_shared<int>(0);
    watch = second;
    {
        FloatCallback d([second](float) {});
    }
    second.reset();
    EXPECT_TRUE(watch.expired());
}

// The running set keeps a copy of an inline callable; these check that nothing tells it from the
// callable passed in.
class FloatCallbackTween : public ::testing::Test {
protected:
    internal::TweenManager& manager() { return *internal::TweenManager::Get(); }
    World world;
};

TEST_F(FloatCallbackTween, MutableStateCarriesOnAcrossTheRunningSet) {
    // A mutable lambda's state must be the same one whether the running set or the slow pass calls
    // it: three frames running, a change that takes it out, two frames more.
    for (bool virtualValue : {false, true}) {
        SCOPED_TRACE(virtualValue ? "virtual value" : "getter and setter");
        World w;
        struct Seen {
            float value = 0.0f;
            int calls = 0;
        } seen;
        // Small enough to be kept inline, were it not mutable.
        auto setter = [out = &seen, calls = 0](float x) mutable {
            out->value = x;
            out->calls = ++calls;
        };
        static_assert(sizeof(setter) <= internal::FloatCall::kInlineSize);
        Tween t = virtualValue ? TweenValues::Float(0.0f, 1.0f, 1.0f, setter)
                               : Tweens::To([&] { return seen.value; }, setter, 1.0f, 1.0f);
        t.SetEase(Ease::Linear);
        for (int i = 0; i < 3; ++i)
            w.Tick(0.1f);
        EXPECT_EQ(internal::TweenManager::Get()->hotCount(), 1u);
        t.SetEase(Ease::Linear);  // back to the slow pass
        for (int i = 0; i < 2; ++i)
            w.Tick(0.1f);
        EXPECT_EQ(seen.calls, 5);
        EXPECT_NEAR(seen.value, 0.5f, 1e-5f);
    }
}

TEST_F(FloatCallbackTween, InlineSetterThatKillsItsOwnTweenStillSeesItsCaptures) {
    // The setter runs from the running set's copy; killing its own tween must leave that copy
    // alone until the call returns. Several tweens in the group so that one is swapped into place.
    struct Shared {
        Tween self;
        float after = 0.0f;
        int calls = 0;
    };
    std::array<Shared, 4> shared;
    for (size_t i = 0; i < shared.size(); ++i) {
        Shared* s = &shared[i];
        FloatCallback setter([s](float x) {
            ++s->calls;
            if (x > 0.25f) s->self.Kill();
            s->after = x;  // read through the capture after the kill
        });
        ASSERT_TRUE(setter.IsInline());
        s->self =
            TweenValues::Float(0.0f, 1.0f, 1.0f + 0.05f * float(i), std::move(setter)).SetEase(Ease::Linear);
    }
    for (int f = 0; f < 6; ++f)
        world.Tick(0.1f);
    for (size_t i = 0; i < shared.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(shared[i].self.IsActive());
        EXPECT_GT(shared[i].after, 0.25f);
        EXPECT_LT(shared[i].after, 0.31f);
        EXPECT_EQ(shared[i].calls, 3);
    }
    EXPECT_EQ(manager().hotCount(), 0u);
}

TEST_F(FloatCallbackTween, LargeCapturesStepTheSameAsSmallOnes) {
    // The heap path in the running set: same values, same ends, same completions as a small lambda.
    float small = 0.0f, large = 0.0f;
    int completions = 0;
    const std::array<double, 4> pad{0.0, 0.0, 0.0, 0.0};
    TweenValues::Float(0.0f, 2.0f, 1.0f, [&small](float x) { small = x; }).OnComplete([&] { ++completions; });
    TweenValues::Float(0.0f, 2.0f, 1.0f, [&large, pad](float x) {
        large = x + float(pad[3]);
    }).OnComplete([&] { ++completions; });
    for (int f = 0; f < 5; ++f) {
        world.Tick(0.1f);
        EXPECT_EQ(large, small);
    }
    EXPECT_EQ(manager().hotCount(), 2u);
    for (int f = 0; f < 6; ++f)
        world.Tick(0.1f);
    EXPECT_EQ(small, 2.0f);
    EXPECT_EQ(large, 2.0f);
    EXPECT_EQ(completions, 2);
}

// An object that can die in the middle of a frame, as one destroyed from a setter would.
class Mortal final : public Object {
public:
    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    void Die() { MarkDead(); }

private:
    std::string name_ = "mortal";
};

struct Cell {
    float value = 0.0f;
    int calls = 0;
    std::function<void()> atThirdCall;
};

// Two callable types, each one closure type however many tweens are made from it.
Tween MakeA(Cell* c) {
    return TweenValues::Float(0.0f, 1.0f, 2.0f,
                              [c](float x) {
                                  c->value = x;
                                  if (++c->calls == 3 && c->atThirdCall) c->atThirdCall();
                              })
        .SetEase(Ease::Linear);
}
Tween MakeB(Cell* c) {
    return TweenValues::Float(0.0f, 1.0f, 2.0f,
                              [c](float x) {
                                  c->value = x;
                                  if (++c->calls == 3 && c->atThirdCall) c->atThirdCall();
                              })
        .SetEase(Ease::Linear);
}

TEST_F(FloatCallbackTween, RunsOfOneCallableTypeSeeChangesMadeDuringThem) {
    // One running group holding runs of two callable types, A A A A B B A A A A. During the third
    // frame (the second stepped from the running set) setters kill, pause and re-ease tweens later
    // in their own run, and kill the object later tweens are linked to. Each tween must be called
    // exactly as often as it ran.
    const char pattern[] = "AAAABBAAAA";
    constexpr size_t kCount = sizeof(pattern) - 1;
    std::array<Cell, kCount> cells;
    std::array<Tween, kCount> tweens;
    Mortal mortal;
    for (size_t i = 0; i < kCount; ++i)
        tweens[i] = pattern[i] == 'A' ? MakeA(&cells[i]) : MakeB(&cells[i]);
    tweens[7].SetLink(&mortal);
    tweens[9].SetLink(&mortal);
    cells[0].atThirdCall = [&] { tweens[1].Kill(); };
    cells[2].atThirdCall = [&] { tweens[3].Pause(); };
    cells[4].atThirdCall = [&] { tweens[5].SetEase(Ease::InQuad); };  // the next B
    cells[6].atThirdCall = [&] { mortal.Die(); };
    world.Tick(0.1f);  // the first step, from the slow pass
    ASSERT_EQ(manager().hotCount(), kCount);
    for (int f = 1; f < 10; ++f)
        world.Tick(0.1f);
    // The re-eased one leaves before its step in that frame and steps again from the next one.
    const int expected[kCount] = {10, 2, 10, 2, 10, 9, 10, 2, 10, 2};
    for (size_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].calls, expected[i]);
    }
    EXPECT_NEAR(cells[0].value, 0.5f, 1e-5f);
    EXPECT_NEAR(cells[5].value, 0.25f, 1e-5f);  // in-quad from its third step on
    EXPECT_NEAR(cells[8].value, 0.5f, 1e-5f);
    EXPECT_NEAR(cells[1].value, 0.1f, 1e-5f);
    EXPECT_TRUE(tweens[3].IsActive());
    EXPECT_FALSE(tweens[7].IsActive());
    EXPECT_FALSE(tweens[9].IsActive());
}

}  // namespace
}  // namespace engine
