/*
 * Checks the register of example scenes: two scenes added by macro can be found by exact name and
 * are listed in order, and a second scene under a taken name ends the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "examples/example_scene.h"

namespace {

namespace Examples = DrovaneTools::Examples;

int g_built = 0;
bool BuildCounted(engine::World&) {
    ++g_built;
    return true;
}

SY_EXAMPLE_SCENE("ZZTestExample", "a test's example", &BuildCounted);
SY_EXAMPLE_SCENE("AATestExample", "another test's example", &BuildCounted);

TEST(ExampleScenes, RegisteredFromTheirSourceFilesFoundByNameAndListedSorted) {
    const Examples::ExampleScene* found = Examples::FindExampleScene("ZZTestExample");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->summary, "a test's example");
    EXPECT_EQ(Examples::FindExampleScene("zztestexample"), nullptr) << "names match exactly";
    EXPECT_EQ(Examples::FindExampleScene(""), nullptr);

    const auto& all = Examples::ExampleScenes();
    ASSERT_GE(all.size(), 2u);
    // Strictly less also rules out a repeated name in the list.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(std::string_view(all[i - 1].name), std::string_view(all[i].name));

    engine::World world;
    EXPECT_TRUE(found->build(world));
    // Finding and listing ran no builder; only the explicit call did.
    EXPECT_EQ(g_built, 1);
}

TEST(ExampleScenesDeathTest, ANameRegisteredTwiceStopsTheProgram) {
#if GTEST_HAS_DEATH_TEST
    // The repeat is registered in a child process, so this one's register is unchanged.
    EXPECT_DEATH(Examples::RegisterExampleScene({"AATestExample", "again", &BuildCounted}),
                 "registered twice");
#else
    GTEST_SKIP() << "no child processes here (wasm)";
#endif
}

}  // namespace
