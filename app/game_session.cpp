#include "app/game_session.h"

#include <cstdio>

#include "app/game_state_digest.h"
#include "app/kill_hooks.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/math/quaternion.h"
#include "engine/platform/application.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/currency.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_resume.h"
#include "game/minigame/estimation_minigame_route.h"
#include "toolkit/core/device/device.h"
#include "toolkit/pooling/pooler.h"
#include "toolkit/prefs_property/prefs_properties.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"
#include "toolkit/sdk/plexa_manager/advertisement.h"

namespace app {
namespace {

constexpr const char* kYardScene = "Yard";
constexpr const char* kLevelKey = "level";
constexpr const char* kCaptureOverlay = "presentation/UAHandOverlay";
constexpr const char* kSaveNotice = "presentation/SaveNotice";
constexpr const char* kAdController = "ads/Advertisement";
constexpr const char* kYardPlacement = "Yard";

int StoredLevel() {
    // Through the game's property, so that a level row of the wrong type is repaired, not read as 1.
    return DrovaneTools::PrefsProperty::Int(kLevelKey, 1).Value();
}

// Ends the run, windowed or headless, once enough levels are completed.
class LevelLimit final : public engine::Component {
public:
    // Not owned: the session has to outlive the updates of this component.
    const GameSession* session = nullptr;

protected:
    // Checked after each update, so the run is asked to stop in the same frame in which the last
    // level is stored.
    void AfterUpdate() override {
        if (session && session->LevelLimitReached()) engine::Application::Quit();
    }
};

}  // namespace

bool GameSession::Start(engine::World& world, const Options& options) {
    if (const std::string error = InstallKillHooks(world); !error.empty()) {
        std::fprintf(stderr, "storage-yard: cannot start: %s\n", error.c_str());
        return false;
    }
    {
        // The game keeps its level in progress in the data folder (level.save).
        const engine::World::CurrentScope current(world);
        StorageYard::LevelResume::enabled = true;
    }
    if (!world.LoadScene(kYardScene)) {
        // Broken data is reported by the caller, file by file.
        if (!engine::Assets::Failures().empty()) return false;
        std::fprintf(stderr,
                     "storage-yard: cannot start: the scene \"%s\" could not be built (errors above)\n",
                     kYardScene);
        return false;
    }
    StorageYard::GameController* game = StorageYard::GameController::Instance();
    if (!game) {
        std::fprintf(stderr, "storage-yard: cannot start: the scene \"%s\" has no GameController\n",
                     kYardScene);
        return false;
    }
    if (!game->BrokenTuning().empty()) {
        std::string files;
        for (const std::string& name : game->BrokenTuning())
            files += (files.empty() ? "data/" : ", data/") + name + ".json";
        std::fprintf(stderr, "storage-yard: cannot start: broken data in %s under %s (errors above)\n",
                     files.c_str(), engine::Assets::Folder().c_str());
        return false;
    }
    if (!StartAds()) return false;
    startLevel_ = StoredLevel();
    levelLimit_ = static_cast<int>(options.levels);
    engine::World::ConstructionScope scope(world);
    if (options.autoplay) {
        auto* bot = world.CreateObject("Autoplay")->AddComponent<StorageYard::AutoplayBot>();
        // A replay plays the bot's recorded touches: the bot is there as it was, without hands.
        if (!options.replay) {
            auto touches = std::make_shared<engine::ScriptedTouchSource>();
            engine::Input::SetSource(touches);
            bot->touches = touches;
        }
    }
    if (options.capture) {
        // Over the whole screen, above every menu, for the length of the run.
        engine::ObjectTemplate* overlayTemplate = engine::Assets::LoadTemplate(kCaptureOverlay);
        engine::SceneObject* overlay =
            overlayTemplate
                ? overlayTemplate->Instantiate(engine::Vector3::zero, engine::Quaternion::identity)
                : nullptr;
        if (!overlay) {
            std::fprintf(stderr,
                         "storage-yard: cannot start: --capture needs the template \"%s\" (errors above)\n",
                         kCaptureOverlay);
            return false;
        }
        overlay->KeepAcrossSceneLoads();
    }
    // Says on screen while the data folder takes no writes.
    engine::ObjectTemplate* noticeTemplate = engine::Assets::LoadTemplate(kSaveNotice);
    if (!noticeTemplate || !noticeTemplate->Instantiate(engine::Vector3::zero, engine::Quaternion::identity)) {
        std::fprintf(stderr, "storage-yard: cannot start: the template \"%s\" is broken (errors above)\n",
                     kSaveNotice);
        return false;
    }
    if (options.minigame)
        world.CreateObject("Minigame Route")->AddComponent<StorageYard::EstimationMinigameRoute>();
    if (levelLimit_ > 0) world.CreateObject("Level Limit")->AddComponent<LevelLimit>()->session = this;
    started_ = true;
    return true;
}

bool GameSession::StartAds() {
    // Once per run, after the SDK has started and the yard's touch input exists (idle time is counted
    // from its touches). The build settings decide whether ads show at all.
    using DrovaneTools::PlexaManager::Advertisement;
    engine::ObjectTemplate* authored = engine::Assets::LoadTemplate(kAdController);
    engine::SceneObject* object = authored ? authored->Instantiate() : nullptr;
    Advertisement* ads = object ? object->GetComponent<Advertisement>() : nullptr;
    // The instance check demands that the object just created is the controller the rest of the
    // program will reach. It fails if the component is missing, if it did not register itself, or
    // if another controller already holds that place.
    if (!ads || Advertisement::Instance() != ads) {
        std::fprintf(
            stderr,
            "storage-yard: cannot start: the ad controller template \"%s\" is broken (errors above)\n",
            kAdController);
        return false;
    }
    // Initialize has to come before auto ads are switched on for the yard.
    ads->Initialize();
    // While the yard is played, an interstitial comes after half a minute without a touch.
    ads->SetAutoAds(true, kYardPlacement);
    return true;
}

void GameSession::TakeDigestAtQuit(engine::World& world) {
    world.SetQuitWatcher([&world, digest = digestAtQuit_] { *digest = GameStateDigest(world); });
}

std::string GameSession::StateDigest(const engine::World& world) const {
    return world.isQuitting() && !digestAtQuit_->empty() ? *digestAtQuit_ : GameStateDigest(world);
}

int64_t GameSession::LevelsCompleted() const {
    return int64_t{StoredLevel()} - startLevel_;
}

std::string GameSession::Shortfall() const {
    // No limit, or a limit that was reached, is no shortfall. With a limit of 3 and 1 level done,
    // the text says 1 of the 3.
    if (levelLimit_ <= 0 || LevelLimitReached()) return {};
    return "the run ended with " + std::to_string(LevelsCompleted()) + " of the " +
           std::to_string(levelLimit_) + " levels asked for completed";
}

namespace {

// What the object pools handed out, per template: copies taken, scene objects made to serve them
// (0 once the pools are warm) and the copies the pool owns (0 with --no-pool).
nlohmann::json PoolFigures() {
    nlohmann::json pools = nlohmann::json::object();
    for (const auto& f : DrovaneTools::Pooling::Pooler::RunFigures())
        pools[f.objectTemplate] = {{"taken", f.taken}, {"objectsCreated", f.objectsCreated}, {"copies", f.copies}};
    return pools;
}

nlohmann::json DeviceFigures() {
    const DrovaneTools::Device::Metrics m = DrovaneTools::Device::Current();
    return {{"screen", {m.screenWidth, m.screenHeight}},
            {"dpi", m.dpi},
            {"safeArea", {m.safeArea.x, m.safeArea.y, m.safeArea.width, m.safeArea.height}},
            {"platform", m.platform},
            {"host", m.host},
            {"memoryMB", m.memoryMB},
            {"memoryClass", m.memoryClass},
            {"frameMs", m.frameMilliseconds},
            {"lowEnd", m.lowEnd}};
}

}  // namespace

nlohmann::json GameSession::Summary(const engine::RunStats& stats, const engine::World& world) const {
    nlohmann::json summary;
    if (!started_) {
        summary = {
            {"frames", stats.frames},
            {"simSeconds", stats.simSeconds},
            {"wallSeconds", stats.wallSeconds},
            {"seed", engine::Random::Seed()},
            {"stateDigest", StateDigest(world)},
        };
    } else {
        float money = 0;
        if (auto* currency = dynamic_cast<StorageYard::Currency*>(engine::Assets::Find("Money")))
            money = *currency;
        summary = {
            {"frames", stats.frames},         {"levelsCompleted", LevelsCompleted()},
            {"level", StoredLevel()},         {"money", money},
            {"simSeconds", stats.simSeconds}, {"wallSeconds", stats.wallSeconds},
            {"seed", engine::Random::Seed()}, {"stateDigest", StateDigest(world)},
        };
        summary["pools"] = PoolFigures();
    }
    if (const DrovaneTools::BuildSetting* build = DrovaneTools::BuildSetting::Instance())
        summary["buildType"] = BuildTypeName(build->BuildType);
    summary["ads"] = DrovaneInternal::Advertisement().SdkName();
    summary["device"] = DeviceFigures();
    return summary;
}

}  // namespace app
