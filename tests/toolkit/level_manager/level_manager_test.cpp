/*
 * Runs a LevelManager through whole loads and unloads in a small world that the tests tick by
 * hand. The fixture writes scene files to a temporary folder, registers a hub template and three
 * level data assets, and gives the manager a sequence where -1 is the hub, 0 the big scene and 1
 * the small one. A test starts a request, usually through Load with recording callbacks, then
 * calls Frames so that stepwise scene loading can advance. Leaks show up by comparing the world's
 * object count with the baseline taken at the end of set-up. The callbacks hold references to
 * local Reports, so a Reports has to outlive the frames that may still report to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_sequence_by_loop_and_hub.h"
#include "toolkit/level_manager/scene_level.h"
#include "toolkit/level_manager/scene_level_data.h"
#include "toolkit/level_manager/template_level.h"
#include "toolkit/level_manager/template_level_data.h"

namespace {

using DrovaneTools::Levels::LevelData;
using DrovaneTools::Levels::LevelManager;
using DrovaneTools::Levels::LevelSequenceByLoopAndHub;
using DrovaneTools::Levels::SceneLevel;
using DrovaneTools::Levels::SceneLevelData;
using DrovaneTools::Levels::TemplateLevel;
using DrovaneTools::Levels::TemplateLevelData;
using engine::Assets;

// A scene of one level root and `crates` further roots of three objects each.
std::string LevelScene(int crates, bool withLevel = true) {
    // The scene has 1 + 3 * crates objects, since a crate brings a lid and a side: 61 for 20
    // crates, 7 for two. Without a level the first root stays but has no SceneLevel component, so
    // the scene loads and yet offers nothing to play.
    std::string objects = withLevel ? R"({"name": "LevelRoot", "components": [{"type": "SceneLevel"}]})"
                                    : R"({"name": "Plain"})";
    for (int i = 0; i < crates; ++i)
        objects += R"(, {"name": "Crate)" + std::to_string(i) + R"(", "children": [{"name": "Lid"}, {"name": "Side"}]})";
    return R"({"objects": [)" + objects + "]}";
}

// Everything a request reports, in order.
struct Reports {
    std::vector<std::string> events;
    // Kept apart from events because the number of reports depends on how many frames the load
    // takes.
    std::vector<float> progress;
    int finished = 0;
};

// Assets is process-wide state, so the fixture fills it for one test and empties it again; the
// world and the folder are new for every test.
class LevelManagerTest : public ::testing::Test {
protected:
    // The order matters: the asset folder and the scene source are in place before a scene is
    // asked for, and the Hub template is registered before AddTemplateLevel looks it up by name.
    LevelManagerTest() {
        Assets::SetFolder(dir.path());
        world.SetStepwiseSceneSource(engine::AssetStepwiseSceneSource(10));
        dir.Write("scenes/Big.json", LevelScene(20));
        dir.Write("scenes/Small.json", LevelScene(2));
        dir.Write("scenes/NoLevel.json", LevelScene(1, false));
        Assets::AddTemplate("Hub", engine::Json::parse(R"({"name": "Hub", "components": [{"type": "TemplateLevel"}],
                                                            "children": [{"name": "Floor"}]})"));
        hub = AddTemplateLevel("HubData", "Hub");
        big = AddSceneLevel("BigData", "Big");
        small = AddSceneLevel("SmallData", "Small");
        auto sequence = std::make_unique<LevelSequenceByLoopAndHub>();
        sequence->m_hubData = hub;
        sequence->m_levelsData = {big, small};
        Assets::Add("Sequence", std::move(sequence));

        managerObject = world.CreateObject("Levels");
        manager = managerObject->AddComponent<LevelManager>();
        // The store took ownership in Add and left the local pointer empty, so the sequence is
        // fetched back by name and cast to its concrete type.
        manager->m_levelSequence = dynamic_cast<LevelSequenceByLoopAndHub*>(Assets::Find("Sequence"));
        // Counted after the manager's object is created, so the baseline includes it; a test that
        // destroys the manager expects baseline - 1.
        baseline = world.ObjectCount();
    }
    // The world quits while the assets its components point to still exist. Clearing the store and
    // the folder afterwards keeps this test's names and paths out of the next one.
    ~LevelManagerTest() override {
        world.Quit();
        Assets::Clear();
        Assets::SetFolder("");
    }
    // The template has to be registered already, because the reference is resolved here and not at
    // load time.
    LevelData* AddTemplateLevel(const std::string& name, const std::string& templ) {
        auto data = std::make_unique<TemplateLevelData>();
        data->m_levelRef = Assets::FindTemplate(templ);
        SetId(*data, name);
        return static_cast<LevelData*>(Assets::Add(name, std::move(data)));
    }
    LevelData* AddSceneLevel(const std::string& name, const std::string& scene) {
        auto data = std::make_unique<SceneLevelData>();
        data->m_sceneReference.sceneName = scene;
        SetId(*data, name);
        return static_cast<LevelData*>(Assets::Add(name, std::move(data)));
    }
    // Writes m_id through the type's reflection, from a one-field JSON object, the way authored
    // data would be read.
    static void SetId(LevelData& data, const std::string& id) {
        engine::ReadContext ctx;
        engine::TypeOf<LevelData>().ReadFields(engine::Json{{"m_id", id}}, &data, ctx);
    }
    // The lambdas capture r by reference and may run many frames later, so r must stay alive until
    // the request has ended or can no longer report.
    void Load(int index, Reports& r, bool autoUnload = true) {
        manager->LoadLevel(
            index, [&r] { r.events.push_back("start"); },
            [&r](float p) { r.progress.push_back(p); },
            [&r] {
                r.events.push_back("finish");
                ++r.finished;
            },
            autoUnload);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(0.02f);
    }

    // Declared before the world and therefore destroyed after it, so the scene files outlast the
    // world that reads them.
    sy_test::TempDir dir;
    engine::World world;
    engine::SceneObject* managerObject = nullptr;
    LevelManager* manager = nullptr;
    // Plain pointers into the Assets store, which owns the data; they dangle once Assets::Clear
    // has run.
    LevelData *hub = nullptr, *big = nullptr, *small = nullptr;
    size_t baseline = 0;
};

TEST_F(LevelManagerTest, ASceneLevelLoadsOverFramesReportingRisingProgressAndFinishesOnce) {
    Reports r;
    engine::LogCapture log;
    Load(0, r);
    // No level is active, so nothing has to be unloaded first and start is reported inside the
    // call, before a single tick.
    EXPECT_EQ(r.events, std::vector<std::string>{"start"});
    // At 10 objects a frame, 61 objects need seven steps; 12 frames leave room for the finish.
    Frames(12);

    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start", "finish"}));
    ASSERT_GE(r.progress.size(), 4u) << "61 objects at 10 a frame take several frames";
    EXPECT_EQ(r.progress.front(), 0.0f);
    EXPECT_EQ(r.progress.back(), 1.0f);
    // Neighbouring reports may be equal; a step back is what fails.
    for (size_t i = 1; i < r.progress.size(); ++i)
        EXPECT_GE(r.progress[i], r.progress[i - 1]);
    EXPECT_TRUE(log.Contains("CheckLoadProgression Ended "));

    SceneLevel* level = manager->GetActiveLevel<SceneLevel>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(manager->GetActiveLevelData<SceneLevelData>(), manager->GetLoadedLevelDataAt(0));
    EXPECT_NE(manager->ActiveLevelData.Get(), big) << "the manager plays a copy of the authored data";
    EXPECT_EQ(manager->ActiveLevelData->Id(), "BigData");
    // The authored asset has no level attached after the load, so playing a level leaves the
    // shared data unchanged.
    EXPECT_EQ(big->Level.Get(), nullptr);
    EXPECT_EQ(level->LevelData.Get(), manager->ActiveLevelData.Get());
    // LevelRoot and the 20 crates; lids and sides are children and do not count as roots.
    EXPECT_EQ(level->RootObjects.size(), 21u);
    EXPECT_EQ(manager->GetActiveLevelData<TemplateLevelData>(), nullptr);

    level->SetActive(false);
    EXPECT_FALSE(level->IsActivated);
    // FindObject does not return objects that are switched off, so a null result shows that
    // deactivating the level reached its crates.
    EXPECT_EQ(world.FindObject("Crate3"), nullptr);
    level->SetActive(true);
    EXPECT_NE(world.FindObject("Crate3"), nullptr);
}

TEST_F(LevelManagerTest, LoadingThenUnloadingLeavesNoLiveObjectOfTheLevel) {
    Reports r;
    Load(1, r);
    Frames(6);
    ASSERT_EQ(r.finished, 1);
    EXPECT_EQ(world.ObjectCount(), baseline + 7) << "the level's 7 objects";

    int unloaded = 0;
    manager->Unload(1, [&] { ++unloaded; });
    Frames(4);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(world.ObjectCount(), baseline);
    EXPECT_EQ(world.FindObject("LevelRoot"), nullptr);
    EXPECT_EQ(manager->ActiveLevel(), nullptr);
    EXPECT_EQ(manager->GetAllLoadedLevelData().size(), 1u) << "the copy stays listed";
    // An emptied scene that stayed loaded would pass the object count, so the scenes are counted
    // as well.
    EXPECT_EQ(world.loadedScenes().size(), 1u);
}

TEST_F(LevelManagerTest, AutoUnloadFinishesTheOldLevelBeforeTheNewOneStarts) {
    Reports first, second, third;
    Load(0, first);
    Frames(12);
    ASSERT_EQ(first.finished, 1);

    // Scene to template: the new start waits for the scene's objects to be gone.
    size_t objectsAtStart = 0;
    // The count is taken inside the start callback. Equal to the baseline, it shows that the old
    // level's 61 objects are gone and the hub's are not yet there.
    manager->LoadLevel(-1, [&] { objectsAtStart = world.ObjectCount(); }, {}, [&] { ++second.finished; }, true);
    // Unloading the scene takes frames, so even a template level cannot finish inside this call.
    EXPECT_EQ(second.finished, 0);
    Frames(4);
    EXPECT_EQ(second.finished, 1);
    EXPECT_EQ(objectsAtStart, baseline);
    TemplateLevel* hubLevel = manager->GetActiveLevel<TemplateLevel>();
    ASSERT_NE(hubLevel, nullptr);
    EXPECT_EQ(hubLevel->transform()->parent(), managerObject->transform());

    // Template to scene: the hub goes at once, the scene follows over frames.
    Load(1, third);
    Frames(8);
    EXPECT_EQ(third.finished, 1);
    EXPECT_EQ(world.FindObject("Hub"), nullptr);
    EXPECT_EQ(manager->ActiveLevelData->Id(), "SmallData");
    // The big level, the hub and the small level each left a copy in the list; unloading does not
    // remove it.
    EXPECT_EQ(manager->LoadedLevelDataCount(), 3);

    // Without autoUnload both stay.
    Reports fourth;
    Load(-1, fourth, false);
    Frames(2);
    EXPECT_EQ(fourth.finished, 1);
    EXPECT_NE(world.FindObject("Hub"), nullptr);
    EXPECT_NE(world.FindObject("LevelRoot"), nullptr);
}

// Each case reports start and then nothing more: no progress, no finish and no active data.
// Callers therefore cannot count on a finish callback for every start.
TEST_F(LevelManagerTest, LevelsThatCannotPlayNeverFinish) {
    struct Case {
        const char* what;
        const char* scene;  // a scene level of this scene; null: no sequence at all
        const char* logged;
    };
    const Case cases[] = {
        {"no sequence", nullptr, nullptr},
        {"scene without a level", "NoLevel", "scene 'NoLevel' holds no SceneLevel"},
        {"missing scene", "Absent", "scene 'Absent' could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        Reports r;
        if (c.scene) {
            auto sequence = std::make_unique<LevelSequenceByLoopAndHub>();
            sequence->m_levelsData = {AddSceneLevel(std::string("Data") + c.scene, c.scene)};
            manager->m_levelSequence = static_cast<LevelSequenceByLoopAndHub*>(
                Assets::Add(std::string("Seq") + c.scene, std::move(sequence)));
        } else {
            manager->m_levelSequence = nullptr;
        }
        // No auto-unload, so a case does not depend on what the one before it left behind.
        Load(0, r, false);
        Frames(6);
        EXPECT_EQ(r.events, std::vector<std::string>{"start"});
        EXPECT_EQ(manager->ActiveLevelData.Get(), nullptr);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

}  // namespace

namespace {

TEST_F(LevelManagerTest, AManagerDestroyedMidLoadTakesItsCopiesAndNoCallbackComes) {
    Reports r;
    Load(0, r);
    // Two frames bring in about 20 of the 61 objects, which leaves the load clearly unfinished;
    // the assertion below guards that premise.
    Frames(2);
    ASSERT_TRUE(r.finished == 0 && r.progress.size() >= 2);
    world.Destroy(managerObject);
    Frames(12);
    EXPECT_EQ(r.finished, 0) << "the copy that was loading went with the manager";
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    EXPECT_EQ(world.ObjectCount(), baseline - 1) << "the scene it was loading is unloaded, not left behind";
    EXPECT_EQ(world.loadedScenes().size(), 1u);
}

TEST_F(LevelManagerTest, DataPassedInIsPlayedAndRecordedAsNumberMinusOne) {
    Reports r;
    manager->LoadLevel(small, {}, {}, [&r] { ++r.finished; }, true);
    Frames(6);
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(manager->ActiveLevelData->Id(), "SmallData");
    EXPECT_EQ(manager->LoadedLevelDataCount(), 1);
    // SmallData is entry 1 of the sequence, yet neither 1 nor -1 finds the copy, because it was
    // not requested by number. The count above is what shows that it is listed.
    EXPECT_EQ(manager->GetLoadedLevelDataAt(1), nullptr);
    EXPECT_EQ(manager->GetLoadedLevelDataAt(-1), nullptr);
}

}  // namespace
