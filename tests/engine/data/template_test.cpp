/*
 * Takes templates and scenes from JSON files in a temporary folder to live objects in a World. A
 * typical test writes files under templates or scenes, loads them by bare name, and then checks
 * the objects, the references between them and the events they fire. The folder setting in Assets
 * and the CreationLog are shared by the whole program, so the fixture sets them up anew for each
 * test. A failed load returns null or false and logs the file with the path of the faulty member.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data_types.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using data_test::Counter;
using data_test::CreationLog;
using data_test::Scorer;
using data_test::Walker;
using engine::Assets;
using engine::LogCapture;
using engine::LogType;
using engine::ObjectTemplate;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

// Paths start at Buyer here: "Hand" is its child and "Hand/Tip" its grandchild. The member type
// decides what a path gives: target gets the transform of Hand, counter its Counter component, and
// marker the object itself. Walker is named with its namespace and Counter without, and both forms
// are found.
constexpr const char* kBuyer = R"({
  "name": "Buyer", "position": [0, 0, 5],
  "components": [{"type": "data_test.Walker",
                  "fields": {"speed": 2.5, "target": "Hand", "counter": "Hand", "marker": "Hand/Tip",
                             "onArrive": [{"target": "Hand", "method": "Add", "args": [3]}]}}],
  "children": [{"name": "Hand", "position": [1, 0, 0],
                "components": [{"type": "Counter", "fields": {"step": 2}}],
                "children": [{"name": "Tip"}]}]
})";

class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() {
        // Members are constructed before this body runs, so the folder already has its path.
        Assets::SetFolder(dir.path());
        // The log outlives a single test, and entries left by an earlier one would spoil the
        // comparisons.
        CreationLog().clear();
    }
    ~TemplateTest() override {
        // Runs before the members are destroyed, so the loaded assets are dropped while the folder
        // and the world still exist. As world is declared last, it goes first, and dir after it.
        Assets::Clear();
        Assets::SetFolder("");
    }
    sy_test::TempDir dir;
    engine::World world;
};

TEST_F(TemplateTest, InstancesAreBuiltAtAPoseUnderAParentWithReferencesIntoThemselves) {
    dir.Write("templates/Buyer.json", kBuyer);
    ObjectTemplate* buyer = Assets::LoadTemplate("Buyer");
    ASSERT_NE(buyer, nullptr);
    SceneObject* parent = world.CreateObject("Yard");
    // Moves the parent off the origin, so that a pose taken as local would give a different place
    // from one taken as world space.
    parent->transform()->SetPosition(Vector3(10, 0, 0));

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // The pose passed in takes the place of the position (0, 0, 5) written in the template.
    Walker* first = buyer->Instantiate<Walker>(Vector3(1, 2, 3), turn, parent->transform());
    Walker* second = buyer->Instantiate<Walker>(Vector3(-1, 0, 0), Quaternion::identity, parent->transform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(first->transform()->parent(), parent->transform());
    // The pose is in world space: below a parent at x = 10 the instance stands at (1, 2, 3) and
    // not at (11, 2, 3). The tolerance leaves room for rounding.
    EXPECT_LT((first->transform()->position() - Vector3(1, 2, 3)).sqrMagnitude(), 1e-8f);
    EXPECT_FLOAT_EQ(first->speed, 2.5f);
    for (Walker* w : {first, second}) {
        SceneObject* hand = w->transform()->Find("Hand")->sceneObject();
        EXPECT_EQ(w->target.Get(), hand->transform());
        EXPECT_EQ(w->counter.Get(), hand->GetComponent<Counter>());
        EXPECT_EQ(w->marker->GetName(), "Tip");
        EXPECT_EQ(w->marker->transform()->parent(), hand->transform());
    }
    // A reference bound once for the template, and not once per instance, would make these two
    // equal.
    EXPECT_NE(first->counter.Get(), second->counter.Get());

    // Creation handlers ran before Instantiate returned, with references already in place.
    EXPECT_EQ(CreationLog(), (std::vector<std::string>{"Buyer", "Buyer"}));
    EXPECT_TRUE(first->counterSetAtCreate);

    // The authored scene event calls into the instance's own counter.
    first->onArrive.Invoke();
    // Add gets the authored 3 and ignores the step of 2. The second instance stays at 0 because
    // the event of the first one targets its own Hand.
    EXPECT_EQ(first->counter->hits, 3);
    EXPECT_EQ(second->counter->hits, 0);
}

TEST_F(TemplateTest, CloningALiveHierarchyRemapsReferencesInsideIt) {
    dir.Write("templates/Buyer.json", kBuyer);
    SceneObject* outside = world.CreateObject("Outside");
    Walker* original = Assets::LoadTemplate("Buyer")->Instantiate<Walker>(Vector3(), Quaternion::identity);
    ASSERT_NE(original, nullptr);
    // These values differ from the file, so a clone made from the template and not from the live
    // object would show 0 hits and speed 2.5.
    original->counter->hits = 9;
    original->speed = 7;
    original->marker = outside;  // outside the hierarchy: the clone keeps it

    Walker* clone = engine::Instantiate(*original, Vector3(0, 0, 8), Quaternion::identity);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, original);
    EXPECT_FLOAT_EQ(clone->speed, 7.0f);
    // counter pointed inside the hierarchy, so it has to lead to the Hand of the clone, found here
    // by walking down from the clone itself.
    EXPECT_EQ(clone->counter.Get(), clone->transform()->Find("Hand")->sceneObject()->GetComponent<Counter>());
    EXPECT_EQ(clone->counter->hits, 9);
    EXPECT_EQ(clone->marker.Get(), outside);
    clone->onArrive.Invoke();
    // The copied 9 plus the authored 3. The original stays at 9, which shows that the target of
    // the event was remapped along with the fields.
    EXPECT_EQ(clone->counter->hits, 12);
    EXPECT_EQ(original->counter->hits, 9);
}

TEST_F(TemplateTest, NestedTemplatesAndOverridesOfTheInstanceRoot) {
    dir.Write("templates/Buyer.json", kBuyer);
    // Members written beside "template" override the root of that instance: its name, position and
    // active state. The path "First/Hand" uses the overriding name and leads into the nested
    // template, so it can be resolved only when the nested objects exist.
    dir.Write("templates/Queue.json", R"({"name": "Queue", "children": [
        {"template": "Buyer", "name": "First", "position": [0, 0, 1]},
        {"template": "Buyer", "name": "Second", "active": false}],
      "components": [{"type": "Walker", "fields": {"counter": "First/Hand"}}]})");
    SceneObject* queue = Assets::LoadTemplate("Queue")->Instantiate();
    ASSERT_NE(queue, nullptr);
    SceneObject* firstBuyer = queue->transform()->Find("First")->sceneObject();
    // The overriding position replaces the (0, 0, 5) of Buyer and is not added to it.
    EXPECT_EQ(firstBuyer->transform()->localPosition(), Vector3(0, 0, 1));
    EXPECT_FALSE(queue->transform()->Find("Second")->sceneObject()->activeSelf());
    EXPECT_EQ(queue->GetComponent<Walker>()->counter.Get(),
              firstBuyer->transform()->Find("Hand")->sceneObject()->GetComponent<Counter>());
}

TEST_F(TemplateTest, MalformedTemplatesNameTheFileAndTheField) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Each expected text starts with the path of the faulty member inside the file, with list
    // positions counted from 0, and goes on with the reason. A missing template and one that
    // contains itself are caught at load as well, before anything is instantiated. Some texts are
    // cut short, since the check looks for them inside the message.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "components[0].type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "Counter", "fields": {"hit": 1}}]})",
         "components[0].fields.hit: unknown field of data_test.Counter"},
        {R"({"components": [{"type": "Counter", "fields": {"step": "two"}}]})",
         "components[0].fields.step: expected an integer, found a string"},
        {R"({"components": [{"type": "Walker", "fields": {"counter": "Ghost"}}]})",
         "components[0].fields.counter: no object at path \"Ghost\""},
        {R"({"components": [{"type": "Walker", "fields": {"counter": ""}}]})",
         "components[0].fields.counter: the object at path \"\" has no data_test.Counter"},
        {R"({"components": [{"type": "Walker", "fields": {"onArrive": [{"target": "", "method": "Fly"}]}}]})",
         "components[0].fields.onArrive[0]: no component at path \"\" has a method \"Fly\""},
        {R"({"components": [{"type": "Walker", "fields": {"spawn": "NoTemplate"}}]})",
         "components[0].fields.spawn: missing template \"NoTemplate\""},
        {R"({"children": [{"template": "Self"}]})",
         "children[0].template: template \"Self\" contains itself"},
        {R"({"layer": 40})", "layer: layer must lie in 0..31"},
        {R"({"nmae": "x"})", "nmae: unknown member (expected name, active, layer, position"},
        {R"({"children": [{"template": "Other", "components": []}]})",
         "children[0].components: unknown member (expected name, active, layer, position, rotation, scale, template)"},
        {R"({"components": [{"type": "Counter", "enabeld": false}]})",
         "components[0].enabeld: unknown member (expected type, enabled, fields)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Every case writes the same template name again, so what was loaded under it before has
        // to be dropped first.
        Assets::Clear();
        // Other has to exist, or its case would fail for a missing template and not for the
        // components member beside it.
        dir.Write("templates/Other.json", "{}");
        // Write returns the path of the file, which the logged message has to start its location
        // with.
        const std::string file = dir.Write("templates/Self.json", c.content);
        // Made anew in each round, so an error from one case cannot satisfy the next.
        LogCapture log;
        EXPECT_EQ(Assets::LoadTemplate("Self"), nullptr);
        const std::vector<std::string> errors = log.Messages(LogType::Error);
        ASSERT_FALSE(errors.empty());
        const std::string wanted = file + ": " + c.expected;
        // A case may log several errors, and the wanted one may be any of them.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(wanted) != std::string::npos;
        })) << errors.front();
    }
    EXPECT_EQ(world.ObjectCount(), 0u) << "checking a template builds nothing";
}

TEST_F(TemplateTest, ScenesLoadFromTheAssetsFolderAndBrokenScenesStayDead) {
    dir.Write("templates/Buyer.json", kBuyer);
    dir.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Ground", "components": [{"type": "Counter"}]},
        {"template": "Buyer", "name": "Visitor", "position": [2, 0, 0]},
        {"name": "Pad", "components": [{"type": "Walker",
            "fields": {"counter": "Ground", "onArrive": [{"target": "Visitor/Hand", "method": "Hit"},
                                                        {"target": "Ground", "method": "SetActive", "args": [false]}]}}]}
    ]})");
    // Lets the world find scenes by name in the assets folder, so it has to come before the first
    // LoadScene.
    world.SetSceneSource(engine::AssetSceneSource());
    ASSERT_TRUE(world.LoadScene("Yard"));
    SceneObject* ground = world.FindObject("Ground");
    SceneObject* pad = world.FindObject("Pad");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(world.FindObject("Visitor"), nullptr);
    Walker* walker = pad->GetComponent<Walker>();
    // In a scene a path starts with the name of a root object, so Pad can reach Ground beside it.
    EXPECT_EQ(walker->counter.Get(), ground->GetComponent<Counter>());

    int runtimeCalls = 0;
    walker->onArrive.AddListener([&] { ++runtimeCalls; });
    walker->onArrive.Invoke();
    // Hit adds the step of 2 that the Buyer template gives to Hand, so a single Invoke makes 2.
    EXPECT_EQ(world.FindObject("Hand")->GetComponent<Counter>()->hits, 2);
    // SetActive belongs to the object and not to a component, so an authored listener can call
    // either.
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_EQ(runtimeCalls, 1);

    // speed gets a list where a number is needed. The valid Lonely comes before the faulty Pad,
    // which lets the test show that objects ahead of the error are given up too.
    const std::string broken = dir.Write("scenes/Broken.json", R"({"objects": [
        {"name": "Lonely", "components": [{"type": "Walker"}]},
        {"name": "Pad", "components": [{"type": "Walker", "fields": {"speed": [1]}}]}]})");
    // Loading Yard has run creation handlers of its own, and their entries have to go before the
    // check for an empty log.
    CreationLog().clear();
    LogCapture log;
    EXPECT_FALSE(world.LoadScene("Broken", engine::LoadSceneMode::Additive));
    EXPECT_TRUE(log.Contains(broken + ": objects[1].components[0].fields.speed: expected a number"));
    EXPECT_TRUE(CreationLog().empty()) << "no handler of a half-built scene runs";
    EXPECT_EQ(world.FindObject("Lonely"), nullptr);

    // A scene without a file fails in the same way, and the log gives the full path that was
    // tried.
    EXPECT_FALSE(world.LoadScene("Absent", engine::LoadSceneMode::Additive));
    EXPECT_TRUE(log.Contains(dir.File("scenes/Absent.json") + ": cannot open the file"));
}

TEST_F(TemplateTest, SceneEventSkipsDestroyedTargetsAndRunsRuntimeListenersAfterAuthoredOnes) {
    SceneObject* a = world.CreateObject("A");
    Counter* counter = a->AddComponent<Counter>();
    SceneObject* b = world.CreateObject("B");
    Counter* gone = b->AddComponent<Counter>();
    engine::SceneEvent event;
    std::vector<std::string> order;
    // Added first but expected to run last. It notes the hits at the moment of its call, so
    // "runtime:5" proves that the persistent Add(5) had already run.
    event.AddListener([&] { order.push_back("runtime:" + std::to_string(counter->hits)); });
    ASSERT_TRUE(event.AddPersistentListener(*counter, "Add", engine::Json::array({5})));
    ASSERT_TRUE(event.AddPersistentListener(*gone, "Hit"));
    // Name and argument count are checked when the listener is added, so a bad one is refused here
    // and not at Invoke.
    EXPECT_FALSE(event.AddPersistentListener(*counter, "Add")) << "wrong argument count";
    EXPECT_FALSE(event.AddPersistentListener(*counter, "Missing"));
    world.Destroy(b);
    // Gives the world a frame to finish the destruction, so that the event fires at a target that
    // is gone.
    world.Tick(0.02f);
    event.Invoke();
    EXPECT_EQ(counter->hits, 5);
    EXPECT_EQ(order, (std::vector<std::string>{"runtime:5"}));
    // The listener of the destroyed counter still counts: Invoke passes over it but does not
    // remove it. The two refused calls added nothing.
    EXPECT_EQ(event.GetPersistentEventCount(), 2u);
}

TEST_F(TemplateTest, AnEventWithValuesPassesThemToListenersWiredWithoutArguments) {
    // Wires one event in three ways: Add without args takes the value of the event, Add with args
    // always gets 100, and Hit has no parameter to fill.
    dir.Write("templates/Board.json", R"({
      "name": "Board",
      "components": [{"type": "data_test.Scorer",
                      "fields": {"onScore": [{"target": "Tally", "method": "Add"},
                                             {"target": "Tally", "method": "Add", "args": [100]},
                                             {"target": "Tally", "method": "Hit"}]}}],
      "children": [{"name": "Tally", "components": [{"type": "Counter"}]}]
    })");
    Scorer* board =
        Assets::LoadTemplate("Board")->Instantiate<Scorer>(Vector3(), Quaternion::identity, nullptr);
    ASSERT_NE(board, nullptr);
    Counter* tally = board->transform()->Find("Tally")->sceneObject()->GetComponent<Counter>();
    std::vector<int> heard;
    board->onScore.AddListener([&](int value) { heard.push_back(value); });

    board->onScore.Invoke(7);
    // Tally sets no step, so Hit adds the default of 1 and the sum is 108.
    EXPECT_EQ(tally->hits, 7 + 100 + 1) << "the value, the fixed argument, and a method without parameters";
    // The runtime listener hears the value once, untouched by the fixed argument of the second
    // authored listener.
    EXPECT_EQ(heard, std::vector<int>{7});

    // Written back, the value-taking listener stays without arguments, so it keeps taking the value.
    const engine::Json written = engine::ToJson(*board);
    EXPECT_FALSE(written["onScore"][0].contains("args"));
    // The fixed argument has to survive the writing, or this listener would start to take the
    // value after a reload.
    EXPECT_EQ(written["onScore"][1]["args"], engine::Json::array({100}));

    // Wired from code, the same rule.
    Scorer* loose = world.CreateObject("Loose")->AddComponent<Scorer>();
    ASSERT_TRUE(loose->onScore.AddPersistentListener(*tally, "Add"));
    // An empty list is not the same as no list: only leaving it out means that the value of the
    // event is passed on.
    EXPECT_FALSE(loose->onScore.AddPersistentListener(*tally, "Add", engine::Json::array()))
        << "explicitly empty arguments still have to fit";
    loose->onScore.Invoke(2);
    // The earlier 108 plus the 2 just sent. The refused listener would have shown up here as a
    // further addition.
    EXPECT_EQ(tally->hits, 110);

    // A plain event has no values to give: an argument-taking method needs its arguments.
    dir.Write("templates/Plain.json", R"({"name": "Plain", "components": [{"type": "data_test.Walker",
      "fields": {"onArrive": [{"target": "", "method": "Add"}]}}, {"type": "Counter"}]})");
    LogCapture log;
    // The argument count is checked while loading, so the mismatch is reported without the event
    // ever being fired.
    EXPECT_EQ(Assets::LoadTemplate("Plain"), nullptr);
    EXPECT_TRUE(log.Contains("method \"Add\" takes 1 argument(s), 0 given"));
}

}  // namespace
