/*
 * Creates menus from object templates through the manager and checks lookup by ID and by class,
 * reuse of live menus, and what the instance modes mean for unloading. The fixture registers four
 * templates and hands them to the manager as the scene starts; the tests then request menus and
 * read the manager's list, its map and the captured log. The asset registry is static, so it is
 * cleared before templates are added and again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "menu_fixture.h"

namespace MenuTests {

// A template names its component by a string such as "MenuTests.ProbeMenu"; registration is what
// lets that string be turned into the class.
SY_REGISTER_TYPE(ProbeMenu);
SY_REGISTER_TYPE(SecondProbe);
SY_REGISTER_TYPE(ThirdProbe);
SY_REGISTER_TYPE(OtherMenu);

namespace {

using engine::Json;

// The root is called name plus "Root", which differs from the menu's ID, so a test can tell which
// of the two an instance is named after. The null check is EXPECT because ASSERT can't be used in
// a function that returns a value.
engine::ObjectTemplate* MenuTemplate(const std::string& name, const std::string& type, const char* mode,
                                     bool showAtStart = false) {
    const Json data = {
        {"name", name + "Root"},
        {"components",
         Json::array({{{"type", type},
                       {"fields", {{"basics", {{"InstanceMode", mode}, {"ShowAtStart", showAtStart}}}}}}})},
    };
    engine::ObjectTemplate* t = engine::Assets::AddTemplate("menus/" + name, data);
    EXPECT_NE(t, nullptr) << name;
    return t;
}

class MenuTemplates : public ::testing::Test {
protected:
    // There is one template for each instance mode, plus a Managed one that shows at start. They
    // must exist before scene.Start, whose callback puts them in the manager's list.
    void SetUp() override {
        engine::Assets::Clear();
        probe = MenuTemplate("Probe", "MenuTests.ProbeMenu", "Managed");
        second = MenuTemplate("Second", "MenuTests.SecondProbe", "Transient");
        third = MenuTemplate("Third", "MenuTests.ThirdProbe", "Persistent");
        other = MenuTemplate("Other", "MenuTests.OtherMenu", "Managed", true);
        scene.Start([this](MenuManager& m) { m._menusTemplates = {probe, second, third, other}; });
    }
    void TearDown() override { engine::Assets::Clear(); }

    MenuScene scene;
    engine::ObjectTemplate* probe = nullptr;
    engine::ObjectTemplate* second = nullptr;
    engine::ObjectTemplate* third = nullptr;
    engine::ObjectTemplate* other = nullptr;
};

TEST_F(MenuTemplates, GetMenuByNameInstantiatesOnceUnderTheManager) {
    // Taken before the first request. A rise of one across both calls below shows that the second
    // returned the live menu and built nothing.
    const size_t objects = scene.world.ObjectCount();
    Menu* first = scene.manager->GetMenu("ProbeMenu");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scene.manager->LoadMenu("ProbeMenu"), first);
    EXPECT_EQ(scene.world.ObjectCount(), objects + 1);
    EXPECT_EQ(first->sceneObject()->GetName(), "ProbeMenu") << "named after the ID, not the template root";
    EXPECT_EQ(first->transform()->parent(), scene.root->transform());
    EXPECT_EQ(first->State(), States::Hidden) << "initialised when registered";
    EXPECT_EQ(scene.manager->Menus().at("ProbeMenu").Get(), first);

    Menu* shown = scene.manager->LoadMenu("OtherMenu");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->State(), States::Shown) << "ShowAtStart shows it at registration";

    engine::LogCapture capture;
    EXPECT_EQ(scene.manager->LoadMenu("MenuNobodyMade"), nullptr);
    EXPECT_EQ(capture.Messages(engine::LogType::Error),
              (std::vector<std::string>{"Unable to find template to instantiate MenuNobodyMade!"}));
}

TEST_F(MenuTemplates, CreateManagedMenuOnALiveMenu) {
    struct Row {
        const char* mode;
        bool logs;
    };
    ProbeMenu* managed = scene.manager->CreateManagedMenu<ProbeMenu>();
    SecondProbe* transient = scene.manager->CreateManagedMenu<SecondProbe>();
    ThirdProbe* persistent = scene.manager->CreateManagedMenu<ThirdProbe>();
    ASSERT_TRUE(managed && transient && persistent);
    EXPECT_EQ(managed->InstanceMode(), EMenuInstanceMode::Managed) << "the template's mode is kept";
    EXPECT_EQ(transient->InstanceMode(), EMenuInstanceMode::Transient);

    // Capturing starts after the first round of creation, so the list holds messages from the
    // repeated calls alone.
    engine::LogCapture capture;
    EXPECT_EQ(scene.manager->CreateManagedMenu<ProbeMenu>(), managed);
    EXPECT_EQ(scene.manager->CreateManagedMenu<SecondProbe>(), transient);
    EXPECT_EQ(scene.manager->CreateManagedMenu<ThirdProbe>(), persistent);
    EXPECT_EQ(capture.Messages(engine::LogType::Message),
              (std::vector<std::string>{"Did not create ProbeMenu as it was already instantiated!",
                                        "Did not create SecondProbe as it was already instantiated!"}))
        << "a live Persistent menu is returned silently";
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(scene.manager->MenusAsList().size(), 3u);
}

// The first request finds nothing live and instantiates the template. The live ProbeMenu can't
// serve the request for SecondProbe, because it is only the base class, so a second menu is made
// and both then match a request for ProbeMenu.
TEST_F(MenuTemplates, GetMenuOfAClassPrefersTheLiveOne) {
    ProbeMenu* created = scene.manager->GetMenu<ProbeMenu>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(scene.manager->GetMenu<ProbeMenu>(), created);
    // A SecondProbe is a ProbeMenu too; the first live match in registration order wins.
    SecondProbe* derived = scene.manager->GetMenu<SecondProbe>();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(scene.manager->GetMenu<ProbeMenu>(), created);
}

TEST_F(MenuTemplates, AClassWithoutATemplateLogsAndYieldsNothing) {
    class Unlisted : public Menu {};
    engine::LogCapture capture;
    // This class has a template, so it adds no error to the list checked below.
    EXPECT_EQ(scene.manager->CreateManagedMenu<MenuTests::OtherMenu>() != nullptr, true);
    EXPECT_EQ(scene.manager->CreateManagedMenu<Unlisted>(), nullptr);
    EXPECT_EQ(capture.Messages(engine::LogType::Error),
              (std::vector<std::string>{"Unable to find template for menu Unlisted!"}));
}

TEST_F(MenuTemplates, TransientMenusAreUnloadedAfterEitherHidePath) {
    auto wait = MakeWait(0.1f);
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "hide transition" : "immediate hide");
        // Held by Ref because the object is destroyed during the test: the reference then tests
        // false, where a raw pointer would dangle. The second pass gets a new menu because the
        // first pass unloaded the old one.
        engine::Ref<SecondProbe> menu = scene.manager->CreateManagedMenu<SecondProbe>();
        ASSERT_TRUE(menu);
        menu->ShowImmediately();
        if (animated) {
            menu->basics.TransitionOut = wait.get();
            menu->Hide();
            EXPECT_EQ(scene.manager->MenusAsList().size(), 1u) << "still there while it hides";
            scene.Frames(4);
        } else {
            menu->HideImmediately();
        }
        // The manager has to forget the menu at once, while the object itself gets one more frame
        // to be destroyed.
        EXPECT_TRUE(scene.manager->MenusAsList().empty());
        EXPECT_TRUE(scene.manager->Menus().empty());
        scene.Frames(1);
        EXPECT_FALSE(menu) << "its object is destroyed";
        EXPECT_FALSE(scene.manager->IsBlocked());
    }
}

TEST_F(MenuTemplates, UnloadAllManagedMenusKeepsTheOthers) {
    engine::Ref<ProbeMenu> managed = scene.manager->CreateManagedMenu<ProbeMenu>();
    engine::Ref<OtherMenu> managedToo = scene.manager->CreateManagedMenu<OtherMenu>();
    engine::Ref<SecondProbe> transient = scene.manager->CreateManagedMenu<SecondProbe>();
    engine::Ref<ThirdProbe> persistent = scene.manager->CreateManagedMenu<ThirdProbe>();
    scene.manager->UnloadAllManagedMenus();
    std::vector<std::string> left;
    for (const auto& m : scene.manager->MenusAsList())
        left.push_back(m->ID());
    EXPECT_EQ(left, (std::vector<std::string>{"SecondProbe", "ThirdProbe"}));
    scene.Frames(1);
    EXPECT_FALSE(managed);
    EXPECT_FALSE(managedToo);
    EXPECT_TRUE(transient);
    EXPECT_TRUE(persistent);
}

// Stands outside the fixture because it needs its own template list. Both templates yield the ID
// ProbeMenu, and their modes show which one won: Managed means the first. The null entry is
// skipped without an error, as the count of 1 belongs to the duplicate.
TEST(MenuTemplatesSetup, TwoTemplatesWithOneIdAreReportedAndTheFirstIsKept) {
    engine::Assets::Clear();
    engine::ObjectTemplate* a = MenuTemplate("A", "MenuTests.ProbeMenu", "Managed");
    engine::ObjectTemplate* b = MenuTemplate("B", "MenuTests.ProbeMenu", "Transient");
    MenuScene scene;
    engine::LogCapture capture;
    scene.Start([&](MenuManager& m) { m._menusTemplates = {nullptr, a, b}; });
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
    Menu* menu = scene.manager->LoadMenu("ProbeMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->InstanceMode(), EMenuInstanceMode::Managed);
    engine::Assets::Clear();
}

}  // namespace
}  // namespace MenuTests
