#include <gtest/gtest.h>

#include "ad_ui_fixture.h"
#include "engine/ui/canvas_group.h"
#include "toolkit/sdk/plexa_manager/advertisements/button_yes_no_rewarded.h"

namespace AdTests {
namespace {

using DrovaneTools::PlexaManager::Advertisements::ButtonYesNoRewarded;

// A yes/no offer over a button of the screen behind it: the No button sits on top of "Behind".
class YesNoTest : public AdUiTest {
protected:
    YesNoTest() {
        engine::World::ConstructionScope scope(*world);
        behind = CountingButton("Behind", nullptr, kNoAt, behindClicks);
        offer = world->CreateObject("Offer", canvas->sceneObject()->transform());
        offer->SetActive(false);
        pair = offer->AddComponent<ButtonYesNoRewarded>();
        engine::Button* no = CountingButton("No", offer, kNoAt, noButtonClicks);
        group = no->sceneObject()->AddComponent<engine::CanvasGroup>();
        pair->noButtonCanvasGroup = group;
        EXPECT_TRUE(no->onClick.AddPersistentListener(*pair, "OnClickNo"));
        pair->OnNo.AddListener([this] { ++noes; });
    }

    static constexpr engine::Vector2 kNoAt{200, 100};
    engine::Button* behind = nullptr;
    engine::SceneObject* offer = nullptr;
    ButtonYesNoRewarded* pair = nullptr;
    engine::CanvasGroup* group = nullptr;
    int behindClicks = 0, noButtonClicks = 0, noes = 0;
};

TEST_F(YesNoTest, TheNoButtonCannotBePressedInItsFirstSecondEvenWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    Frames(1);
    offer->SetActive(true);
    const float shownAt = engine::Time::unscaledTime();
    EXPECT_EQ(group->alpha, 0.0f);

    // Taps through the hidden No button reach the screen behind it.
    for (float at : {0.05f, 0.5f, 0.9f}) {
        SCOPED_TRACE(at);
        UntilUnscaled(shownAt + at);
        Tap(kNoAt);
    }
    EXPECT_EQ(noes, 0);
    EXPECT_EQ(noButtonClicks, 0);
    EXPECT_EQ(behindClicks, 3);
    EXPECT_EQ(group->alpha, 0.0f);

    // After the delay (real time, as game time stands still) it takes touches and fades in.
    UntilUnscaled(shownAt + 1.05f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f) << "fading over a quarter of a second";
    Tap(kNoAt);
    EXPECT_EQ(noes, 1);
    EXPECT_EQ(behindClicks, 3);
    UntilUnscaled(shownAt + 1.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(YesNoTest, ShowingThePairAgainHidesTheNoButtonAgain) {
    offer->SetActive(true);
    UntilUnscaled(1.5f);
    ASSERT_FLOAT_EQ(group->alpha, 1.0f);

    offer->SetActive(false);
    Frames(1);
    offer->SetActive(true);
    const float shownAt = engine::Time::unscaledTime();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    UntilUnscaled(shownAt + 0.5f);
    Tap(kNoAt);
    EXPECT_EQ(noes, 0);

    // Hidden half-way through the delay, then shown: the delay starts over.
    offer->SetActive(false);
    offer->SetActive(true);
    const float again = engine::Time::unscaledTime();
    UntilUnscaled(again + 0.9f);
    EXPECT_FALSE(group->interactable);
    UntilUnscaled(again + 1.1f);
    EXPECT_TRUE(group->interactable);
}

}  // namespace
}  // namespace AdTests
