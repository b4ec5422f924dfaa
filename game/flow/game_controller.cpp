#include "game/flow/game_controller.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "toolkit/sdk/analytics/analytics_manager.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard {

namespace {

// Analytics takes money as a whole number: truncated toward zero, sent as a float.
float WholeMoney(const Currency& money) {
    return static_cast<float>(static_cast<int>(static_cast<float>(money)));
}

}  // namespace

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
    t.Field("gameParameters", &GameController::gameParameters)
        .Field("money", &GameController::money)
        .Field("joystick", &GameController::joystick);
}

void GameController::OnCreate() {
    Singleton<GameController>::OnCreate();
    if (money) {
        const float current = *money;
        if (current < money->startValue) money->SetValue(money->startValue);
    }
    engine::Application::SetTargetFrameRate(60);
    if (gameParameters) {
        gameParameters->ParseItemsSpawnData();
        if (gameParameters->uaScenario) gameParameters->uaScenario->ParseStoragesData();
    }
}

void GameController::Start() {
    StartRoutine(DelayedStart());
}

engine::Routine GameController::DelayedStart() {
    co_await engine::Wait::EndOfFrame();
}

void GameController::LevelStart(bool isLucky) {
    auto* analytics = DrovaneSDK::Analytics();
    if (!analytics || !money) return;
    analytics->GetLevel(level.Value())
        .ProgressionStart()
        .CustomEvent("Money", WholeMoney(*money))
        .CustomEvent("IsLuckyStorage", isLucky ? 1.0f : 0.0f);
}

void GameController::LevelComplete() {
    auto* analytics = DrovaneSDK::Analytics();
    if (analytics && money)
        analytics->GetLevel(level.Value()).ProgressionComplete().CustomEvent("Money", WholeMoney(*money));
    level.SetValue(level.Value() + 1);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::GameController);
