/*
 * Pins down how singletons come up, get replaced and go away. A component singleton belongs to a
 * World, and the attribute of its type decides what happens to duplicates, whether a read creates
 * it and how much is destroyed. Destruction takes effect during Tick, so the tests tick before
 * they expect an object to be gone. The start-up part covers types that are brought up by LoadAll
 * and CreateAll instead of by the first read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/resources.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/core/design_patterns/singleton_asset.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace SingletonTests {

using namespace DrovaneTools;
using engine::Ref;
using engine::World;

// The default policy: keep across scenes, ignore duplicates, auto-create, destroy the component.
class Controller : public Singleton<Controller> {
public:
    // Shared by all tests in the process, so a test that checks the count sets it to zero first.
    static inline int uninstantiated = 0;

protected:
    void OnUninstantiate() override { ++uninstantiated; }
};

// Differs from the default policy in three ways: a newcomer replaces the current instance, a read
// never creates one, and destruction takes the whole scene object and not just the component.
class Manager : public Singleton<Manager> {
public:
    static constexpr SingletonAttribute kSingletonAttribute{
        KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace, AutoCreateMode::Disable,
        DestroyMode::WholeObject};
};

class LevelHost : public Singleton<LevelHost> {
public:
    static constexpr SingletonAttribute kSingletonAttribute{
        KeepAcrossScenesMode::Disable, MultipleInstanceMode::Ignore, AutoCreateMode::Disable,
        DestroyMode::WholeObject};
};

// Inherits its parent's attribute.
class DerivedManager : public Manager {};

TEST(Singleton, ADuplicateOfAnIgnoringTypeDestroysItsComponentOnly) {
    World world;
    Controller* first = world.CreateObject("first")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), first);
    engine::SceneObject* second = world.CreateObject("second");
    // Held as a Ref because it turns false once its target is destroyed; a raw pointer would
    // dangle after the Tick.
    Ref<Controller> duplicate = second->AddComponent<Controller>();
    world.Tick(0.0f);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(Ref<engine::SceneObject>(second)) << "its object stays";
    EXPECT_EQ(Controller::Instance(), first);
}

TEST(Singleton, AReplacingTypeDestroysTheOldObjectAndThenFindsTheNewcomer) {
    World world;
    Ref<Manager> old = world.CreateObject("old")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), old.Get());
    // Taken before the Tick, since the component that leads to the object is destroyed along with
    // it.
    Ref<engine::SceneObject> oldObject = old->sceneObject();
    Manager* newcomer = world.CreateObject("new")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), old.Get())
        << "destruction is deferred, so the lookup still finds the old one";
    world.Tick(0.0f);
    EXPECT_FALSE(oldObject) << "the whole object of the replaced instance is gone";
    EXPECT_EQ(Manager::Instance(), newcomer);
}

TEST(Singleton, ReadingCreatesOnlyWhenAutoCreateIsOn) {
    World world;
    Controller* created = Controller::Instance();
    ASSERT_NE(created, nullptr);
    // An object created by a read is named after the full type name, namespace included, and is
    // put in the persistent scene.
    EXPECT_EQ(created->sceneObject()->GetName(), "SingletonTests.Controller");
    EXPECT_TRUE(created->sceneObject()->scene()->isPersistent());
    EXPECT_EQ(created->sceneObject()->components().size(), 2u) << "a transform and the singleton";
    EXPECT_EQ(Controller::Instance(), created);

    EXPECT_EQ(Manager::Instance(), nullptr);
    // The one object counted is the Controller created above.
    EXPECT_EQ(world.ObjectCount(), 1u) << "nothing was created for a type that does not auto-create";
    Manager* forced = nullptr;
    Manager::Instantiate(nullptr, nullptr);
    forced = Manager::Instance();
    EXPECT_NE(forced, nullptr) << "Instantiate forces creation";
}

TEST(Singleton, DestroyingTheInstanceUninstantiatesOnceAndTheNextReadLooksAgain) {
    World world;
    Controller::uninstantiated = 0;
    Controller* first = world.CreateObject("a")->AddComponent<Controller>();
    Controller::Uninstantiate(false);
    EXPECT_EQ(Controller::Instance(), first) << "the registration clears when the engine destroys it";
    world.Tick(0.0f);
    EXPECT_EQ(Controller::uninstantiated, 1);
    Controller* again = Controller::Instance();
    ASSERT_NE(again, nullptr);
    // Compares names and not addresses, because a new component could be placed at the address the
    // old one had.
    EXPECT_NE(again->sceneObject()->GetName(), "a");
}

TEST(Singleton, NothingIsCreatedOnceTheApplicationQuits) {
    World world;
    // Creates an instance first, so the test covers both effects of Quit: the existing object goes
    // and a later read does not make another.
    Controller::Instance();
    world.Quit();
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// Each World has its own instance and quit flag; one World quitting or going leaves the other's.
TEST(Singleton, EachWorldHasItsOwnInstance) {
    // A newly built World becomes the current one, so each Instance call below creates its
    // controller in the world made just before it.
    auto first = std::make_unique<World>();
    Controller* inFirst = Controller::Instance();
    auto second = std::make_unique<World>();
    Controller* inSecond = Controller::Instance();
    ASSERT_NE(inFirst, nullptr);
    ASSERT_NE(inSecond, nullptr);
    EXPECT_NE(inFirst, inSecond);
    EXPECT_EQ(&inSecond->world(), second.get());
    {
        // Makes the first world current for this block only; outside it, Instance answers for the
        // second world again.
        World::CurrentScope in(*first);
        EXPECT_EQ(Controller::Instance(), inFirst);
        first->Quit();
        EXPECT_EQ(Controller::Instance(), nullptr) << "nothing is created once its world quits";
    }
    EXPECT_EQ(Controller::Instance(), inSecond);
    // Destroys the world that is not current, which must leave the second world's registration as
    // it was.
    first.reset();
    EXPECT_EQ(Controller::Instance(), inSecond);
    second->Tick(0.1f);
    EXPECT_EQ(Controller::Instance(), inSecond);
}

TEST(Singleton, KeepAcrossScenesFollowsThePolicyAndIsInherited) {
    World world;
    LevelHost* level = world.CreateObject("level")->AddComponent<LevelHost>();
    EXPECT_EQ(LevelHost::Instance(), level);
    // The policy keeps LevelHost out of the persistent scene, so its object stays in the scene it
    // was created in.
    EXPECT_FALSE(level->sceneObject()->scene()->isPersistent());
    // These are compile-time checks: a change to an attribute or to how it is inherited stops the
    // build instead of failing a run. DerivedManager declares nothing itself and takes Replace
    // from Manager, while Controller, which has no attribute, gets the default Ignore.
    static_assert(SingletonAttributeOf<DerivedManager>().MultipleInstance() == MultipleInstanceMode::Replace);
    static_assert(SingletonAttributeOf<Controller>().MultipleInstance() == MultipleInstanceMode::Ignore);
    static_assert(Controller::kExecutionOrder == -1000);
}

// --- start-up singletons -----------------------------------------------------------------------

class Clockwork : public SingletonAutoInitialize<Clockwork> {};
// Registration is what lets CreateAll find the type without naming it.
SY_REGISTER_AUTO_INITIALIZE(Clockwork);

class Settings : public SingletonAsset<Settings> {
public:
    static constexpr SingletonAssetAttribute kSingletonAssetAttribute{"TestSettings"};
    int value = 0;
};
SY_REGISTER_SINGLETON_ASSET(Settings);

// Registered like Settings, but the test's source has no entry of this name, so LoadAll meets a
// type it cannot load.
class MissingSettings : public SingletonAsset<MissingSettings> {
public:
    static constexpr SingletonAssetAttribute kSingletonAssetAttribute{"NotThere"};
};
SY_REGISTER_SINGLETON_ASSET(MissingSettings);

TEST(SingletonStartup, AutoInitializedTypesAndAssetsComeUpBeforeTheFirstScene) {
    World world;
    auto source = std::make_shared<engine::MemoryResourceSource>();
    // The source is given a function that builds the asset. The value 7 differs from the default
    // 0, which shows that the instance came from here.
    source->Add("TestSettings", [] {
        auto s = std::make_unique<Settings>();
        s->value = 7;
        return s;
    });
    engine::Resources::SetSource(source);

    // Reading does not create this type; it stays null until CreateAll runs.
    EXPECT_EQ(Clockwork::Instance(), nullptr);
    SingletonAsset<>::LoadAll();
    SingletonAutoInitialize<>::CreateAll(world);

    ASSERT_NE(Clockwork::Instance(), nullptr);
    EXPECT_EQ(Clockwork::Instance()->sceneObject()->GetName(), "SingletonTests.Clockwork");
    EXPECT_TRUE(Clockwork::Instance()->sceneObject()->scene()->isPersistent());
    ASSERT_NE(Settings::Instance(), nullptr);
    EXPECT_EQ(Settings::Instance()->value, 7);
    EXPECT_EQ(MissingSettings::Instance(), nullptr) << "a missing file is skipped silently";
    // The source is process-wide, so it is taken out again to keep later tests from loading from
    // it.
    engine::Resources::SetSource(nullptr);
}

}  // namespace SingletonTests
