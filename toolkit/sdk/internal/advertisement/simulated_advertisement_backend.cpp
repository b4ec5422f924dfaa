/*
 * Plays out a mediation SDK frame by frame without a network. Requests and a per-frame driver
 * component act on one State, in which two full-screen units cycle through loading, ready and
 * showing beside a separate banner request. Initialize seeds the ads' random numbers and creates
 * the driver; once the start delay has run out, the driver's frames begin the first loads. Before
 * that, full-screen requests complete with false. The driver refers to State weakly, so its frames
 * do nothing after the backend has released it.
 */
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_backend.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Drovane::Internal::Advertisement {

struct SimulatedAdvertisementBackend::State {
    enum class Phase { Idle, Loading, Ready, Showing };

    // One full-screen ad unit: loads, waits ready, plays.
    struct Unit {
        const char* name = "";
        float fillRate = 1.0f;
        float playSeconds = 0.0f;
        bool rewarded = false;
        Phase phase = Phase::Idle;
        // Counts down the latency while Loading and the play time while Showing; the other phases
        // don't use it.
        float timer = 0.0f;
        AdCompletion completion;
        // result and completes are drawn when a show starts and take effect when it ends.
        bool result = false;
        bool completes = true;
    };

    SimulatedAdvertisementBackend* backend = nullptr;  // null once the backend is gone
    SimulatedAdvertisementSettings settings;
    engine::Random::State random{};
    // Initialize sets starting, which stays set; started follows when startTimer runs out.
    bool starting = false;
    bool started = false;
    float startTimer = 0.0f;
    Unit interstitial{.name = "interstitial"};
    Unit rewarded{.name = "rewarded video", .rewarded = true};
    bool bannerLoading = false;
    bool bannerShown = false;
    float bannerTimer = 0.0f;
    AdCallback bannerCompletion;

    // The ads' own sequence, drawn through the engine's generator without moving the game's.
    float Draw() {
        // The engine's generator is global, so its state is saved, the ads' state takes its place
        // for one draw, and the game's state is put back.
        const engine::Random::State game = engine::Random::GetState();
        engine::Random::SetState(random);
        const float value = engine::Random::value();
        random = engine::Random::GetState();
        engine::Random::SetState(game);
        return value;
    }
    // With bounds 1 and 4, a draw of 0.5 gives 2.5 seconds.
    float DrawRange(float min, float max) { return min + (max - min) * Draw(); }
    // A rate of 0 returns before drawing, so a failure that is switched off uses up no number of
    // the sequence. At a rate of 0.1 a draw of 0.07 hits and one of 0.1 misses.
    bool Chance(float rate) { return rate > 0.0f && Draw() < rate; }

    void StartLoad(Unit& unit) {
        unit.phase = Phase::Loading;
        unit.timer = DrawRange(settings.loadSecondsMin, settings.loadSecondsMax);
    }

    void Show(Unit& unit, AdCompletion completion) {
        // A request while the unit is loading or already playing is refused, not queued, and a
        // running show keeps its own completion.
        if (!started || unit.phase != Phase::Ready) {
            engine::Log::Message(std::string(kLogTag) + "No " + unit.name + " ready to show");
            if (completion) completion(false);
            return;
        }
        if (Chance(settings.showFailureRate)) {
            engine::Log::Message(std::string(kLogTag) + "The " + unit.name + " failed to play");
            // The failed ad is used up. Loading begins before the callback, so a completion that
            // asks again at once finds nothing ready and gets false.
            StartLoad(unit);
            if (completion) completion(false);
            return;
        }
        unit.phase = Phase::Showing;
        unit.timer = unit.playSeconds;
        unit.completion = std::move(completion);
        unit.completes = !Chance(settings.noCompletionRate);
        // The reward is drawn for rewarded units only; an interstitial that reports back reports
        // true.
        unit.result = !(unit.rewarded && Chance(settings.rewardNotEarnedRate));
    }

    void Advance(Unit& unit, float dt) {
        if (unit.phase != Phase::Loading && unit.phase != Phase::Showing) return;
        unit.timer -= dt;
        if (unit.timer > 0.0f) return;
        if (unit.phase == Phase::Loading) {
            if (Chance(unit.fillRate)) {
                unit.phase = Phase::Ready;
            } else {
                engine::Log::Message(std::string(kLogTag) + "No fill for the " + unit.name);
                // No fill keeps the unit in Loading with a fresh latency, so it stays unavailable
                // until a draw hits. With a fill rate of 0 that never happens.
                StartLoad(unit);
            }
            return;
        }
        // The completion is taken out and the unit is loading again before the call, so the
        // callback meets a settled state. completes can still be read after StartLoad, which
        // changes only phase and timer.
        AdCompletion completion = std::exchange(unit.completion, {});
        const bool result = unit.result;
        StartLoad(unit);
        if (!unit.completes) {
            engine::Log::Message(std::string(kLogTag) + "The " + unit.name + " ended without reporting back");
            return;
        }
        if (completion) completion(result);
    }

    void Advance(float dt) {
        // The frame that ends the start delay only begins the loads; their timers first run down
        // on the next frame.
        if (starting && !started) {
            startTimer -= dt;
            if (startTimer > 0.0f) return;
            started = true;
            if (backend) backend->SetIsInitialized(true);
            StartLoad(interstitial);
            StartLoad(rewarded);
            return;
        }
        if (!started) return;
        Advance(interstitial, dt);
        Advance(rewarded, dt);
        if (bannerLoading) {
            bannerTimer -= dt;
            if (bannerTimer <= 0.0f) {
                if (Chance(settings.bannerFailureRate)) {
                    // Like a real network's banner view, it keeps trying until it is hidden.
                    engine::Log::Message(std::string(kLogTag) + "The banner failed to load, trying again");
                    // A retry waits for the pause plus a normal load, 10 + 0.5 = 10.5 seconds with
                    // the defaults. bannerLoading and the completion are kept, so the caller hears
                    // back when a later try succeeds.
                    bannerTimer = settings.bannerRetrySeconds + settings.bannerSeconds;
                } else {
                    bannerLoading = false;
                    bannerShown = true;
                    // The slot is emptied before the call, so a ShowBanner made inside the
                    // completion can store its own callback there.
                    if (AdCallback completion = std::exchange(bannerCompletion, {})) completion();
                }
            }
        }
    }
};

namespace {

// Gives the simulation its frames. It holds the state weakly: the backend owns it.
class SimulatedMediationDriver final : public engine::Component {
public:
    std::weak_ptr<SimulatedAdvertisementBackend::State> state;

protected:
    void Update() override {
        // The lock keeps State alive through this frame even if an ad's completion destroys the
        // backend.
        if (auto s = state.lock()) s->Advance(engine::Time::unscaledDeltaTime());
    }
};

// Out-of-range settings are named in the log and brought into range, so a soak run still runs.
SimulatedAdvertisementSettings Checked(const SimulatedAdvertisementSettings& s) {
    for (const std::string& problem : s.Problems())
        engine::Log::Error(problem);
    return s.InRange();
}

}  // namespace

SimulatedAdvertisementBackend::SimulatedAdvertisementBackend(const SimulatedAdvertisementSettings& settings)
    : state_(std::make_shared<State>()) {
    state_->backend = this;
    state_->settings = Checked(settings);
    // The units take their values from the checked copy, not from the argument, which may be out
    // of range.
    state_->interstitial.fillRate = state_->settings.interstitialFillRate;
    state_->interstitial.playSeconds = state_->settings.interstitialSeconds;
    state_->rewarded.fillRate = state_->settings.rewardedVideoFillRate;
    state_->rewarded.playSeconds = state_->settings.rewardedVideoSeconds;
}

SimulatedAdvertisementBackend::~SimulatedAdvertisementBackend() {
    // State can outlive the backend for the rest of a frame, and Advance tests this pointer before
    // using it.
    state_->backend = nullptr;
}

const SimulatedAdvertisementSettings& SimulatedAdvertisementBackend::Settings() const {
    return state_->settings;
}

bool SimulatedAdvertisementBackend::BannerShown() const {
    return state_->bannerShown;
}

bool SimulatedAdvertisementBackend::Showing() const {
    return state_->interstitial.phase == State::Phase::Showing ||
           state_->rewarded.phase == State::Phase::Showing;
}

void SimulatedAdvertisementBackend::Initialize() {
    // A repeated call would otherwise add a second driver, and time would run at double speed.
    // Without a World starting stays false, so a later call can try again.
    if (state_->starting) return;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::Log::Error(std::string(kLogTag) + "Cannot start without a World to run in");
        return;
    }
    engine::Random::State seed{};
    for (uint32_t& word : seed.s)
        word = engine::Random::NextU32();
    // One nonzero word is enough to avoid the all-zero state.
    if ((seed.s[0] | seed.s[1] | seed.s[2] | seed.s[3]) == 0) seed.s[0] = 1;
    state_->random = seed;
    state_->starting = true;
    state_->startTimer = state_->settings.initializeSeconds;
    engine::SceneObject* object = world->CreateObject(kObjectName);
    object->KeepAcrossSceneLoads();
    object->AddComponent<SimulatedMediationDriver>()->state = state_;
}

bool SimulatedAdvertisementBackend::IsInterstitialAvailable() {
    return state_->started && state_->interstitial.phase == State::Phase::Ready;
}

void SimulatedAdvertisementBackend::ShowInterstitial(AdCompletion onShown) {
    state_->Show(state_->interstitial, std::move(onShown));
}

bool SimulatedAdvertisementBackend::IsRewardedVideoAvailable() {
    return state_->started && state_->rewarded.phase == State::Phase::Ready;
}

void SimulatedAdvertisementBackend::ShowRewardedVideo(AdCompletion onRewardedFinished) {
    state_->Show(state_->rewarded, std::move(onRewardedFinished));
}

void SimulatedAdvertisementBackend::ShowBanner(AdCallback onShown) {
    // Before the start the callback is dropped uncalled, unlike a full-screen request, which
    // completes with false.
    if (!state_->started) {
        engine::Log::Message(std::string(kLogTag) + "The banner was asked for before the SDK started");
        return;
    }
    // A request while one loads replaces it: only the latest caller hears back.
    state_->bannerLoading = true;
    state_->bannerTimer = state_->settings.bannerSeconds;
    state_->bannerCompletion = std::move(onShown);
}

void SimulatedAdvertisementBackend::HideBanner(AdCallback onHidden) {
    // Also ends a pending retry. The completion of a cancelled load never runs, while onHidden is
    // called even if no banner was up.
    state_->bannerLoading = false;
    state_->bannerCompletion = {};
    state_->bannerShown = false;
    if (onHidden) onHidden();
}

void SimulatedAdvertisementBackend::ShowTestSuite() {
    engine::Log::Message(std::string(kLogTag) + "There is no test suite to show");
}

void SimulatedAdvertisementBackend::RefreshUserConsent(bool result) {
    engine::Log::Message(std::string(kLogTag) + "User consent " + (result ? "given" : "refused") +
                         ", loading the ads again");
    // Only ready ads are thrown away: a loading unit is on its way already, and a showing one
    // loads again when it ends.
    for (State::Unit* unit : {&state_->interstitial, &state_->rewarded})
        if (state_->started && unit->phase == State::Phase::Ready) state_->StartLoad(*unit);
}

}  // namespace Drovane::Internal::Advertisement
