/*
 * Plays the LevelExample scene by pressing its Next and Previous buttons and compares the label on
 * screen with the id of the level the manager has active. SetUp installs the asset scene sources,
 * builds the example and runs a few frames until the hub is up. Go then does one whole level
 * change: it clicks, ticks until loading ends and returns the bar widths it saw on the way. The
 * one test walks forward past the end of the level list and back to the hub, and compares object
 * counts to show that unloading is complete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "examples/example_scene.h"
#include "examples/level_manager/level_example.h"

namespace {

using DrovaneTools::Examples::LevelExample;

class LevelExampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sources go in before the scene is built, as the example loads its levels through
        // the world.
        world.SetSceneSource(engine::AssetSceneSource());
        world.SetStepwiseSceneSource(engine::AssetStepwiseSceneSource());
        const DrovaneTools::Examples::ExampleScene* scene = DrovaneTools::Examples::FindExampleScene("LevelExample");
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->build(world));
        example = world.FindFirstObjectOfType<LevelExample>();
        ASSERT_NE(example, nullptr);
        Frames(3);
    }
    void TearDown() override {
        // The world quits while the assets its objects refer to still exist; only then are the
        // assets dropped.
        world.Quit();
        engine::Assets::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(1.0f / 60.0f);
    }
    void Click(const std::string& label) {
        engine::Transform* t = world.FindObject("Canvas")->transform()->Find(label);
        ASSERT_NE(t, nullptr) << label;
        t->sceneObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Clicks and runs until the level has loaded; returns the bar's fill widths seen while loading.
    std::vector<float> Go(const std::string& button) {
        std::vector<float> fills;
        Click(button);
        // The limit of 60 frames, one second of game time, turns a load that never ends into a
        // failure below instead of a hang.
        for (int i = 0; i < 60 && example->loading(); ++i) {
            // Sampled before the tick, so the first entry is the width right after the click,
            // which the test expects to be 0.
            if (example->progressBar->activeSelf()) fills.push_back(example->progressFill->sizeDelta().x);
            world.Tick(1.0f / 60.0f);
        }
        EXPECT_FALSE(example->loading());
        return fills;
    }
    std::string Shown() const { return example->levelLabel->text; }
    std::string Playing() const { return example->manager->ActiveLevelData->Id(); }

    engine::World world;
    LevelExample* example = nullptr;
};

TEST_F(LevelExampleTest, NextWalksTheLoopingSequenceAndTheBigSceneFillsTheBarOverFrames) {
    EXPECT_EQ(Shown(), "Hub");
    EXPECT_EQ(Playing(), "Hub");
    // Baseline for the last check: the number of objects with only the hub loaded.
    const size_t atHub = world.ObjectCount();

    const std::vector<float> fills = Go("Next");
    EXPECT_EQ(Shown(), "Level 1");
    EXPECT_EQ(Playing(), "Level1");
    // Fatal because front() on an empty vector is undefined.
    ASSERT_GE(fills.size(), 4u) << "the big level takes several frames";
    EXPECT_EQ(fills.front(), 0.0f);
    for (size_t i = 1; i < fills.size(); ++i)
        EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_FALSE(example->progressBar->activeSelf()) << "the bar goes once the level is in";
    EXPECT_EQ(world.FindObject("Hub"), nullptr) << "the hub was unloaded first";

    // Each entry is the button, then the expected label and level id. The label keeps counting
    // while the ids wrap: the step after Level 3 shows "Level 4" but plays Level1 again. Going
    // back from there must reach Level3 and not the hub, so the position cannot be worked out from
    // the level id alone.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Next", "Level 2/Level2"},     {"Next", "Level 3/Level3"},    {"Next", "Level 4/Level1"},
        {"Previous", "Level 3/Level3"}, {"Previous", "Level 2/Level2"}, {"Previous", "Level 1/Level1"},
        {"Previous", "Hub/Hub"}};
    for (const auto& [button, expected] : steps) {
        Go(button);
        EXPECT_EQ(Shown() + "/" + Playing(), expected) << "after " << button;
    }
    // The same settling time as in SetUp, so both counts are taken under like conditions.
    Frames(3);
    EXPECT_EQ(world.ObjectCount(), atHub) << "every level unloaded left nothing behind";
}

}  // namespace
