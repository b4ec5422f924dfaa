#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/reflection_json.h"
#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/minigame/estimation_minigame_controller.h"
#include "game/minigame/menu_estimation_minigame.h"
#include "game/minigame/minigame_camera.h"
#include "game/trade/storage_item.h"
#include "support/touch_world.h"
#include "toolkit/tessel/tessel.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using StorageYard::EstimationMinigameController;
using StorageYard::MinigameCamera;
using StorageYard::StorageItem;
using StorageYard::Menus::MenuEstimationMinigame;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPxPerCm = 62.992126f;  // 160 dpi: the screen reports none
const Vector2 kJoystickRest{540, 300};

// The minigame's pieces built by hand on a 1080 x 1920 screen: a joystick driven by scripted
// touches, the menu with its three buttons, the stage (controller, camera, pivot) far from the
// origin, and an item with a mark on its front and one on its back.
class MinigameTest : public sy_test::TouchWorldTest {
protected:
    void SetUp() override {
        TouchWorldTest::SetUp();
        AddTouchHandler();
        engine::World::ConstructionScope scope(*world);

        engine::SceneObject* stick = world->CreateObject("Joystick");
        stick->transform()->SetPosition({kJoystickRest.x, kJoystickRest.y, 0});
        joystick = stick->AddComponent<DrovaneTools::VirtualJoysticks::VirtualJoystick>();

        engine::SceneObject* menuObject = world->CreateObject("MenuEstimationMinigame");
        menuObject->AddComponent<engine::Canvas>();
        menu = menuObject->AddComponent<MenuEstimationMinigame>();
        menu->targetButton = AddButton(menuObject, "Target", {0, 0}, {100, 100});
        menu->nextButton = AddButton(menuObject, "Next", {540, 700}, {300, 100});
        menu->closeButton = AddButton(menuObject, "Close", {1000, 1850}, {100, 100});

        engine::SceneObject* stage = world->CreateObject("Stage");
        stage->transform()->SetPosition({0, 100, -500});
        controller = stage->AddComponent<EstimationMinigameController>();
        engine::SceneObject* cameraObject = world->CreateObject("Camera", stage->transform());
        cameraObject->SetActive(false);
        view = cameraObject->AddComponent<MinigameCamera>();
        controller->minigameCamera = view;
        controller->rotator = world->CreateObject("Rotator", stage->transform())->transform();
        controller->joystick = joystick;

        lamp = MakeItem("Lamp", 1.1f);
    }

    engine::Button* AddButton(engine::SceneObject* parent, const char* name, Vector2 at, Vector2 size) {
        engine::SceneObject* o = world->CreateObject(name, parent->transform());
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        o->AddComponent<engine::Image>();
        return o->AddComponent<engine::Button>();
    }

    // A mark on the front (toward -z once the copy is turned to the camera) pointing into the item,
    // and one on the back.
    StorageItem* MakeItem(const char* name, float height) {
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* o = world->CreateObject(name);
        o->transform()->SetPosition({5, 0, 5});
        auto* item = o->AddComponent<StorageItem>();
        item->height = height;
        engine::SceneObject* front = world->CreateObject("Front", o->transform());
        front->transform()->SetLocalPosition({0.3f, 0.8f, 0.3f});
        front->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
        engine::SceneObject* back = world->CreateObject("Back", o->transform());
        back->transform()->SetLocalPosition({-0.2f, 0.4f, -0.3f});
        item->signatures = {front->transform(), back->transform()};
        return item;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick(kDt);
    }
    // The joystick pushed by `deflection` (1 = on the rim) and held there for a few frames.
    void Push(Vector2 deflection) {
        source->Down(0, kJoystickRest);
        Frames(1);
        source->Move(0, kJoystickRest + deflection * kPxPerCm);
        Frames(3);
    }
    // Makes the copy's front mark the one on show.
    void InitWithFrontMark(StorageItem* item) {
        for (uint64_t seed = 1; seed < 100; ++seed) {
            engine::Random::InitState(seed);
            controller->Init(item);
            if (controller->Target() && controller->Target()->GetName() == "Front") return;
        }
        FAIL() << "the front mark was never drawn";
    }
    Vector3 ButtonPosition() const { return menu->targetButton->transform()->position(); }

    DrovaneTools::VirtualJoysticks::VirtualJoystick* joystick = nullptr;
    MenuEstimationMinigame* menu = nullptr;
    EstimationMinigameController* controller = nullptr;
    MinigameCamera* view = nullptr;
    StorageItem* lamp = nullptr;
};

TEST_F(MinigameTest, NothingTurnsOrMovesBeforeInit) {
    const Vector3 buttonAt = ButtonPosition();
    Push({1, 1});
    Frames(60);
    EXPECT_GT(joystick->Input().magnitude(), 0.99f) << "the joystick is pushed";
    EXPECT_EQ(controller->rotator->rotation(), Quaternion::identity);
    EXPECT_EQ(ButtonPosition(), buttonAt);
    EXPECT_FALSE(view->sceneObject()->activeSelf()) << "the minigame's view stays down";
    EXPECT_EQ(controller->Item(), nullptr);
}

TEST_F(MinigameTest, InitPutsACopyCentredOnThePivotWithOneMarkShown) {
    controller->rotator->SetRotation(Quaternion::Euler(20, 30, 0));
    engine::Random::InitState(3);
    controller->Init(lamp);
    StorageItem* copy = controller->Item();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, lamp);

    // 4 item heights in front of the controller, rotation reset; the copy's centre on the pivot.
    const Vector3 pivot{0, 100, -500 + 1.1f * 4.0f};
    EXPECT_EQ(controller->rotator->position(), pivot);
    EXPECT_EQ(controller->rotator->rotation(), Quaternion::identity);
    EXPECT_EQ(copy->transform()->parent(), controller->rotator.Get());
    EXPECT_EQ(copy->transform()->position(), pivot - Vector3(0, 0.55f, 0));
    EXPECT_EQ(copy->transform()->rotation(), Quaternion::Euler(0, 180, 0));
    EXPECT_TRUE(view->sceneObject()->activeSelf()) << "the minigame's view comes up";

    int shown = 0;
    for (const auto& mark : copy->signatures) {
        if (mark->sceneObject()->activeSelf()) {
            ++shown;
            EXPECT_EQ(mark.Get(), controller->Target());
        }
    }
    EXPECT_EQ(shown, 1);
    for (const auto& mark : lamp->signatures)
        EXPECT_FALSE(mark->sceneObject()->activeSelf()) << "the original keeps its marks hidden";
}

TEST_F(MinigameTest, EveryMarkCanBeTheOneOnShow) {
    std::vector<std::string> drawn;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        controller->Init(lamp);
        drawn.push_back(controller->Target()->GetName());
    }
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Front"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Back"), drawn.end());
}

TEST_F(MinigameTest, ASecondInitDestroysTheFirstCopy) {
    controller->Init(lamp);
    engine::Ref<StorageItem> first = controller->Item();
    Push({1, 0});
    Frames(10);
    ASSERT_NE(controller->rotator->rotation(), Quaternion::identity);

    StorageItem* chair = MakeItem("Chair", 0.5f);
    controller->Init(chair);
    EXPECT_NE(controller->Item(), first.Get());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->sceneObject()->activeInHierarchy()) << "not drawn in its last frame";
    EXPECT_EQ(controller->rotator->rotation(), Quaternion::identity) << "the new copy starts unturned";
    EXPECT_EQ(controller->rotator->position(), (Vector3{0, 100, -500 + 0.5f * 4.0f}));
    Frames(1);
    EXPECT_FALSE(first) << "the first copy is gone by the end of the frame";
    EXPECT_EQ(controller->rotator->childCount(), 1);
    EXPECT_TRUE(lamp->sceneObject() && chair->sceneObject()) << "the originals stay";

    // Again on the copy on show itself: the new copy is whole and shown, the old one goes.
    engine::Ref<StorageItem> second = controller->Item();
    controller->Init(second.Get());
    ASSERT_NE(controller->Item(), nullptr);
    EXPECT_NE(controller->Item(), second.Get());
    EXPECT_TRUE(controller->Item()->sceneObject()->activeInHierarchy());
    ASSERT_NE(controller->Target(), nullptr);
    EXPECT_TRUE(controller->Target()->sceneObject()->activeInHierarchy());
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(controller->rotator->childCount(), 1);
}

// Degrees turned per second, and about which world axis, for each way the joystick is held.
TEST_F(MinigameTest, TheJoystickTurnsTheItemByRotationSpeedAtFullDeflection) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vector2 deflection;  // in joystick radii; beyond 1 is held on the rim
        float degreesPerSecond;
        Vector3 axis;
    } cases[] = {
        {"at rest", {0, 0}, 0, {}},
        {"right", {1, 0}, 10, {0, 1, 0}},
        {"left, past the rim", {-3, 0}, 10, {0, -1, 0}},
        {"up", {0, 1}, 10, {-1, 0, 0}},
        {"down", {0, -1}, 10, {1, 0, 0}},
        {"half right", {0.5f, 0}, 5, {0, 1, 0}},
        {"up and right, past the rim", {2, 2}, 10, {-s, s, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->Init(lamp);
        if (c.deflection != Vector2::zero) Push(c.deflection);
        const Quaternion before = controller->rotator->rotation();
        Frames(60);
        const Quaternion turn = controller->rotator->rotation() * Quaternion::Inverse(before);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, turn), c.degreesPerSecond, 0.01f);
        if (c.degreesPerSecond > 0) {
            float degrees = 0;
            Vector3 axis;
            turn.ToAngleAxis(degrees, axis);
            EXPECT_NEAR(Vector3::Distance(axis, c.axis), 0.0f, 1e-3f) << axis;
        }
        source->Up(0, kJoystickRest);
        Frames(2);
    }
}

// The button is placed on a picture 2048 pixels wide centred on the screen: on a 2048-pixel screen
// it sits on the projected mark, on narrower ones it is shifted by half the difference, which puts
// it over the mark as the full-screen view draws it.
TEST_F(MinigameTest, TheTargetButtonSitsOverTheMarkOnEveryScreenWidth) {
    struct Case {
        int width;
        float shift;  // from the mark on the 2048-pixel picture
    } cases[] = {{2048, 0}, {1080, -484}, {540, -754}, {2732, 342}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Screen::SetSize(c.width, 1920);
        InitWithFrontMark(lamp);
        Push({0.4f, 0.3f});
        Frames(20);  // turned a little, so the mark is off the screen's centre line
        source->Up(0, kJoystickRest);
        Frames(2);

        const Vector3 mark = controller->Target()->position();
        // The picture as a camera of its own: the view's pose and lens, 2048 pixels wide.
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* probe = world->CreateObject("Picture");
        probe->transform()->SetPositionAndRotation(view->transform()->position(),
                                                   view->transform()->rotation());
        auto* picture = probe->AddComponent<engine::Camera>();
        picture->fieldOfView = view->fieldOfView;
        picture->rect = {0, 0, 2048.0f / float(c.width), 1};
        const Vector3 onPicture = picture->WorldToScreenPoint(mark);
        const Vector3 drawn = view->camera()->WorldToScreenPoint(mark);
        world->Destroy(probe);

        EXPECT_NEAR(ButtonPosition().x, onPicture.x + c.shift, 0.05f);
        EXPECT_NEAR(ButtonPosition().y, onPicture.y, 0.05f);
        EXPECT_NEAR(ButtonPosition().x, drawn.x, 0.05f) << "over the mark on screen";
        EXPECT_NEAR(ButtonPosition().y, drawn.y, 0.05f);
        EXPECT_GT(std::abs(drawn.x - float(c.width) * 0.5f), 5.0f)
            << "a mark on the centre line proves little";
    }
}

// Turning the item round: the second button is up exactly while the target shows, and the target
// shows exactly while its mark points the way the controller looks.
TEST_F(MinigameTest, TheSecondButtonIsActiveExactlyWhileTheTargetShows) {
    controller->rotationSpeed = 180;
    InitWithFrontMark(lamp);
    Frames(1);
    EXPECT_TRUE(menu->TargetDisplayed()) << "the front mark faces the camera at first";
    Push({1, 0});
    std::vector<bool> states;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        const bool facing =
            Vector3::Dot(controller->transform()->forward(), controller->Target()->forward()) > 0;
        EXPECT_EQ(menu->TargetDisplayed(), facing) << "frame " << frame;
        EXPECT_EQ(menu->nextButton->sceneObject()->activeSelf(), menu->TargetDisplayed())
            << "frame " << frame;
        if (states.empty() || states.back() != facing) states.push_back(facing);
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}))
        << "one full turn in 2 s at 180 degrees per second";
}

// Show and hide start a tween only when the state changes: called every frame they still finish on
// time, with the authored eases and durations or the ones given.
TEST_F(MinigameTest, TheTargetGrowsAndShrinksOnceWhateverHowOftenItIsAsked) {
    engine::Transform* button = menu->targetButton->transform();
    EXPECT_EQ(button->localScale(), Vector3::zero) << "hidden at creation";
    EXPECT_FALSE(menu->nextButton->sceneObject()->activeSelf());

    struct Case {
        const char* name;
        bool show;
        std::optional<float> duration;
        float seconds;  // the authored or given duration
    } cases[] = {
        {"show", true, std::nullopt, 0.5f},
        {"hide", false, std::nullopt, 0.25f},
        {"show in 0.1 s", true, 0.1f, 0.1f},
        {"hide in 0.4 s", false, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = static_cast<int>(std::lround(c.seconds / kDt));
        float highest = 0;
        float lowestBeforeEnd = 1;
        for (int frame = 0; frame <= frames + 1; ++frame) {
            if (c.show)
                menu->ShowTarget(c.duration);
            else
                menu->HideTarget(c.duration);
            Frames(1);
            highest = std::max(highest, button->localScale().x);
            if (frame < frames - 1) lowestBeforeEnd = std::min(lowestBeforeEnd, button->localScale().x);
        }
        EXPECT_EQ(button->localScale(), c.show ? Vector3::one : Vector3::zero);
        EXPECT_EQ(menu->nextButton->sceneObject()->activeSelf(), c.show);
        if (c.show) {
            EXPECT_GT(highest, 1.0f) << "grows past its size and settles back";
        } else {
            EXPECT_LE(highest, 1.0f) << "shrinks straight down";
            EXPECT_GT(lowestBeforeEnd, 0.0f) << "not gone before its time";
        }
    }
}

// Taps through the UI, as a finger would.
TEST_F(MinigameTest, TappingTheTargetOrTheSecondButtonIsLogged) {
    InitWithFrontMark(lamp);
    Frames(40);  // grown
    engine::LogCapture log;
    auto tap = [&](Vector2 at) {
        source->Down(1, at);
        Frames(1);
        source->Up(1, at);
        Frames(2);
    };
    const Vector3 target = ButtonPosition();
    tap({target.x, target.y});
    EXPECT_EQ(log.Messages(engine::LogType::Message), std::vector<std::string>{"Target clicked!"});
    tap({540, 700});
    EXPECT_EQ(log.Count(engine::LogType::Message), 2u) << "the second button counts as the target";

    menu->HideTarget(0.0f);
    controller->rotator->SetRotation(Quaternion::Euler(0, 180, 0));  // the mark turned away
    Frames(2);
    tap({target.x, target.y});
    tap({540, 700});
    EXPECT_EQ(log.Count(engine::LogType::Message), 2u)
        << "a hidden target and an inactive button take no tap";
}

TEST_F(MinigameTest, TheCloseButtonEndsTheMinigame) {
    controller->Init(lamp);
    Frames(2);
    engine::Ref<StorageItem> copy = controller->Item();
    source->Down(1, {1000, 1850});
    Frames(1);
    source->Up(1, {1000, 1850});
    Frames(2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(controller->Item(), nullptr);
    EXPECT_FALSE(view->sceneObject()->activeSelf());
    EXPECT_FALSE(menu->TargetDisplayed());
    EXPECT_FALSE(menu->nextButton->sceneObject()->activeSelf());
    const Vector3 buttonAt = ButtonPosition();
    Push({1, 0});
    Frames(30);
    EXPECT_EQ(ButtonPosition(), buttonAt) << "nothing is updated once closed";
}

// A developer tunes the minigame from the in-game inspector: distance and speed get sliders, and
// leaving it is a button that acts on the live minigame.
TEST_F(MinigameTest, TheInspectorOffersTheTuningAndTheWayOut) {
    using DrovaneTools::Tessel::Tessel;
    controller->Init(lamp);
    Tessel::Scan({controller});
    ASSERT_EQ(Tessel::minions.size(), 1u);
    const Tessel::Minion& m = Tessel::minions[0];
    ASSERT_EQ(m.fields.size(), 2u);
    EXPECT_EQ(m.fields[0].name, "forwardMultiplier");
    EXPECT_EQ(m.fields[0].command.rangeFloat, Vector2(1.0f, 10.0f));
    EXPECT_EQ(m.fields[1].name, "rotationSpeed");
    EXPECT_EQ(m.fields[1].command.rangeFloat, Vector2(0.0f, 360.0f));
    ASSERT_EQ(m.methods.size(), 1u);
    EXPECT_EQ(m.methods[0].method->name, "Close");
    std::string error;
    EXPECT_TRUE(m.methods[0].method->invoke(m.type->Cast(*controller), engine::Json::array(), nullptr, error))
        << error;
    EXPECT_EQ(controller->Item(), nullptr);
    EXPECT_FALSE(view->sceneObject()->activeSelf());
}

}  // namespace
