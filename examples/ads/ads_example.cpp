/*
 * Builds a demo scene for the advertisement controller and handles what its buttons do.
 * BuildAdsExample starts the controller first, then lays out the panel and connects the events;
 * the AdsExample component keeps the coins and rewrites the readout in Update. The plain buttons
 * call the component through lambdas, while the rewarded buttons and the yes/no offer reach it
 * through listeners bound by method name. A paid video leads to Rewarded, which opens the offer,
 * and that ends in Doubled or DeclinedDouble.
 */
#include "examples/ads/ads_example.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "examples/example_scene.h"
#include "examples/example_ui.h"
#include "toolkit/menu_manager/utils/safe_area.h"
#include "toolkit/sdk/plexa_manager/advertisement.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace DrovaneTools::Examples {

using namespace engine;
using PlexaManager::Advertisement;
using PlexaManager::Advertisements::ButtonYesNoRewarded;
using PlexaManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite;

// The three methods are registered because BuildAdsExample binds them by these strings; renaming
// one means changing the listener too. The handlers of the plain buttons are called from lambdas
// and need no entry.
void AdsExample::Reflect(TypeBuilder<AdsExample>& t) {
    t.Field("status", &AdsExample::status)
        .Field("bannerLabel", &AdsExample::bannerLabel)
        .Field("autoAdsLabel", &AdsExample::autoAdsLabel)
        .Field("videoLabel", &AdsExample::videoLabel)
        .Field("rewarded", &AdsExample::rewarded)
        .Field("offer", &AdsExample::offer)
        .Field("coins", &AdsExample::coins)
        .Method("Rewarded", &AdsExample::Rewarded)
        .Method("Doubled", &AdsExample::Doubled)
        .Method("DeclinedDouble", &AdsExample::DeclinedDouble);
}

// Reads the controller's state before asking for the ad, so the message explains the situation at
// the time of the press. The message is also set before the call, since the callback may run at
// once and must not be overwritten by it.
void AdsExample::RequestInterstitial() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    // The limit itself still counts as too early: with a last ad at 100 and a spacing of 30, 130
    // is refused and 131 is the first second allowed.
    const bool tooEarly = Advertisement::AdsTime() <= ads->lastAdsAt + Advertisement::showAdsEvery;
    const bool available = ads->IsInterstitialAvailable();
    Say(ads->DebugNoAds() ? "no ads in this build: the callback ran at once"
        : !available      ? "no interstitial loaded: the callback ran at once"
        : tooEarly ? "too early: full-screen ads are " + std::to_string(int(Advertisement::showAdsEvery)) +
                         " s apart (callback ran at once)"
                   : "interstitial requested");
    // The callback may come long after the press, so it checks through the Ref that the component
    // still exists. The asked flag, fixed at the press, keeps a callback for an early or unloaded
    // ad from replacing the message that explains it.
    ads->ShowInterstitial(kPlacement, [this, ref = Ref<AdsExample>(this), asked = !tooEarly && available] {
        if (!ref || !asked) return;
        Say("interstitial over: the game goes on");
    });
}

// Decides by what the controller reports, not by a flag of its own. Update picks the label from
// the same call, so the label and the action agree.
void AdsExample::ToggleBanner() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    if (ads->IsBannerDisplayed()) {
        ads->HideBanner();
        Say("banner hidden: the running loop asks again at its next retry (15 s)");
    } else {
        ads->ShowBanner(true);
        Say("banner asked for: the panel moves up in the next frame");
    }
}

void AdsExample::ToggleAutoAds() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    ads->SetAutoAds(!ads->autoAds, kPlacement);
    // Read back after the call, so the message tells the state the controller ended up in.
    Say(ads->autoAds ? "auto ads on: an interstitial after 30 s without a touch" : "auto ads off");
}

// Without the button nothing changes, so the flag cannot drift away from what the button was last
// told.
void AdsExample::TogglePretendNoVideo() {
    RewardedButtonSwitchSprite* button = rewarded.Get();
    if (!button) return;
    pretendingNoVideo_ = !pretendingNoVideo_;
    // The button's own debug entries, reached the way an inspector or a scene event reaches them.
    SceneEvent call;
    // A throwaway event with one listener serves as a call by name. The flag has already flipped,
    // so the press that turns pretending on calls the not-available entry and the next one calls
    // the other.
    call.AddPersistentListener(
        *button, pretendingNoVideo_ ? "DebugOnRewardedVideoNotAvailable" : "DebugOnRewardedVideoAvailable");
    call.Invoke();
    Say(pretendingNoVideo_ ? "pretending no video is loaded: the icon spins in 45 degree steps"
                           : "video ready: the icon is back and still");
}

// Switching the panel off first matters when it is still open from an earlier reward: activating
// an active object would change nothing, while this way it goes through a fresh activation.
void AdsExample::ShowOfferAgain() {
    if (SceneObject* panel = offer.Get()) {
        panel->SetActive(false);
        panel->SetActive(true);
        Say("offer shown: No appears after 1 s of real time");
    }
}

// Ends the round button's flow. Coins are added only for a true result, and only then is the offer
// opened, so there is always a paid reward to double.
void AdsExample::Rewarded(bool wasRewarded) {
    if (!wasRewarded) {
        Say("no reward: the video was cancelled or never came");
        return;
    }
    coins += kReward;
    Say("+" + std::to_string(kReward) + " coins for the video");
    ShowOfferAgain();
}

// Doubles the reward, not the balance: with a reward of 10, a balance of 40 becomes 50 after the
// first video and 60 here. Without a reward it returns before hiding the panel, so the player can
// try again or decline.
void AdsExample::Doubled(bool wasRewarded) {
    if (!wasRewarded) {
        Say("not doubled: no reward from the video");
        return;
    }
    coins += kReward;
    Say("doubled: +" + std::to_string(kReward) + " more coins");
    if (SceneObject* panel = offer.Get()) panel->SetActive(false);
}

// Leaves the coins of the first video untouched and only closes the panel.
void AdsExample::DeclinedDouble() {
    Say("offer declined");
    if (SceneObject* panel = offer.Get()) panel->SetActive(false);
}

// Polls the controller and rebuilds the whole text each frame, so changes such as an ad finishing
// its load show up without an event. Without a controller the last text stays.
void AdsExample::Update() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    // The extra second matches the test in RequestInterstitial, where the limit itself is still
    // too early. With a last ad at 100, a spacing of 30 and the time at 110 this gives 21; at 131
    // it gives 0 and the readout says allowed.
    const long long wait = ads->lastAdsAt + Advertisement::showAdsEvery + 1 - Advertisement::AdsTime();
    std::string lines;
    lines += std::string("banner: ") + (ads->IsBannerDisplayed() ? "shown" : "hidden") +
             "   safe area lifted " + std::to_string(int(Menus::Utils::SafeArea::adsHeight)) + " px\n";
    lines += std::string("interstitial: ") + (ads->IsInterstitialAvailable() ? "loaded" : "not loaded") +
             "   rewarded: " + (ads->IsRewardedVideoAvailable() ? "loaded" : "not loaded") + "\n";
    lines +=
        "next full-screen ad: " + (wait > 0 ? "in " + std::to_string(wait) + " s" : std::string("allowed")) +
        (ads->DebugNoAds() ? "   (no-ads build)" : "") + "\n";
    lines += "coins: " + std::to_string(coins) + "\n" + lastAction_;
    if (Text* text = status.Get()) text->SetText(lines);
    // The banner and video labels name what the next press will do, while the auto ads label names
    // the present state.
    if (Text* label = bannerLabel.Get())
        label->SetText(ads->IsBannerDisplayed() ? "Hide banner" : "Show banner");
    if (Text* label = autoAdsLabel.Get()) label->SetText(ads->autoAds ? "Auto ads: on" : "Auto ads: off");
    if (Text* label = videoLabel.Get())
        label->SetText(pretendingNoVideo_ ? "Video ready" : "Pretend no video");
}

namespace {

const Color kPanel(0.09f, 0.11f, 0.18f, 0.88f);
const Color kBlue(0.2f, 0.45f, 0.85f, 0.95f);
const Color kGreen(0.2f, 0.62f, 0.35f, 0.95f);
const Color kGrey(0.38f, 0.4f, 0.47f, 0.95f);
const Color kGold(0.86f, 0.62f, 0.16f, 0.95f);

// A rectangle hanging from the top of its parent (`top` pixels down to its upper edge), so it stays
// put when the safe area gives up room at the bottom.
RectTransform* PlaceFromTop(World& world, const char* name, Transform* parent, float x, float top,
                            Vector2 size) {
    auto* rt = world.CreateObject(name, parent)->AddComponent<RectTransform>();
    // Anchor and pivot are both the top left corner and y points up, which is why the distance
    // down is negated below: a top of 150 becomes an anchored y of -150.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({x, -top});
    return rt;
}

// Relies on AddButton placing a Text within the button. The result is kept in a Ref field, and
// Update tests it before each use.
Text* LabelOf(Button* button) {
    return button->sceneObject()->GetComponentInChildren<Text>();
}

// The round rewarded button: a disc, the icon that swaps and spins, and the ring that drains.
RewardedButtonSwitchSprite* AddRewardedButton(World& world, Transform* parent, Rect at, float unit) {
    RectTransform* rt = PlaceRect(world, "Rewarded", parent, at, {0.5f, 0.5f});
    // The disc is the part that takes the press; the ring and the icon above it give up ray-casts
    // so that they do not get in its way.
    auto* disc = rt->sceneObject()->AddComponent<Image>();
    disc->shape = Image::Shape::Ellipse;
    disc->color = kGreen;
    auto* button = rt->sceneObject()->AddComponent<Button>();

    auto* ringRect = world.CreateObject("Progress", rt->transform())->AddComponent<RectTransform>();
    ringRect->Stretch();
    // On a stretched rectangle a negative minimum and a positive maximum push the edges outward.
    // The ring gets 10 units more on each side, so a 170 unit disc has a 190 unit ring rectangle
    // around it.
    ringRect->SetOffsetMin({-10 * unit, -10 * unit});
    ringRect->SetOffsetMax({10 * unit, 10 * unit});
    auto* ring = ringRect->sceneObject()->AddComponent<Image>();
    ring->shape = Image::Shape::Ring;
    ring->ringThickness = 8 * unit;
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = 2;  // from the top
    ring->color = Color(1.0f, 0.85f, 0.3f, 1.0f);
    ring->raycastTarget = false;

    auto* iconRect = world.CreateObject("Icon", rt->transform())->AddComponent<RectTransform>();
    iconRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    iconRect->SetPivot({0.5f, 0.5f});
    // The icon covers 56 percent of the disc, about 95 units of 170. Centred anchors and pivot
    // make it spin in place.
    iconRect->SetSizeDelta({at.width * 0.56f, at.height * 0.56f});
    auto* icon = iconRect->sceneObject()->AddComponent<Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;

    auto* rewarded = rt->sceneObject()->AddComponent<RewardedButtonSwitchSprite>();
    rewarded->rewardedPlacement = AdsExample::kPlacement;
    rewarded->button = button;
    rewarded->image = icon;
    rewarded->spriteVideoAvailable = "ui/ads/video.png";
    rewarded->spriteVideoNotAvailable = "ui/ads/waiting.png";
    rewarded->rotateVideoNotAvailable = true;
    rewarded->imageProgression = ring;
    rewarded->autoProgression = true;
    rewarded->autoProgressionDuration = 12.0f;
    // Bound by name, so it depends on the component having a registered method called OnClick.
    button->onClick.AddPersistentListener(*rewarded, "OnClick");
    return rewarded;
}

// Returns false with a logged error when the assets or the controller are not usable. The order
// matters: camera and touch input, then the controller, then the panel with its rewarded buttons.
bool BuildAdsExample(World& world) {
    ObjectTemplate* adsTemplate = Assets::LoadTemplate("ads/Advertisement");
    auto* touch = Assets::Load<TouchInput::TouchManagerSettings>("TouchSettings");
    // Both assets are checked before any object is created, so a missing one leaves no half-built
    // scene.
    if (!adsTemplate || !touch) {
        Log::Error(
            "AdsExample: templates/ads/Advertisement.json or data/TouchSettings.json is missing or broken");
        return false;
    }

    {
        // The inner braces end this scope before the controller is instantiated, so the touch
        // input's construction is not still pending when the controller starts.
        World::ConstructionScope scope(world);
        SceneObject* camObject = world.CreateObject("Camera");
        camObject->AddComponent<Camera>()->backgroundColor = Color(0.27f, 0.36f, 0.52f, 1);
        // The controller counts touches for auto ads: the touch input comes first.
        auto* handler = world.CreateObject("Touch Input")->AddComponent<TouchInput::TouchInputHandler>();
        handler->Settings = touch;
        handler->autoEnabledOnStart = true;
    }

    // The controller with its loading background, started as the game starts it: once, after the SDK
    // is up and the touch input exists, and before the rewarded buttons look for it.
    SceneObject* adsObject = adsTemplate->Instantiate();
    Advertisement* ads = adsObject ? adsObject->GetComponent<Advertisement>() : nullptr;
    // The second test catches another controller already holding the instance. The handlers go
    // through Instance(), so they would otherwise talk to a different object from the one
    // initialized here.
    if (!ads || Advertisement::Instance() != ads) {
        Log::Error("AdsExample: the advertisement controller could not be created");
        return false;
    }
    ads->Initialize();

    // Lasts until the function returns, so it spans all the references and listeners set on the
    // new components below.
    World::ConstructionScope scope(world);
    SceneObject* root = world.CreateObject("Ads Example");
    auto* example = root->AddComponent<AdsExample>();

    const float h = static_cast<float>(Screen::height());
    // On a 1080 x 1920 screen the unit is 2 and the width is 540 units. Heights follow the unit
    // while row widths come from w, so other aspect ratios stretch only sideways. Both are read
    // once, so these sizes do not follow a later change of the screen.
    const float unit = h / 960.0f;  // laid out for a 540 x 960 screen
    const float w = static_cast<float>(Screen::width());

    SceneObject* canvasObject = world.CreateObject("Panel", root->transform());
    canvasObject->AddComponent<Canvas>()->sortingOrder = 5;  // under the loading background and the ads
    canvasObject->AddComponent<RectTransform>();
    // Everything below keeps clear of the notch and of the banner strip at the bottom.
    auto* safeRect = world.CreateObject("SafeArea", canvasObject->transform())->AddComponent<RectTransform>();
    safeRect->Stretch();
    safeRect->sceneObject()->AddComponent<Menus::Utils::SafeArea>();
    Transform* safe = safeRect->transform();

    // The readout at the top.
    RectTransform* readout =
        PlaceFromTop(world, "Readout", safe, 14 * unit, 14 * unit, {w - 28 * unit, 124 * unit});
    AddPanel(*readout, kPanel, 16 * unit);
    auto* textRect = world.CreateObject("Status", readout->transform())->AddComponent<RectTransform>();
    textRect->Stretch();
    // The insets are 16 units at the sides and 10 above and below. The maximum is negative because
    // it is measured from the parent's top right corner.
    textRect->SetOffsetMin({16 * unit, 10 * unit});
    textRect->SetOffsetMax({-16 * unit, -10 * unit});
    auto* status = textRect->sceneObject()->AddComponent<Text>();
    status->fontSize = 19 * unit;
    status->alignment = TextAnchor::UpperLeft;
    status->color = Color::white;
    status->raycastTarget = false;
    example->status = status;

    // The rewarded button and what it offers.
    RectTransform* watchArea = PlaceFromTop(world, "Watch", safe, 0, 150 * unit, {w, 250 * unit});
    AddLabel(
        world, "Caption",
        PlaceRect(world, "CaptionRect", watchArea->transform(), {0, 200 * unit, w, 40 * unit})->transform(),
        "Watch a video: +" + std::to_string(AdsExample::kReward) + " coins", 22 * unit);
    // The disc starts at 15 and reaches 185, its ring rectangle reaches 195, and the caption
    // starts at 200, so the three do not overlap. Half of the leftover width goes on each side.
    const float disc = 170 * unit;
    RewardedButtonSwitchSprite* rewarded =
        AddRewardedButton(world, watchArea->transform(), {(w - disc) / 2, 15 * unit, disc, disc}, unit);
    // The event carries a bool, which arrives as wasRewarded.
    rewarded->OnClickAfterRewarded.AddPersistentListener(*example, "Rewarded");
    example->rewarded = rewarded;

    // The yes/no offer: Yes is a rewarded button too, No waits a second before it can be pressed.
    RectTransform* offer =
        PlaceFromTop(world, "Offer", safe, 40 * unit, 420 * unit, {w - 80 * unit, 150 * unit});
    AddPanel(*offer, kPanel, 16 * unit);
    auto* pair = offer->sceneObject()->AddComponent<ButtonYesNoRewarded>();
    AddLabel(world, "Question",
             PlaceRect(world, "QuestionRect", offer->transform(), {0, 96 * unit, w - 80 * unit, 44 * unit})
                 ->transform(),
             "Double it with another video?", 21 * unit);
    // Three gaps of 20 units surround the two buttons. At a width of 540 units the panel is 460,
    // which leaves 400 and makes each button 200; No starts at 240 and ends at 440, 20 short of
    // the edge.
    const float bw = (w - 80 * unit - 3 * 20 * unit) / 2, bh = 64 * unit;
    Button* yes = AddButton(world, offer->transform(), "Yes, double", {20 * unit, 20 * unit, bw, bh},
                            {.color = kGold, .cornerRadius = 14 * unit, .fontSize = 20 * unit});
    auto* yesRewarded = yes->sceneObject()->AddComponent<RewardedButtonSwitchSprite>();
    // A placement of its own tells this video apart from the round button's. No icon, ring or
    // progress is set, so the plain look from AddButton remains.
    yesRewarded->rewardedPlacement = "AdsExampleDouble";
    yesRewarded->button = yes;
    yes->onClick.AddPersistentListener(*yesRewarded, "OnClick");
    // The rewarded button's result reaches the pair, which passes it on: a bool carried by the events.
    yesRewarded->OnClickAfterRewarded.AddPersistentListener(*pair, "OnClickYesAfterRewarded");
    // Last link of the chain: the press runs the rewarded button's OnClick, its result goes to the
    // pair, and the pair's event calls Doubled.
    pair->OnYesAfterRewarded.AddPersistentListener(*example, "Doubled");
    Button* no = AddButton(world, offer->transform(), "No, thanks", {40 * unit + bw, 20 * unit, bw, bh},
                           {.color = kGrey, .cornerRadius = 14 * unit, .fontSize = 20 * unit});
    // A group on the button covers its label too, so the pair can act on the whole button through
    // one component.
    pair->noButtonCanvasGroup = no->sceneObject()->AddComponent<CanvasGroup>();
    // No also goes through the pair, whose OnNo event then reaches DeclinedDouble.
    no->onClick.AddPersistentListener(*pair, "OnClickNo");
    pair->OnNo.AddPersistentListener(*example, "DeclinedDouble");
    example->offer = offer->sceneObject();
    // Offered only once a video has paid its reward: there is nothing to double before.
    offer->sceneObject()->SetActive(false);

    // The buttons at the bottom of the safe area: they move up with it when the banner shows.
    const float margin = 12 * unit, gap = 8 * unit, cellH = 60 * unit;
    // At a width of 540 units the margins and the gap take 32, which leaves two columns of 254.
    const float cellW = (w - 2 * margin - gap) / 2;
    auto cell = [&](int col, int row) {
        // Row 0 is the lowest. With the same width, cell(1, 1) starts at x 274 and y 82 and ends
        // at x 528, which leaves the right margin of 12.
        return Rect{margin + static_cast<float>(col) * (cellW + gap),
                    14 * unit + static_cast<float>(row) * (cellH + gap), cellW, cellH};
    };
    const ButtonLook look{.color = kBlue, .cornerRadius = 14 * unit, .fontSize = 20 * unit};
    Button* interstitial = AddButton(world, safe, "Interstitial", cell(0, 1), look);
    // The raw pointer is enough here: the buttons hang below the object that holds the component,
    // so they are destroyed along with it.
    interstitial->onClick.AddListener([example] { example->RequestInterstitial(); });
    // This text and those of the next two buttons are only starting values; Update replaces them
    // through the stored labels. The interstitial button keeps its text, so its label is not
    // stored.
    Button* banner = AddButton(world, safe, "Hide banner", cell(1, 1), look);
    banner->onClick.AddListener([example] { example->ToggleBanner(); });
    example->bannerLabel = LabelOf(banner);
    Button* autoAds = AddButton(world, safe, "Auto ads: off", cell(0, 0), look);
    autoAds->onClick.AddListener([example] { example->ToggleAutoAds(); });
    example->autoAdsLabel = LabelOf(autoAds);
    Button* video = AddButton(world, safe, "Pretend no video", cell(1, 0), look);
    video->onClick.AddListener([example] { example->TogglePretendNoVideo(); });
    example->videoLabel = LabelOf(video);
    return true;
}

}  // namespace

}  // namespace DrovaneTools::Examples

SY_REGISTER_TYPE(DrovaneTools::Examples::AdsExample);

// The builder sits in an unnamed namespace and can be named only within this source file, so the
// registration has to stay here.
SY_EXAMPLE_SCENE("AdsExample",
                 "the ad controller: banner, interstitial, auto ads, rewarded buttons and a yes/no offer",
                 &DrovaneTools::Examples::BuildAdsExample);
