#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/platform/write_faults.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/presentation/save_notice.h"

namespace {

using engine::WriteFaults;

// The shipped notice shows while some file takes no writes and goes once writes work again; data
// lost earlier is for the exit status, not for the screen.
TEST(SaveNotice, ShowsWhileWritesFail) {
    WriteFaults::Reset();
    engine::Screen::SetSize(540, 960);
    engine::Assets::Clear();
    engine::World world;
    engine::ObjectTemplate* t = engine::Assets::LoadTemplate("presentation/SaveNotice");
    ASSERT_NE(t, nullptr);
    engine::SceneObject* root = t->Instantiate(engine::Vector3::zero, engine::Quaternion::identity);
    auto* notice = root->GetComponent<StorageYard::SaveNotice>();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->notice);
    const engine::Transform* label = notice->notice->transform()->Find("Label");
    ASSERT_TRUE(label && label->GetComponent<engine::Text>());
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "PROGRESS CAN'T BE SAVED");
    auto shown = [&] {
        world.Tick(1.0f / 60.0f);
        return notice->notice->activeSelf();
    };

    EXPECT_FALSE(shown());
    WriteFaults::Report("/d/prefs.sqlite", "database or disk is full");
    WriteFaults::Report("/d/analytics.jsonl", "No space left on device", true);
    EXPECT_TRUE(shown());
    WriteFaults::Cleared("/d/prefs.sqlite");
    EXPECT_TRUE(shown()) << "the journal still fails";
    WriteFaults::Cleared("/d/analytics.jsonl");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(WriteFaults::Any());

    // A store that opened read-only before the notice existed is shown from the start.
    WriteFaults::Report("/d/prefs.sqlite", "cannot be opened for writing");
    engine::SceneObject* second = t->Instantiate(engine::Vector3::zero, engine::Quaternion::identity);
    EXPECT_TRUE(second->GetComponent<StorageYard::SaveNotice>()->notice->activeSelf());
    WriteFaults::Reset();
    engine::Assets::Clear();
}

}  // namespace
