/*
 * Checks how a World owns and orders its contents: when references to destroyed things read null,
 * how component lookups and transforms keep up with changes, in what order handlers run and what a
 * scene load replaces. Each test builds its own World and acts on it between frames or from a
 * component's Update; Tick then carries out what was put off, even with a zero-length frame.
 * Marker writes its creation and destruction to a log the test supplies, and Early and Late share
 * one log to show handler order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace engine {
namespace {

class Marker : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;

protected:
    void OnCreate() override {
        // AddComponent may run this before the test can set log, so a null log means no record.
        if (log) log->push_back("create " + tag);
    }
    void OnDestroy() override {
        if (log) log->push_back("destroy " + tag);
    }
};

class Early : public Component {
public:
    static constexpr int kExecutionOrder = -50;
    // Static, so that it can be set before any component exists: OnCreate writes to it without a
    // null check.
    static inline std::vector<std::string>* log = nullptr;

protected:
    void OnCreate() override { log->push_back("early create"); }
    void Update() override { log->push_back("early update"); }
};

class Late : public Component {
public:
    static inline std::vector<std::string>* log = nullptr;

protected:
    void OnCreate() override { log->push_back("late create"); }
    void Update() override { log->push_back("late update"); }
};

TEST(Ref, ReadsNullOnlyAfterTheFrameEnds) {
    World world;
    SceneObject* object = world.CreateObject("box");
    Ref<Marker> ref = object->AddComponent<Marker>();
    Ref<SceneObject> objectRef = object;

    struct Destroyer : Component {
        Ref<SceneObject> target;
        bool presentAfterDestroy = false;
        void Update() override {
            if (!target) return;
            world().Destroy(target.Get());
            presentAfterDestroy = static_cast<bool>(target);
            target.Reset();
        }
    };
    auto* destroyer = world.CreateObject("destroyer")->AddComponent<Destroyer>();
    destroyer->target = object;

    world.Tick(1.0f / 60);
    EXPECT_TRUE(destroyer->presentAfterDestroy) << "a destroyed object stays present until the frame ends";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(ref.IsStale());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(world.FindObject("box"), nullptr);
}

TEST(Ref, DestroyingAComponentAloneKeepsItsObject) {
    World world;
    SceneObject* object = world.CreateObject("holder");
    Ref<Marker> marker = object->AddComponent<Marker>();
    world.Destroy(marker.Get());
    EXPECT_TRUE(marker) << "deferred to the end of the frame";
    world.Tick(0.0f);
    EXPECT_FALSE(marker);
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(object));
}

// Lookups remember their type tests; these follow the list through adds and destroys and return
// the right address for a type that is not the component's first base.
TEST(SceneObject, TypeLookupsFollowAddsAndDestroysAndCastToSecondBases) {
    // Not a Component, and second among the bases of Both, so its part lies at another address
    // than the Marker part; a lookup that merely reinterpreted the component pointer would return
    // the wrong one.
    struct Tagged {
        virtual ~Tagged() = default;
        int tag = 7;
    };
    struct Both : Marker, Tagged {};
    World world;
    SceneObject* object = world.CreateObject("holder");
    Marker* first = object->AddComponent<Marker>();
    // Asking before Both exists lets the lookup remember a miss, which the add below must undo.
    EXPECT_EQ(object->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(object->GetComponents<Marker>(), std::vector<Marker*>{first});

    Both* both = object->AddComponent<Both>();
    Tagged* tagged = object->GetComponent<Tagged>();
    // static_cast applies the base offset and so gives the expected address; ASSERT stops the test
    // before the next line reads through a wrong pointer.
    ASSERT_EQ(tagged, static_cast<Tagged*>(both));
    EXPECT_EQ(tagged->tag, 7);
    EXPECT_EQ(object->GetComponents<Marker>(), (std::vector<Marker*>{first, both}));
    EXPECT_EQ(object->GetComponent<const Marker>(), first);

    world.Destroy(first);
    EXPECT_EQ(object->GetComponent<Marker>(), first) << "deferred to the end of the frame";
    world.Tick(0.0f);
    EXPECT_EQ(object->GetComponent<Marker>(), both);
    EXPECT_EQ(object->GetComponents<Marker>(), std::vector<Marker*>{both});
    world.Destroy(both);
    world.Tick(0.0f);
    EXPECT_EQ(object->GetComponent<Tagged>(), nullptr);
    EXPECT_TRUE(object->GetComponents<Marker>().empty());
}

// World matrices are cached; every kind of change to a transform or an ancestor must show at once.
TEST(Transform, WorldValuesFollowEveryChangeToItOrItsAncestors) {
    World world;
    Transform* root = world.CreateObject("root")->transform();
    Transform* mid = world.CreateObject("mid", root)->transform();
    Transform* leaf = world.CreateObject("leaf", mid)->transform();
    Transform* other = world.CreateObject("other")->transform();
    leaf->SetLocalPosition({1, 0, 0});
    // Reading the matrix after every change leaves a fresh cached value for the next change to
    // make out of date.
    auto expectAt = [&](Vector3 expected, const char* after) {
        const Vector3 p = leaf->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero);
        EXPECT_NEAR(p.x, expected.x, 1e-4f) << after;
        EXPECT_NEAR(p.y, expected.y, 1e-4f) << after;
        EXPECT_NEAR(p.z, expected.z, 1e-4f) << after;
    };
    expectAt({1, 0, 0}, "start");
    root->SetLocalPosition({0, 5, 0});
    expectAt({1, 5, 0}, "the root moved");
    mid->SetLocalScale({2, 2, 2});
    expectAt({2, 5, 0}, "the middle scaled");
    // The scaled offset (2, 0, 0) turns to (0, 2, 0) and the root adds 5 in y, giving (0, 7, 0).
    mid->SetLocalEulerAngles({0, 0, 90});
    expectAt({0, 7, 0}, "the middle turned");
    mid->Rotate({0, 0, -90});
    expectAt({2, 5, 0}, "the middle turned back");
    other->SetPosition({10, 0, 0});
    // Keeps the local position (1, 0, 0), so the leaf lands at 10 + 1 and the scale of mid no
    // longer counts.
    leaf->SetParent(other, false);
    expectAt({11, 0, 0}, "reparented");
    other->SetRotation(Quaternion::Euler(0, 0, 90));
    expectAt({10, 1, 0}, "the new parent turned");
    // The local position has to undo the parent: (3, 3, 3) lies at (-7, 3, 3) from other, which
    // turned back by 90 degrees is (3, 7, 3).
    leaf->SetPosition({3, 3, 3});
    expectAt({3, 3, 3}, "placed in world space");
    EXPECT_NEAR(leaf->position().x, 3, 1e-4f);
}

TEST(World, ExecutionOrderDecidesHandlerOrderNotCreationOrder) {
    std::vector<std::string> log;
    Early::log = &log;
    Late::log = &log;
    World world;
    SceneObject* o = world.CreateObject("o");
    {
        // Without the scope each AddComponent would run OnCreate at once, before the other
        // component is there to be sorted.
        World::ConstructionScope scope(world);
        // Added before Early, so creation order alone would put it first; the negative
        // kExecutionOrder of Early reverses that.
        o->AddComponent<Late>();
        o->AddComponent<Early>();
        EXPECT_TRUE(log.empty()) << "creation handlers wait for the scope to end";
    }
    world.Tick(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"early create", "late create", "early update", "late update"}));
}

TEST(World, FindFirstObjectOfTypeSkipsInactiveUnlessAsked) {
    World world;
    SceneObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    Marker* inactive = hidden->AddComponent<Marker>();
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(true), inactive);
    Marker* active = world.CreateObject("shown")->AddComponent<Marker>();
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), active);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST(World, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    world.SetSceneSource([&log](World& w, Scene&, std::string_view name) {
        if (name == "missing") return false;
        // OnCreate has not run yet when log and tag are set below: the entry "create first" could
        // not be written otherwise.
        auto* m = w.CreateObject(std::string(name) + "-root")->AddComponent<Marker>();
        m->log = &log;
        m->tag = std::string(name);
        return true;
    });
    ASSERT_TRUE(world.LoadScene("first"));
    SceneObject* keeper = world.CreateObject("keeper");
    keeper->KeepAcrossSceneLoads();
    ASSERT_TRUE(world.LoadScene("extra", LoadSceneMode::Additive));
    EXPECT_EQ(world.activeScene()->name(), "first") << "an additive load leaves the active scene";
    EXPECT_EQ(world.loadedScenes().size(), 2u);

    ASSERT_TRUE(world.LoadScene("second"));
    // The new scene is built only after the old ones are gone, and those go in the order they were
    // loaded; the keeper has no Marker and so leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"create first", "create extra", "destroy first", "destroy extra",
                                             "create second"}));
    EXPECT_NE(world.FindObject("keeper"), nullptr);
    EXPECT_EQ(world.FindObject("first-root"), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "second");

    EXPECT_FALSE(world.LoadScene("missing", LoadSceneMode::Additive));
    EXPECT_EQ(world.activeScene()->name(), "second");
}

TEST(World, LoadAskedForDuringAFrameHappensAfterIt) {
    World world;
    world.SetSceneSource([](World& w, Scene&, std::string_view) {
        w.CreateObject("level");
        return true;
    });
    struct Loader : Component {
        bool sawLevelInFrame = false;
        void Update() override {
            world().LoadScene("next");
            sawLevelInFrame = world().FindObject("level") != nullptr;
        }
    };
    Ref<Loader> loader = world.CreateObject("loader")->AddComponent<Loader>();
    world.Tick(1.0f / 60);
    EXPECT_FALSE(loader) << "the loader lived in the scene that was replaced";
    EXPECT_NE(world.FindObject("level"), nullptr);
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPose) {
    World world;
    Transform* parent = world.CreateObject("parent")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});

    Transform* kept = world.CreateObject("kept")->transform();
    kept->SetPosition({10, 0, 5});
    // To hold its world scale of 1 under a parent scaled by 2, the local scale becomes 0.5; the
    // local position becomes (-2.5, 0, 0).
    kept->SetParent(parent, true);
    EXPECT_EQ(kept->position(), Vector3(10, 0, 5));
    EXPECT_EQ(kept->localScale(), Vector3(0.5f, 0.5f, 0.5f));

    Transform* moved = world.CreateObject("moved")->transform();
    moved->SetLocalPosition({0, 0, 1});
    // Only the local pose is kept: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and shifts
    // by 10 to (12, 0, 0).
    moved->SetParent(parent, false);
    EXPECT_EQ(moved->localPosition(), Vector3(0, 0, 1));
    // The parent turns +Z into +X and doubles lengths.
    EXPECT_EQ(moved->position(), Vector3(12, 0, 0));
    EXPECT_EQ(moved->forward(), Vector3::right);

    EXPECT_EQ(kept->GetSiblingIndex(), 0);
    kept->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(1), kept);
    EXPECT_EQ(parent->Find("moved"), moved);

    moved->SetParent(kept);  // a child may not become its own ancestor's parent
    // By now moved sits under kept, so accepting this call would close a loop in the parent chain;
    // it is refused and kept stays where it was.
    kept->SetParent(moved);
    EXPECT_EQ(kept->parent(), parent);
}

TEST(Transform, DeactivatingAParentSilencesChildrenAndReactivationRestores) {
    World world;
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", parent->transform());
    Marker* m = child->AddComponent<Marker>();
    // Only the parent's own flag changes; the child keeps activeSelf, which is what lets the
    // reactivation bring it back.
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(m->IsActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_TRUE(m->IsActiveAndEnabled());
}

}  // namespace
}  // namespace engine
