/*
 * Builds one item by hand, with a body and a child mark listed as its signature, follows its
 * colour from creation through a fade, and checks the message logged when a price is set.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "trade_world.h"

namespace trade_test {
namespace {

using StorageYard::StorageItem;

class StorageItemTest : public TradeWorld {};

// A new item is a black silhouette in materials of its own; its signatures are hidden and never tinted.
TEST_F(StorageItemTest, ItemsStartBlackInTheirOwnMaterialsAndLogTheirPrice) {
    engine::MeshRenderer* body = nullptr;
    engine::SceneObject* mark = nullptr;
    StorageItem* item = nullptr;
    {
        engine::World::ConstructionScope scope(*world);  // creation runs when it ends
        engine::SceneObject* o = world->CreateObject("Lamp");
        body = o->AddComponent<engine::MeshRenderer>();
        body->SetMesh(engine::Mesh::Box());
        body->SetSharedMaterial(&itemMaterial);
        mark = world->CreateObject("Signature", o->transform());
        auto* markView = mark->AddComponent<engine::MeshRenderer>();
        markView->SetMesh(engine::Mesh::Box());
        markView->SetSharedMaterial(&itemMaterial);
        item = o->AddComponent<StorageItem>();
        // Listed while the scope is open, so the item already knows its signature when creation
        // runs.
        item->signatures.emplace_back(mark->transform());
    }

    EXPECT_FALSE(mark->activeSelf());
    // The lamp has two mesh renderers beneath it, but the mark's is left out.
    ASSERT_EQ(item->renderers().size(), 1u);
    EXPECT_EQ(item->renderers()[0].Get(), body);
    EXPECT_EQ(body->sharedMaterial()->color(), engine::Color::black);
    EXPECT_EQ(itemMaterial.color(), engine::Color(0.9f, 0.4f, 0.2f)) << "the shared material is untouched";

    item->SetColor(engine::Color::white, 0.5f);
    // Halfway through the 0.5 second fade, red must lie between black and white; the wide bounds
    // leave the easing curve open. The second wait brings the total to 0.55 seconds, past the end.
    Seconds(0.25f);
    const float midway = body->sharedMaterial()->color().r;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.99f);
    Seconds(0.3f);
    EXPECT_EQ(body->sharedMaterial()->color(), engine::Color::white);

    engine::LogCapture log;
    item->Init(37);
    EXPECT_EQ(item->price, 37);
    EXPECT_TRUE(log.Contains("Lamp price set to 37")) << (log.All().empty() ? "" : log.All().front());
}

}  // namespace
}  // namespace trade_test
