/*
 * Checks that pooled copies of an object template behave like freshly made ones. A small Probe
 * component gathers the kinds of state that a reset has to clear, and the fixture supplies its
 * template, a parked inactive shelf for copies in reserve and a scene object to parent taken
 * copies under. Tests take copies, alter them, return them and run frames so that removals take
 * effect before checking what is left. They also cover the cap, damaged copies, lookups and state
 * digests, and finally the static Pooler, which can be switched off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/data/scene_event.h"
#include "engine/routine/routine.h"
#include "engine/scene/state_digest.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "toolkit/pooling/object_pool.h"
#include "toolkit/pooling/pooler.h"

namespace pool_test {

// A component with authored fields, a scene event and runtime state of every kind a reset must
// clear: a routine, a tween, a listener, a counter only its reuse handler knows about.
class Probe : public engine::Component {
public:
    // The template sets 7 on the root but gives no value for Arm, so 3, 7 and the 99 written by a
    // test can be told apart.
    int authored = 3;
    engine::SceneEvent onPing;
    int ticks = 0;         // counted by a routine
    int created = 0;       // creation handlers run
    int reused = 0;        // reuse handlers run
    int runtimeState = 0;  // not authored: the reuse handler puts it back

    void StartTicking() { StartRoutine(Tick()); }

    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Field("authored", &Probe::authored).Field("onPing", &Probe::onPing);
    }

protected:
    void OnCreate() override { ++created; }
    // The counter is raised but not cleared here, so tests can see how often a copy was reused.
    // Only runtimeState is put back, since the template knows nothing of it.
    void OnReuse() override {
        ++reused;
        runtimeState = 0;
    }

private:
    // The loop has no end of its own, so ticks stops rising only when something outside stops the
    // routine.
    engine::Routine Tick() {
        for (;;) {
            co_await engine::Wait::NextFrame();
            ++ticks;
        }
    }
};
SY_REGISTER_TYPE(Probe);

}  // namespace pool_test

namespace {

using DrovaneTools::Pooling::ObjectPool;
using DrovaneTools::Pooling::Pooler;
using pool_test::Probe;

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::ObjectTemplate> ProbeTemplate() {
    engine::ReadContext ctx("Probe.json");
    auto made = engine::ObjectTemplate::FromJson("Probe", engine::Json::parse(R"({
        "name": "Probe",
        "components": [{"type": "pool_test.Probe", "fields": {"authored": 7}}],
        "children": [
            {"name": "Arm", "position": [1, 2, 3], "components": [{"type": "pool_test.Probe"}]},
            {"name": "Hidden", "active": false}
        ]})"),
                                                 ctx);
    // An EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. SetUp checks the pointer again and stops the test there.
    EXPECT_TRUE(made) << ::testing::PrintToString(ctx.errors());
    return made;
}

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = ProbeTemplate();
        ASSERT_TRUE(probe);
        shelf = world.CreateObject("Shelf");
        shelf->SetActive(false);
        // The shelf is both inactive and parked, so that it stays out of the world's digest; the
        // digest test compares against a world that has no shelf at all.
        world.Park(*shelf);
        scene = world.CreateObject("Scene");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(kFrame);
    }

    // Members are destroyed in reverse order, so the template goes before the world. A pool local
    // to a test goes before both, while the template and shelf it was built on still exist.
    engine::World world;
    std::unique_ptr<engine::ObjectTemplate> probe;
    engine::SceneObject* shelf = nullptr;
    engine::SceneObject* scene = nullptr;
};

TEST_F(ObjectPoolTest, ACopyTakenAgainIsAsTheTemplateMadeIt) {
    ObjectPool pool(*probe, *shelf->transform(), 4);
    pool.Warm(1);
    // Counted after warming, so the difference at the end covers only what was made during the
    // takes and the use in between.
    const uint64_t madeBefore = world.objectsCreated();

    engine::SceneObject* first = pool.Take({5, 0, 5}, engine::Quaternion::identity, scene->transform());
    ASSERT_NE(first, nullptr);
    Probe* root = first->GetComponent<Probe>();
    // These pointers are kept across the return and the second take. That works because the same
    // copy, with its own children, is handed out again.
    engine::SceneObject* arm = first->transform()->Find("Arm")->sceneObject();
    engine::SceneObject* hidden = first->transform()->Find("Hidden")->sceneObject();
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(root->created, 1) << "a warm copy is created when first handed out";

    // Everything a game does to a copy while it is in use.
    int heard = 0;
    root->onPing.AddListener([&] { ++heard; });
    root->authored = 99;
    root->runtimeState = 5;
    root->StartTicking();
    arm->transform()->SetLocalPosition({9, 9, 9});
    arm->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    arm->SetActive(false);
    hidden->SetActive(true);
    first->SetName("Renamed");
    // The tween lasts 10 s and only about 0.05 s passes before the return, so it is still running
    // then and would go on moving the copy if it were left alive.
    engine::DOMove(first->transform(), {50, 0, 50}, 10.0f);
    engine::Ref<engine::SceneObject> carried = world.CreateObject("Carried", arm->transform());
    Frames(3);
    // Makes sure the routine really was running; otherwise the later check that it stopped would
    // prove nothing.
    ASSERT_GT(root->ticks, 0);

    ASSERT_TRUE(pool.Return(*first));
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_TRUE(first->parked());
    // The carried object is checked only after a frame has run, which gives its removal time to
    // take effect.
    Frames(1);
    EXPECT_FALSE(carried) << "what was put under the copy goes, as with Destroy";

    // Position and rotation differ from the first take, so a pose left over from earlier use
    // cannot pass.
    engine::SceneObject* again = pool.Take({-4, 0, 2}, engine::Quaternion::Euler(0, 90, 0), scene->transform());
    ASSERT_EQ(again, first) << "the same copy comes back";
    EXPECT_EQ(again->GetName(), "Probe");
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_FALSE(again->parked());
    EXPECT_EQ(again->transform()->parent(), scene->transform());
    EXPECT_LT(engine::Vector3::Distance(again->transform()->position(), {-4, 0, 2}), 1e-5f);
    EXPECT_LT(engine::Quaternion::Angle(again->transform()->rotation(), engine::Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_TRUE(arm->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_LT(engine::Vector3::Distance(arm->transform()->localPosition(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(engine::Vector3::Distance(arm->transform()->localScale(), engine::Vector3::one), 1e-5f);
    EXPECT_EQ(root->authored, 7) << "authored fields come from the template";
    EXPECT_EQ(root->created, 1) << "not created twice";
    EXPECT_EQ(root->reused, 1);
    EXPECT_EQ(root->runtimeState, 0);
    // Reuse reaches components on children as well as those on the root.
    EXPECT_EQ(arm->GetComponent<Probe>()->reused, 1);

    root->onPing.Invoke();
    EXPECT_EQ(heard, 0) << "listeners added while in use are gone";
    const int ticks = root->ticks;
    // The position is noted after the second take and compared five frames later, so a tween that
    // survived the return would show as movement.
    const engine::Vector3 at = again->transform()->position();
    Frames(5);
    EXPECT_EQ(root->ticks, ticks) << "routines stopped";
    EXPECT_LT(engine::Vector3::Distance(again->transform()->position(), at), 1e-6f) << "tweens killed";
    EXPECT_EQ(world.objectsCreated() - madeBefore, 1u) << "only the carried object was made after warm-up";
    EXPECT_EQ(pool.objectsCreatedByTakes(), 0u);
}

TEST_F(ObjectPoolTest, PastTheCapPlainCopiesAreMadeAndDestroyedOnReturnLoggedOnce) {
    engine::LogCapture log;
    ObjectPool pool(*probe, *shelf->transform(), 2);
    pool.Warm(5);
    EXPECT_EQ(pool.copies(), 2) << "warming stops at the cap";

    std::vector<engine::SceneObject*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(pool.Take(engine::Vector3::zero, engine::Quaternion::identity, scene->transform()));
    // The first two copies come from the pool and fill its cap of 2, and the other two are
    // overflow. Two overflow copies still give a single warning.
    for (engine::SceneObject* o : out) {
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
    }
    EXPECT_EQ(pool.copies(), 2);
    EXPECT_EQ(pool.overflowCopies(), 2);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << ::testing::PrintToString(log.All());
    EXPECT_TRUE(log.Contains("Pool of Probe is full at 2 copies"));

    for (engine::SceneObject* o : out)
        EXPECT_TRUE(pool.Return(*o));
    // The references are made before the frame that removes the overflow copies, as the bare
    // pointers in the list could not be used to test them afterwards. Entries 2 and 3 are the
    // overflow ones.
    const std::vector<engine::Ref<engine::SceneObject>> held(out.begin(), out.end());
    Frames(1);
    EXPECT_FALSE(held[2]);
    EXPECT_FALSE(held[3]);
    EXPECT_TRUE(held[0]);
    EXPECT_EQ(pool.available(), 2);

    engine::SceneObject* stranger = world.CreateObject("Stranger");
    EXPECT_FALSE(pool.Return(*stranger)) << "not one of the pool's";
    EXPECT_TRUE(stranger->IsAlive());
}

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsAndACopyTakenApartIsReplaced) {
    ObjectPool pool(*probe, *shelf->transform(), 8);
    // Nothing was warmed, so each take has to make a new copy, and those objects count as created
    // by takes.
    engine::SceneObject* a = pool.Take(engine::Vector3::zero, engine::Quaternion::identity, scene->transform());
    engine::SceneObject* b = pool.Take(engine::Vector3::zero, engine::Quaternion::identity, scene->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.copies(), 2);
    EXPECT_GT(pool.objectsCreatedByTakes(), 0u);

    // A part destroyed while in use: the copy no longer matches its template.
    world.Destroy(a->transform()->Find("Arm")->sceneObject());
    Frames(1);
    // Held before the return so that the fate of the damaged copy can be read later. It must be
    // gone, not waiting on the shelf without its Arm.
    const engine::Ref<engine::SceneObject> taken(a);
    pool.Return(*a);
    engine::SceneObject* c = pool.Take(engine::Vector3::zero, engine::Quaternion::identity, scene->transform());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->transform()->Find("Arm"), nullptr);
    Frames(1);
    EXPECT_FALSE(taken);
}

// Copies held in reserve are not part of the game's state: a world with warm pools digests as one
// without, and a copy taken counts as an object made at that moment.
TEST_F(ObjectPoolTest, ParkedCopiesAreOutOfLookupsAndTheDigest) {
    // The second world repeats the same steps without a pool: Scene, Before, one probe, then
    // After. Creation order is kept equal because the digests are compared whole.
    engine::World plain;
    auto digestOf = [](const engine::World& w) {
        engine::StateDigest d;
        d.AddWorld(w);
        return d.Hex();
    };
    engine::SceneObject* plainScene = nullptr;
    {
        engine::World::CurrentScope current(plain);
        plainScene = plain.CreateObject("Scene");
        plain.CreateObject("Before");
    }
    world.CreateObject("Before");
    world.MakeCurrent();
    ObjectPool pool(*probe, *shelf->transform(), 4);
    pool.Warm(3);
    // Three warm copies carry two probes each, one on the root and one on Arm, yet none of the six
    // may be found.
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 0u);
    EXPECT_EQ(world.FindObject("Probe"), nullptr);

    {
        // Instantiate is given no world, so the plain one has to be current while its copy is
        // made.
        engine::World::CurrentScope current(plain);
        probe->Instantiate({1, 0, 1}, engine::Quaternion::identity, plainScene->transform());
        plain.CreateObject("After");
    }
    pool.Take({1, 0, 1}, engine::Quaternion::identity, scene->transform());
    world.CreateObject("After");
    // The one copy taken brings both of its probes into view, while the two still in reserve stay
    // hidden.
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(digestOf(world), digestOf(plain));
}

TEST_F(ObjectPoolTest, ThePoolerFallsBackToInstantiateAndDestroyWhenSwitchedOff) {
    {
        engine::World::ConstructionScope scope(world);
        world.CreateObject("Pools")->AddComponent<Pooler>();
    }
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "pooling on" : "pooling off");
        Pooler::SetEnabled(on);
        engine::SceneObject* a = Pooler::Take(*probe, engine::Vector3::zero, engine::Quaternion::identity);
        ASSERT_NE(a, nullptr);
        const engine::Ref<engine::SceneObject> given(a);
        Pooler::Return(a);
        Frames(1);
        EXPECT_EQ(static_cast<bool>(given), on);
        engine::SceneObject* b = Pooler::Take(*probe, engine::Vector3::zero, engine::Quaternion::identity);
        // With pooling off the first object was destroyed, so the reference gives null and cannot
        // equal the new one. With pooling on both are the same object.
        EXPECT_EQ(given.Get() == b, on) << "the same object comes back only from a pool";
        // In the first pass this puts the copy back before pooling is switched off for the second.
        Pooler::Return(b);
        Frames(1);
    }
    // The switch is static and outlives this test, so it is turned on again. It also means that
    // the stranger below is destroyed with pooling on.
    Pooler::SetEnabled(true);
    const engine::Ref<engine::SceneObject> stranger = world.CreateObject("Stranger");
    Pooler::Return(stranger);
    Frames(1);
    EXPECT_FALSE(stranger) << "an object no pool made is destroyed";
}

}  // namespace
