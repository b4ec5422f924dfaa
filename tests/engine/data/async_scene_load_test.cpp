/*
 * Tests loading and unloading scenes over several frames. LoadSceneAsync returns an operation at
 * once, and World::Tick moves it forward: the file is read, objects are built piece by piece out
 * of sight, and the scene comes alive as a whole or is removed as a whole. The asset folder and
 * the stepwise source must be set before a load starts. CreationLog, shared by the tests, shows
 * which components have come alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_types.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace {

using data_test::CreationLog;
using data_test::Walker;
using engine::Assets;
using engine::AsyncOperation;
using engine::SceneObject;
using engine::World;

// Ten roots of three objects each, the last one authored inactive; the first walker points at the
// last root so a reference crosses pieces.
std::string TenRoots() {
    std::string objects;
    for (int i = 0; i < 10; ++i) {
        if (i) objects += ",";
        // Root0 gets the target, the others a speed of 2, and Root9 is also inactive. With
        // children A and B that is 3 objects per root, 30 in all, which the counts in the tests
        // rely on.
        objects += R"({"name": "Root)" + std::to_string(i) + "\"" + (i == 9 ? R"(, "active": false)" : "") +
                   R"(, "components": [{"type": "Walker", "fields": {)" +
                   (i == 0 ? R"("target": "Root9")" : R"("speed": 2)") +
                   R"(}}], "children": [{"name": "A"}, {"name": "B"}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

class AsyncSceneLoadTest : public ::testing::Test {
protected:
    AsyncSceneLoadTest() {
        Assets::SetFolder(dir.path());
        // The log outlives a single test, so entries left by an earlier one would upset the
        // counts.
        CreationLog().clear();
        // Asks for pieces of about 6 objects, which makes the 30 objects of TenRoots take several
        // frames.
        world.SetStepwiseSceneSource(engine::AssetStepwiseSceneSource(6));
    }
    ~AsyncSceneLoadTest() override {
        Assets::Clear();
        Assets::SetFolder("");
    }
    // Ticks until the operation is done, recording the progress seen after each frame.
    std::vector<float> RunUntilDone(const AsyncOperation& op, int maxFrames = 50) {
        // Starts with the progress before the first tick. The frame limit turns a load that gets
        // stuck into a failed check instead of an endless loop.
        std::vector<float> seen{op.progress()};
        for (int i = 0; i < maxFrames && !op.isDone(); ++i) {
            world.Tick(0.02f);
            seen.push_back(op.progress());
        }
        return seen;
    }
    sy_test::TempDir dir;
    World world;
};

TEST_F(AsyncSceneLoadTest, ABigSceneIsBuiltOverFramesAndComesAliveWhole) {
    dir.Write("scenes/Big.json", TenRoots());
    engine::Scene* const before = world.activeScene();
    auto op = world.LoadSceneAsync("Big");

    std::vector<float> seen{op->progress()};
    // Written out here instead of calling RunUntilDone because the checks have to run between
    // frames, while the scene is half built.
    while (!op->isDone() && seen.size() < 50) {
        world.Tick(0.02f);
        seen.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_TRUE(CreationLog().empty()) << "nothing of a partly built scene comes alive";
            EXPECT_EQ(world.FindObject("Root0"), nullptr) << "a partly built scene is hidden from lookups";
            EXPECT_TRUE(world.FindObjectsOfType<Walker>(true).empty());
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    // 30 objects at about 6 a piece: the file in one piece, then five pieces.
    EXPECT_GE(seen.size(), 6u);
    // The two ends are compared exactly: nothing is done before the first tick, and a finished
    // load reports precisely 1.
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "progress never goes back, frame " << i;

    // One walker for each of the nine active roots; the one on Root9 has not woken.
    EXPECT_EQ(CreationLog().size(), 9u) << "the inactive root stays inactive";
    EXPECT_EQ(world.activeScene(), before) << "an added scene does not become active";
    // The operation gives a handle, not a pointer, and the world looks it up. After an unload the
    // same lookup gives null.
    engine::Scene* big = world.SceneWithHandle(op->sceneHandle());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetRootObjects().size(), 10u);
    SceneObject* root9 = big->GetRootObjects().back();
    EXPECT_FALSE(root9->activeSelf());
    // Root9 sits in the last piece and is inactive, yet the reference points at it. References
    // therefore cannot be settled while Root0 is being built, when its target does not exist.
    EXPECT_EQ(world.FindObject("Root0")->GetComponent<Walker>()->target.Get(), root9->transform());
}

TEST_F(AsyncSceneLoadTest, UnloadingDestroysEveryObjectOfTheScene) {
    dir.Write("scenes/Big.json", TenRoots());
    world.CreateObject("Keeper");
    // Taken with Keeper already there, so returning to this number later means that only the
    // loaded scene's 30 objects went.
    const size_t baseline = world.ObjectCount();
    auto load = world.LoadSceneAsync("Big");
    RunUntilDone(*load);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(world.ObjectCount(), baseline + 30);

    auto unload = world.UnloadSceneAsync(world.SceneWithHandle(load->sceneHandle()));
    EXPECT_FALSE(unload->isDone()) << "objects go at the end of a frame";
    world.Tick(0.02f);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    EXPECT_EQ(world.ObjectCount(), baseline);
    EXPECT_EQ(world.SceneWithHandle(load->sceneHandle()), nullptr);
    EXPECT_NE(world.FindObject("Keeper"), nullptr);

    // With no scene to unload there is nothing to wait for, so the operation is finished and
    // failed at once, without a tick.
    auto again = world.UnloadSceneAsync(nullptr);
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(again->failed());
}

TEST_F(AsyncSceneLoadTest, BrokenOrMissingScenesFailAndLeaveNothing) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
        const char* logged;
    };
    // BadLastRoot has null content although it does have a file: its text is derived from TenRoots
    // below and written separately in the loop.
    const Case cases[] = {
        {"Missing", nullptr, "Missing.json"},
        {"NotAnObject", "[1, 2]", "expected an object with \"objects\""},
        // The bad entry is in the last piece: earlier pieces are already built and must go.
        {"BadLastRoot", nullptr, "objects[9].components[0].fields.speed: expected a number"},
    };
    std::string lastRootBroken = TenRoots();
    // The search from the end finds the speed of Root9, and 10 is the length of the text replaced.
    // An array in place of the number makes the last piece fail after the earlier ones were built.
    lastRootBroken.replace(lastRootBroken.rfind("\"speed\": 2"), 10, "\"speed\": [1]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content) dir.Write(std::string("scenes/") + c.name + ".json", c.content);
        if (std::string(c.name) == "BadLastRoot") dir.Write("scenes/BadLastRoot.json", lastRootBroken);
        CreationLog().clear();
        // Counted anew for each case, so objects left behind by one failed load would show up in
        // that case.
        const size_t baseline = world.ObjectCount();
        engine::LogCapture log;
        auto op = world.LoadSceneAsync(c.name);
        RunUntilDone(*op);
        world.Tick(0.02f);  // the failed pieces are destroyed at the end of a frame
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(CreationLog().empty());
        EXPECT_EQ(world.ObjectCount(), baseline);
        EXPECT_EQ(world.SceneWithHandle(op->sceneHandle()), nullptr);
    }
}

TEST(AsyncSceneLoadFallback, WithoutAStepwiseSourceTheSceneSourceBuildsItInOnePiece) {
    World world;
    // Returning true reports success. This source ignores the scene name, so the name "Any" needs
    // no file.
    world.SetSceneSource([](World& w, engine::Scene&, std::string_view) {
        w.CreateObject("Only");
        return true;
    });
    auto op = world.LoadSceneAsync("Any");
    // Even without pieces the work waits for the next frame, so a caller sees an unfinished
    // operation first, whichever source is in use.
    EXPECT_FALSE(op->isDone());
    // One tick is enough, because this source builds everything in a single call.
    world.Tick(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_NE(world.FindObject("Only"), nullptr);
}

}  // namespace
