/*
 * Drives a rewarded-video button in a running world, with a backend whose availability and
 * outcomes the tests control. SetUp builds the button hidden; most tests activate host, advance
 * time with Run, then read the icon, the ring, the design events or the callbacks. Availability
 * travels from backend->rewardedAvailable through the controller to the button, so a changed flag
 * is followed by Run before it is checked. The last test leaves that button hidden and builds
 * another from a JSON template, to show that the same links work from data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ad_controller_fixture.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "support/temp_dir.h"
#include "toolkit/sdk/plexa_manager/advertisements/button_yes_no_rewarded.h"
#include "toolkit/sdk/plexa_manager/advertisements/rewarded_buttons/rewarded_button_switch_sprite.h"

namespace AdTests {
namespace {

using DrovaneTools::PlexaManager::Advertisements::ButtonYesNoRewarded;
using DrovaneTools::PlexaManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite;
using Direction = RewardedButtonSwitchSprite::RotationDirections;

constexpr const char* kAvailable = "ui/ads/video.png";
constexpr const char* kWaiting = "ui/ads/waiting.png";

// A rewarded button as a scene would author it: a button, its icon and a progress ring, wired to
// the controller; the object starts inactive so each test chooses when it is shown.
class RewardedButtonTest : public AdControllerTest {
protected:
    void SetUp() override {
        AdControllerTest::SetUp();
        StartController();
        engine::World::ConstructionScope scope(*world);
        engine::RectTransform* rect = Box("Rewarded", nullptr, kAt, {100, 100});
        host = rect->sceneObject();
        // Deactivated before the components are added, so the fields assigned below are all in
        // place when a test first activates the object.
        host->SetActive(false);
        host->AddComponent<engine::Image>();
        button = host->AddComponent<engine::Button>();
        icon = Box("Icon", host, {50, 50}, {60, 60})->sceneObject()->AddComponent<engine::Image>();
        // The icon and the ring lie over the button, so both are taken out of hit testing and a
        // tap at kAt lands on the host's own image.
        icon->raycastTarget = false;
        ring = Box("Ring", host, {50, 50}, {110, 110})->sceneObject()->AddComponent<engine::Image>();
        ring->raycastTarget = false;
        rewarded = host->AddComponent<RewardedButtonSwitchSprite>();
        rewarded->rewardedPlacement = "Chest";
        rewarded->button = button;
        rewarded->image = icon;
        rewarded->spriteVideoAvailable = kAvailable;
        rewarded->spriteVideoNotAvailable = kWaiting;
        rewarded->rotateVideoNotAvailable = true;
        rewarded->imageProgression = ring;
        // The method is bound by name, so renaming OnClick without updating this string shows up
        // here and not as a tap that does nothing.
        EXPECT_TRUE(button->onClick.AddPersistentListener(*rewarded, "OnClick"));
    }

    float IconAngle() const { return icon->transform()->localEulerAngles().z; }

    // Serves both as the button's position and as the tap point, so the two cannot drift apart.
    static constexpr engine::Vector2 kAt{200, 150};
    engine::SceneObject* host = nullptr;
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* ring = nullptr;
    RewardedButtonSwitchSprite* rewarded = nullptr;
};

TEST_F(RewardedButtonTest, WithoutAVideoTheIconWaitsAndSpinsInStepsUntilOneArrivesAndThenStandsStill) {
    for (const Direction direction : {Direction::Right, Direction::Left}) {
        SCOPED_TRACE(direction == Direction::Right ? "right" : "left");
        // The first pass leaves a video available, so the second has to withdraw it and let the
        // controller notice while the button is still hidden.
        backend->rewardedAvailable = false;
        Run(0.1f);
        ASSERT_FALSE(ads->IsRewardedVideoAvailable());
        rewarded->rotationDirection = direction;
        host->SetActive(true);
        EXPECT_EQ(icon->sprite, kWaiting);
        EXPECT_FALSE(button->interactable);

        // Over one turn (1 s) the icon shows every multiple of 45 degrees and nothing between.
        std::set<int> steps;
        std::vector<float> angles;
        // 70 frames of 1/60 s make about 1.17 s, a little more than one turn, so all eight
        // positions come up even though the first reading is not at the very start of a step.
        for (int frame = 0; frame < 70; ++frame) {
            Run(1.0f / 60, 1.0f / 60);
            const float angle = IconAngle();
            angles.push_back(angle);
            const float steps45 = angle / 45.0f;
            EXPECT_NEAR(steps45, std::round(steps45), 1e-3f) << "frame " << frame << ": " << angle;
            // The modulo folds a reading of 360 (step 8) onto step 0, so one position is not
            // counted twice.
            steps.insert(static_cast<int>(std::lround(steps45)) % 8);
        }
        EXPECT_EQ(steps.size(), 8u);
        // Counter-clockwise (Right, +360) the angle climbs; clockwise it falls (read back in 0..360).
        const int firstMove = [&] {
            for (size_t i = 1; i < angles.size(); ++i)
                if (angles[i] != angles[0]) return static_cast<int>(i);
            // The search starts at 1, so 0 can only mean that the icon never turned, and the
            // assert below stops the test.
            return 0;
        }();
        ASSERT_GT(firstMove, 0);
        // Adding 360 before the modulo keeps the difference positive across the wrap: 315 to 0
        // gives 45 for Right, and 0 to 315 gives 315 for Left.
        const float jump = std::fmod(angles[static_cast<size_t>(firstMove)] - angles[0] + 360.0f, 360.0f);
        EXPECT_NEAR(jump, direction == Direction::Right ? 45.0f : 315.0f, 1e-3f);

        // A video arrives: the icon switches, the button takes presses and the spinning stops at 0.
        int presses = 0;
        rewarded->OnClickBeforeRewarded.AddListener([&] { ++presses; });
        Tap(kAt);
        EXPECT_EQ(presses, 0) << "not pressable while waiting";
        // The listener holds a reference to presses, which dies with this pass of the loop, so it
        // must not remain for the next one.
        rewarded->OnClickBeforeRewarded.RemoveAllListeners();
        backend->rewardedAvailable = true;
        Run(1.0f / 60, 1.0f / 60);
        EXPECT_EQ(icon->sprite, kAvailable);
        EXPECT_TRUE(button->interactable);
        // Half a second is time for four more steps, so an icon that was set to 0 but kept turning
        // would be caught.
        Run(0.5f);
        EXPECT_NEAR(IconAngle(), 0.0f, 1e-3f);
        host->SetActive(false);
    }
}

TEST_F(RewardedButtonTest, EveryEnableReportsTheOfferAndReadsAvailabilityAgain) {
    Run(0.1f);
    for (int shown = 1; shown <= 3; ++shown) {
        host->SetActive(true);
        EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Propose"), static_cast<size_t>(shown));
        EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Placement:Chest:Propose"), static_cast<size_t>(shown));
        // The flag goes false after the first pass and true after the second, so the second
        // showing waits and the third has a video again.
        EXPECT_EQ(icon->sprite, shown == 2 ? kWaiting : kAvailable);
        host->SetActive(false);
        // Hidden, the button follows nothing: it changes only when it is shown again.
        backend->rewardedAvailable = shown != 1;
        Run(0.1f);
        EXPECT_EQ(icon->sprite, shown == 2 ? kWaiting : kAvailable) << "while hidden";
    }
    // With events off, the fourth showing must leave the count at the three reported by the loop.
    ads->sendEvent = false;
    host->SetActive(true);
    EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Propose"), 3u);
}

TEST_F(RewardedButtonTest, APressPlaysTheVideoAndPassesTheResultThroughTheYesNoPair) {
    // Authored the way a template wires it: the rewarded button's result goes to the pair's entry,
    // which passes it on to its own listeners.
    engine::SceneObject* offer = world->CreateObject("Offer");
    offer->SetActive(false);
    auto* pair = offer->AddComponent<ButtonYesNoRewarded>();
    pair->noButtonCanvasGroup =
        world->CreateObject("No", offer->transform())->AddComponent<engine::CanvasGroup>();
    offer->SetActive(true);
    // Both ends carry a bool, so the earned flag passes through the pair unchanged to the listener
    // added below.
    ASSERT_TRUE(rewarded->OnClickAfterRewarded.AddPersistentListener(*pair, "OnClickYesAfterRewarded"));
    int before = 0;
    std::vector<bool> results;
    rewarded->OnClickBeforeRewarded.AddListener([&] { ++before; });
    pair->OnYesAfterRewarded.AddListener([&](bool earned) { results.push_back(earned); });
    Run(0.1f);
    host->SetActive(true);
    Run(0.1f);

    for (const bool earned : {true, false}) {
        Tap(kAt);
        // The earned pass runs first, so the running total of videos shown is 1 there and 2 in the
        // cancelled pass.
        ASSERT_EQ(backend->rewardedShown, earned ? 1 : 2);
        EXPECT_TRUE(Background()->sceneObject()->activeSelf());
        backend->Finish(earned);
        Run(0.1f);
    }
    // The listener before the video hears both presses, whatever their outcome turns out to be.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Completed"), 1u);
    EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Placement:Chest:Cancelled"), 1u);
}

TEST_F(RewardedButtonTest, TheRingShowsOnlyWhenAskedAndDrainsOverItsDuration) {
    host->SetActive(true);
    EXPECT_FALSE(ring->enabled()) << "hidden unless shown";
    rewarded->StartProgression(2.0f);
    EXPECT_TRUE(ring->enabled());
    EXPECT_EQ(ring->fillAmount, 1.0f);
    Run(1.0f);
    EXPECT_NEAR(ring->fillAmount, 0.5f, 0.04f);
    // 2.1 s have now passed of 2, where an unclamped drain would read -0.05; the exact 0 below
    // proves the clamp.
    Run(1.1f);
    EXPECT_EQ(ring->fillAmount, 0.0f);

    // Shown with auto progression, it starts full again each time.
    host->SetActive(false);
    // Set while hidden, because the next activation is what starts the automatic drain.
    rewarded->autoProgression = true;
    rewarded->autoProgressionDuration = 4.0f;
    host->SetActive(true);
    EXPECT_TRUE(ring->enabled());
    EXPECT_EQ(ring->fillAmount, 1.0f);
    Run(1.0f);
    // One second of four leaves three quarters; the tolerance of 0.03 allows 0.12 s of frame
    // rounding.
    EXPECT_NEAR(ring->fillAmount, 0.75f, 0.03f);
    host->SetActive(false);
    EXPECT_FALSE(rewarded->showProgression);
    // About 0.75 is left here, and a ring still draining would lose another quarter in the next
    // second.
    const float left = ring->fillAmount;
    Run(1.0f);
    EXPECT_EQ(ring->fillAmount, left) << "hiding the button stops the ring";
}

TEST_F(RewardedButtonTest, SceneDataWiresTheRewardResultIntoTheOffer) {
    sy_test::TempDir dir;
    dir.Write("templates/Offer.json", R"({
      "name": "Offer",
      "components": [{"type": "ButtonYesNoRewarded", "fields": {"noButtonCanvasGroup": "No"}}],
      "children": [
        {"name": "Yes", "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [{"target": "Yes", "method": "OnClick"}]}},
          {"type": "RewardedButtonSwitchSprite", "fields": {"button": "Yes", "rewardedPlacement": "Double",
            "OnClickAfterRewarded": [{"target": "", "method": "OnClickYesAfterRewarded"}]}}]},
        {"name": "No", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]}
      ]
    })");
    // The asset folder is shared by the whole process, so it is put back right after the load and
    // before the assert, which could otherwise leave later tests reading from the temporary
    // folder.
    const std::string assets = engine::Assets::Folder();
    engine::Assets::SetFolder(dir.path());
    engine::ObjectTemplate* authored = engine::Assets::LoadTemplate("Offer");
    engine::Assets::SetFolder(assets);
    ASSERT_NE(authored, nullptr);
    Run(0.1f);
    engine::SceneObject* offer = authored->Instantiate();
    auto* pair = offer->GetComponent<ButtonYesNoRewarded>();
    std::vector<bool> results;
    pair->OnYesAfterRewarded.AddListener([&](bool earned) { results.push_back(earned); });
    // The instance is active from the start, so instantiating it already counts as one offer.
    EXPECT_EQ(CountDesign("AdsEstimation:Rewarded:Placement:Double:Propose"), 1u);

    // Pressed directly and not through Tap, because the template gives the button no position to
    // aim at.
    offer->transform()->Find("Yes")->sceneObject()->GetComponent<engine::Button>()->Press();
    backend->Finish(false);
    // A single false entry shows that a cancelled video is reported too; a broken link would leave
    // the list empty.
    EXPECT_EQ(results, std::vector<bool>{false});
}

}  // namespace
}  // namespace AdTests
