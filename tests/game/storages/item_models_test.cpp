/*
 * Compares the item templates with the meshes the model library builds for them. The first test
 * reads each template as plain JSON, without instantiating it, takes the model name from one
 * component and the stacking height from another, and measures the mesh against them. The second
 * checks how the library looks up and reuses models.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "game/presentation/model_library.h"

namespace {

using StorageYard::ModelLibrary;

const char* const kKinds[] = {"Lamp",        "Chair",      "Guitar", "Bicycle",
                              "RecordCrate", "Television", "Vase",   "Trophy"};

// Parses without exceptions: a missing or malformed file gives a discarded value, which the caller
// has to test for.
engine::Json ReadTemplate(const std::string& name) {
    std::ifstream in(engine::Assets::Folder() + "/templates/" + name + ".json");
    return engine::Json::parse(in, nullptr, false);
}

// Returns the fields of the first component of that type, or null if there is none. The pointer
// leads into object, which must outlive it.
const engine::Json* Component(const engine::Json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// Each kind stands on its base, is as tall as the stack grows by it, fits beside its neighbours in
// a storage (spawn points 0.9 apart) and has a model of its own.
TEST(ItemModels, EveryKindHasItsOwnModelAndStacksByItsHeight) {
    std::set<std::tuple<size_t, int, int, int>> shapes;
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        const engine::Json t = ReadTemplate(std::string("items/") + kind);
        ASSERT_FALSE(t.is_discarded());
        const engine::Json* model = Component(t, "StorageYard.Model");
        const engine::Json* item = Component(t, "StorageItem");
        ASSERT_TRUE(model && item);
        auto mesh = ModelLibrary::Get(model->at("model").get<std::string>());
        ASSERT_TRUE(mesh);
        const engine::Bounds b = mesh->bounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.01f) << "stands on its base";
        EXPECT_NEAR(b.size().y, item->at("height").get<float>(), 0.03f);
        EXPECT_GE(b.size().y, 0.4f);
        EXPECT_LE(b.size().y, 1.2f);
        EXPECT_LE(b.size().x, 0.9f);
        EXPECT_LE(b.size().z, 0.9f);
        EXPECT_FALSE(item->at("signatures").empty()) << "carries a signature mark";
        // Sizes are cut to whole hundredths, so 0.456 counts as 45. Two kinds clash only if the
        // triangle count and all three sizes agree.
        const auto key = std::make_tuple(mesh->triangleCount(), int(b.size().x * 100), int(b.size().y * 100),
                                         int(b.size().z * 100));
        EXPECT_TRUE(shapes.insert(key).second) << "looks like another kind";
    }
}

TEST(ItemModels, TheLibraryBuildsEachModelOnceAndKnowsNoOtherName) {
    auto first = ModelLibrary::Get("items/Trophy");
    EXPECT_EQ(ModelLibrary::Get("items/Trophy"), first);
    EXPECT_GT(first->triangleCount(), 0u);
    // Names are matched whole: a trailing space, or leaving out the items/ part, finds nothing.
    EXPECT_EQ(ModelLibrary::Get("items/Trophy "), nullptr);
    EXPECT_FALSE(ModelLibrary::Has("Trophy"));
    // The walls carry two material slots: the exterior and the interior.
    EXPECT_EQ(ModelLibrary::Get("storages/Walls")->submeshCount(), 2);
}

}  // namespace
