/*
 * Tests the menu manager through MenuScene, where menus are placed under a root first and Start
 * then adds the manager, whose start-up takes them over. Frames ticks the world for whatever runs
 * over time, such as a Wait transition. Menus are identified by their class name, which is why a
 * scene here uses a different class for each of its menus. The subjects are start-up, block
 * counting, tag and state queries, hiding, invisible mode, the scene the manager lives in and the
 * default settings. Tag lists, the data folder and the asset store are process-wide, so the tests
 * that touch them also reset them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "engine/platform/data_folder.h"
#include "menu_fixture.h"
#include "toolkit/menu_manager/masks_utility.h"
#include "toolkit/menu_manager/menu_tags.h"
#include "toolkit/menu_manager/menu_visibility.h"
#include "toolkit/menu_manager/new_menu_settings.h"

namespace DrovaneTools::Menus {
// Gives the mask tests a way to check this helper by itself. The pair holds a power of two and its
// bit index counted from 1, so 5 gives 4 and 3.
class MasksUtilityTestAccess {
public:
    static std::pair<int, int> GreaterPowerOfTwoAndIndex(int value) {
        return MasksUtility::GreaterPowerOfTwoAndIndex(value);
    }
};
}  // namespace DrovaneTools::Menus

namespace MenuTests {
namespace {

using DrovaneTools::Menus::MasksUtility;
using DrovaneTools::Menus::MasksUtilityTestAccess;
using DrovaneTools::Menus::MenuTags;
using DrovaneTools::Menus::MenuVisibility;

// Keeps the order of the list, so comparisons also check the order in which the manager returns
// menus. Entries must not be null.
std::vector<std::string> Ids(const std::vector<Menu*>& menus) {
    std::vector<std::string> ids;
    for (Menu* m : menus)
        ids.push_back(m->ID());
    return ids;
}

TEST(MenuManager, StartUpRegistersPersistentChildrenAndDestroysTheOthers) {
    MenuScene scene;
    ProbeMenu* shown = scene.AddMenu("Shown", true);
    // Held by Ref, unlike the persistent menus, because start-up destroys this object and a Ref
    // then tests false where a raw pointer would dangle.
    engine::Ref<SecondProbe> transient =
        scene.AddMenu<SecondProbe>("Transient", true, EMenuInstanceMode::Transient);
    engine::Ref<ThirdProbe> managed = scene.AddMenu<ThirdProbe>("Managed", false, EMenuInstanceMode::Managed);
    OtherMenu* hidden = scene.AddMenu<OtherMenu>("Hidden");
    scene.Start();

    // The transient menu also asks to be shown at start, yet it is neither listed here nor
    // registered.
    EXPECT_EQ(Ids(scene.manager->ShownOrAlmostMenus()), (std::vector<std::string>{"ProbeMenu"}));
    EXPECT_EQ(scene.manager->MenusAsList().size(), 2u);
    EXPECT_EQ(scene.manager->Menus().count("ProbeMenu"), 1u);
    EXPECT_EQ(scene.manager->Menus().count("OtherMenu"), 1u);
    EXPECT_EQ(shown->State(), States::Shown);
    EXPECT_EQ(hidden->State(), States::Hidden);
    EXPECT_FALSE(hidden->sceneObject()->activeSelf());

    // Made by the manager during start-up, under its own object, and inactive as long as nothing
    // blocks.
    engine::SceneObject* blocker = scene.manager->Blocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->GetName(), "Blocker");
    EXPECT_EQ(blocker->transform()->parent(), scene.root->transform());
    EXPECT_FALSE(blocker->activeSelf());

    // The destroyed menus are looked at after one tick, so the test does not require them to
    // vanish inside Start.
    scene.Frames(1);
    EXPECT_FALSE(transient) << "a Transient child of the manager is destroyed at start";
    EXPECT_FALSE(managed) << "a Managed child of the manager is destroyed at start";
}

TEST(MenuManager, InstanceIsAbsentWithoutAManagerAndMenusStillWork) {
    engine::World world;
    EXPECT_EQ(MenuManager::Instance(), nullptr);
    ProbeMenu* menu = world.CreateObject("Loose")->AddComponent<ProbeMenu>();
    // No manager is there to set the menu up, so the test does it by hand before showing it.
    menu->Initialize();
    menu->Show();
    EXPECT_EQ(menu->State(), States::Shown);
    // The test keeps ownership and passes a plain pointer to Hide, so the transition has to live
    // until the hide has ended. It lasts 0.1 seconds, and the four ticks below cover 0.2.
    auto wait = MakeWait(0.1f);
    menu->Hide({}, wait.get(), true);
    EXPECT_EQ(menu->State(), States::Hide);
    for (int i = 0; i < 4; ++i)
        world.Tick(0.05f);
    EXPECT_EQ(menu->State(), States::Hidden);
}

TEST(MenuManager, BlockCountsRequestsAndForceClears) {
    struct Step {
        const char* call;
        int count;
        bool active;
    };
    // Blocks are counted, so two requests need two releases. Forcing drops a count of 2 straight
    // to 0, and the block after it gives 1, which shows that the old requests are forgotten and
    // not just hidden.
    const std::vector<Step> steps = {
        {"block", 1, true},    {"block", 2, true}, {"unblock", 1, true}, {"unblock", 0, false},
        {"unblock", 0, false},  // more unblocks than blocks clamp to 0
        {"block", 1, true},    {"block", 2, true}, {"force", 0, false},  {"block", 1, true},
    };
    MenuScene scene;
    scene.Start();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call);
        if (std::string(step.call) == "block")
            scene.manager->Block();
        else
            scene.manager->Unblock(std::string(step.call) == "force");
        EXPECT_EQ(scene.manager->BlockCount(), step.count);
        EXPECT_EQ(scene.manager->IsBlocked(), step.count > 0);
        EXPECT_EQ(scene.manager->Blocker()->activeSelf(), step.active);
    }
}

// Indexes count from 1 and the highest set bit comes first: 5 is binary 101 and gives 3, 1. Zero
// and negative masks give an empty list, so -1 does not expand into every index here, although a
// menu tagged -1 matches every tag in the tag queries.
TEST(MenuManager, MaskIndexesListBitsHighestFirst) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {5, {3, 1}},
        {0, {}},
        {-1, {}},
        {-7, {}},
        {1, {1}},
        {2, {2}},
        {6, {3, 2}},
        {1 << 29, {30}},
        {(1 << 30) - 1, {30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                         15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1}},
    };
    for (const auto& [mask, expected] : cases)
        EXPECT_EQ(MasksUtility::MaskIndexes(mask), expected) << "mask " << mask;

    // The power is the largest one not above the value, so 3 gives 2 with index 2. Zero and -5
    // both give power 0 but differ in the index, 0 against 1, so an index above 0 does not prove
    // that a bit was found.
    const std::vector<std::pair<int, std::pair<int, int>>> powers = {
        {0, {0, 0}},
        {1, {1, 1}},
        {-5, {0, 1}},
        {2, {2, 2}},
        {3, {2, 2}},
        {5, {4, 3}},
        {1 << 30, {1 << 30, 31}},
    };
    for (const auto& [value, expected] : powers)
        EXPECT_EQ(MasksUtilityTestAccess::GreaterPowerOfTwoAndIndex(value), expected) << "value " << value;
}

TEST(MenuManager, TagQueries) {
    MenuScene scene;
    ProbeMenu* a = scene.AddMenu("A");
    SecondProbe* b = scene.AddMenu<SecondProbe>("B");
    ThirdProbe* all = scene.AddMenu<ThirdProbe>("All");
    OtherMenu* none = scene.AddMenu<OtherMenu>("None");
    // Bit 0 stands for the first name in the manager's tag list, bit 1 for the second, so these
    // values mean something only together with the list given to Start.
    a->Tags = 0b001;  // Hud
    b->Tags = 0b110;  // Popup, Shop
    all->Tags = -1;   // every tag
    none->Tags = 0;
    // Set through configure, so the list is in place before the manager's start-up runs.
    scene.Start([](MenuManager& m) { m._menusTags = {"Hud", "Popup", "Shop"}; });

    struct Query {
        std::vector<std::string> tags;
        std::vector<std::string> expected;
    };
    // A menu matches when it has at least one of the tags, and it is listed once even if it has
    // several, as with Popup and Shop. An unknown name is passed over as long as another one is
    // known.
    const std::vector<Query> queries = {
        {{"Hud"}, {"ProbeMenu", "ThirdProbe"}},
        {{"Shop"}, {"SecondProbe", "ThirdProbe"}},
        {{"Hud", "Shop"}, {"ProbeMenu", "SecondProbe", "ThirdProbe"}},
        {{"Popup", "Shop"}, {"SecondProbe", "ThirdProbe"}},
        {{"Missing", "Popup"}, {"SecondProbe", "ThirdProbe"}},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.tags.front());
        EXPECT_EQ(Ids(scene.manager->MenusWithTag(q.tags)), q.expected);
        // The overload for a single name must agree with the list version.
        if (q.tags.size() == 1) {
            EXPECT_EQ(Ids(scene.manager->MenusWithTag(q.tags.front())), q.expected);
        }
    }

    // Capturing starts after the table, so the exact comparison below sees the errors of these two
    // calls: one message per call, in the plural for a list, with the names joined by commas.
    engine::LogCapture capture;
    EXPECT_TRUE(scene.manager->MenusWithTag("Missing").empty());
    EXPECT_TRUE(scene.manager->MenusWithTag(std::vector<std::string>{"Nope", "Gone"}).empty());
    EXPECT_EQ(capture.Messages(engine::LogType::Error),
              (std::vector<std::string>{"Unable to find Missing tag!", "Unable to find Nope, Gone tags!"}));
}

TEST(MenuManager, MenusTagsPrefersTheToolsListThenTheAuthoredOneThenTheDefault) {
    MenuScene scene;
    scene.Start();
    // The tools list is static and would hide the manager's own list, so it is dropped before the
    // lower-ranking sources are checked.
    MenuTags::Clear();
    EXPECT_EQ(scene.manager->MenusTags(), MenuManager::DefaultMenusTags);
    scene.manager->_menusTags = {"Hud"};
    EXPECT_EQ(scene.manager->MenusTags(), (std::vector<std::string>{"Hud"}));

    const std::string folder = (std::filesystem::temp_directory_path() / "sy_menu_tags_test").string();
    // Leftovers of an earlier run would count as an existing file and keep the first load from
    // writing its own.
    std::filesystem::remove_all(folder);
    const std::string previous = engine::DataFolder::Path();
    engine::DataFolder::Set(folder);
    ASSERT_TRUE(MenuTags::CreateFromLoad({"Default", "Popup"}));  // no file yet: written
    EXPECT_EQ(scene.manager->MenusTags(), (std::vector<std::string>{"Default", "Popup"}));
    {
        // The inner block closes the file before the folder is deleted at the end; some platforms
        // refuse to delete an open file.
        std::ifstream in(MenuTags::SaveMenuTagsPath());
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "Default\nPopup\n");
    }
    // Drops the list in memory but leaves the file, so the next load has to choose between the
    // file and its argument.
    MenuTags::Clear();
    ASSERT_TRUE(MenuTags::CreateFromLoad({"Ignored"}));  // the file wins
    EXPECT_EQ(MenuTags::Instance()->Tags, (std::vector<std::string>{"Default", "Popup"}));
    MenuTags::Clear();
    // The data folder is shared by the whole process, so the earlier path is put back for the
    // tests that follow.
    engine::DataFolder::Set(previous);
    std::filesystem::remove_all(folder);
}

// No frame is ticked after Show and Hide, so both menus stay in the middle of their transitions. A
// menu on its way in counts as almost shown, one on its way out as almost hidden, and both count
// as displayed; the hiding menu therefore appears in two of the three lists.
TEST(MenuManager, StateQueriesCountMenusInTheirTransitions) {
    MenuScene scene;
    auto wait = MakeWait(0.1f);
    ProbeMenu* showing = scene.AddMenu("Showing");
    SecondProbe* hiding = scene.AddMenu<SecondProbe>("Hiding", true);
    ThirdProbe* hidden = scene.AddMenu<ThirdProbe>("Hidden");
    OtherMenu* shown = scene.AddMenu<OtherMenu>("Shown", true);
    scene.Start();
    (void)hidden;
    (void)shown;
    // Assigned after Start, so the shows at start-up run without these transitions.
    showing->basics.TransitionIn = wait.get();
    hiding->basics.TransitionOut = wait.get();
    showing->Show();
    hiding->Hide();
    EXPECT_EQ(Ids(scene.manager->ShownOrAlmostMenus()), (std::vector<std::string>{"ProbeMenu", "OtherMenu"}));
    EXPECT_EQ(Ids(scene.manager->DisplayedMenus()),
              (std::vector<std::string>{"ProbeMenu", "SecondProbe", "OtherMenu"}));
    EXPECT_EQ(Ids(scene.manager->HiddenOrAlmostMenus()),
              (std::vector<std::string>{"SecondProbe", "ThirdProbe"}));
}

TEST(MenuManager, HideAllMenusCallsBackOnceAfterTheAnimatedMenu) {
    MenuScene scene;
    auto wait = MakeWait(0.1f);
    ProbeMenu* animated = scene.AddMenu("Animated", true);
    SecondProbe* immediate = scene.AddMenu<SecondProbe>("Immediate", true);
    ThirdProbe* alreadyHidden = scene.AddMenu<ThirdProbe>("Hidden");
    scene.Start();
    animated->basics.TransitionOut = wait.get();
    std::vector<std::string> log;
    // Attached after Start, so the log holds nothing from the shows at start-up. Listen is never
    // called here, which leaves the hooks and the callback's own line as its entries.
    animated->log = &log;
    immediate->log = &log;
    alreadyHidden->log = &log;

    int calls = 0;
    scene.manager->HideAllMenus([&] {
        ++calls;
        log.push_back("all hidden");
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(immediate->State(), States::Hidden) << "a menu without a transition hides inside the call";
    EXPECT_EQ(animated->State(), States::Hide);
    // The hide in progress keeps the manager blocked until the transition ends.
    EXPECT_TRUE(scene.manager->IsBlocked());
    // Six frames of 0.05 seconds are 0.3, well past the 0.1 second transition.
    scene.Frames(6);
    EXPECT_EQ(calls, 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "all hidden");
    // The entry gives the state at the time of the hook: the object was already inactive and the
    // block already released when OnHideEnd ran, and the shared callback came after it.
    EXPECT_EQ(log[log.size() - 2], "OnHideEnd off 0") << "after the animated menu's end step";
    EXPECT_FALSE(scene.manager->IsBlocked());

    // Nothing to hide: at once.
    scene.manager->HideAllMenus([&] { ++calls; });
    EXPECT_EQ(calls, 2);

    // Immediately: every shown or showing menu, no transition.
    animated->ShowImmediately();
    immediate->ShowImmediately();
    // The animated menu still has its transition set; this call has to skip it, as the checks
    // follow without a tick.
    scene.manager->HideAllMenusImmediately();
    EXPECT_TRUE(scene.manager->ShownOrAlmostMenus().empty());
    EXPECT_FALSE(scene.manager->IsBlocked());
}

// Three set-ups are compared: a visibility component with the flag set, one with the flag left at
// its default, and no component at all. The last two behave alike.
TEST(MenuManager, InvisibleModeReachesOnlyMenusInTheInvisibleList) {
    MenuScene scene;
    ProbeMenu* listed = scene.AddMenu("Listed", true);
    listed->sceneObject()->AddComponent<MenuVisibility>()->InInvisibleList = true;
    SecondProbe* unlisted = scene.AddMenu<SecondProbe>("Unlisted", true);
    unlisted->sceneObject()->AddComponent<MenuVisibility>();
    ThirdProbe* bare = scene.AddMenu<ThirdProbe>("Bare", true);
    scene.Start();

    scene.manager->SetInvisibleMode(true);
    EXPECT_TRUE(listed->InvisibleMode());
    EXPECT_FALSE(unlisted->InvisibleMode());
    EXPECT_FALSE(bare->InvisibleMode());
    EXPECT_TRUE(listed->InInvisibleList());
    EXPECT_FALSE(unlisted->InInvisibleList());
    EXPECT_FALSE(bare->InInvisibleList());

    // Writing the current value touches no menu.
    listed->SetInvisibleMode(false);
    scene.manager->SetInvisibleMode(true);
    EXPECT_FALSE(listed->InvisibleMode());
}

TEST(MenuManager, MenuIdsAreSimpleClassNames) {
    // Everything up to the last dot is cut off, and a name without a dot comes back whole.
    EXPECT_EQ(MenuManager::SimpleName("DrovaneTools.Menus.MenuHome"), "MenuHome");
    EXPECT_EQ(MenuManager::SimpleName("MenuHome"), "MenuHome");
    EXPECT_EQ(MenuManager::MenuIdOf<SecondProbe>(), "SecondProbe");
    engine::World world;
    // The ID comes from the type, so it is available without a manager and before Initialize.
    EXPECT_EQ(world.CreateObject("x")->AddComponent<SecondProbe>()->ID(), "SecondProbe");
}

// The platform is chosen when the test is built, so a single run checks one of the two
// expectations.
TEST(MenuManager, CheckPathForPlatformKeepsSlashesOffApplePlatforms) {
#if defined(__APPLE__)
    EXPECT_EQ(MenuManager::CheckPathForPlatform("a/b/c.txt"), "a\\b\\c.txt");
#else
    EXPECT_EQ(MenuManager::CheckPathForPlatform("a/b/c.txt"), "a/b/c.txt");
#endif
}

}  // namespace
}  // namespace MenuTests

namespace MenuTests {
namespace {

TEST(MenuManager, ANonPersistentManagerGoesWithTheActiveScene) {
    for (bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "persistent" : "with the scene");
        MenuScene scene;
        ProbeMenu* menu = scene.AddMenu("Probe");
        // The flag has to be set through configure, because start-up reads it to choose the scene;
        // setting it after Start would come too late for these checks.
        scene.Start([&](MenuManager& m) { m._persistent = persistent; });
        engine::Scene* expected = persistent ? scene.world.persistentScene() : scene.world.activeScene();
        EXPECT_EQ(scene.root->scene(), expected);
        // The menu and the blocker sit under the root, so they have to end up in the same scene as
        // the root.
        EXPECT_EQ(menu->sceneObject()->scene(), expected);
        EXPECT_EQ(scene.manager->Blocker()->scene(), expected);
    }
}

}  // namespace
}  // namespace MenuTests

namespace MenuTests {
namespace {

TEST(MenuManager, AuthoringSettingsHaveTheirDefaultsAndTheDefaultAssetLoads) {
    using DrovaneTools::Menus::NewCanvasSettings;
    MenuManager::NewMenuSettings menu;
    EXPECT_EQ(menu.Path, "Assets/_Game/Menus");
    EXPECT_EQ(menu.MenuInstanceMode, EMenuInstanceMode::Persistent);
    EXPECT_EQ(menu.Layer, 5);
    EXPECT_TRUE(menu.CreateSafeArea);
    // The enum is written to JSON as its number, so reordering its values would change the meaning
    // of stored settings.
    EXPECT_EQ(engine::ToJson(menu)["MenuInstanceMode"], 0);

    NewCanvasSettings canvas;
    EXPECT_EQ(canvas.ScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(canvas.ReferenceResolution(), engine::Vector2(946, 2048));
    EXPECT_FLOAT_EQ(canvas.MatchWidthOrHeight(), 0.75f);
    EXPECT_EQ(canvas.PhysicalUnit(), engine::CanvasScaler::Unit::Points);

    // Empties the store first, so that Load cannot hand back an object left by an earlier test.
    engine::Assets::Clear();
    auto* loaded = engine::Assets::Load<NewCanvasSettings>(
        "DrovaneTools/MenuManager/Templates/Settings/DefaultSettings");
    ASSERT_NE(loaded, nullptr);
    // The same resolution as the default in code above, so the stored asset and the class have to
    // be changed together.
    EXPECT_EQ(loaded->ReferenceResolution(), engine::Vector2(946, 2048));
    EXPECT_FLOAT_EQ(loaded->ReferencePixelsPerUnit(), 100.0f);
    engine::Assets::Clear();
}

}  // namespace
}  // namespace MenuTests
