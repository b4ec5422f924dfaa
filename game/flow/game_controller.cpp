#include "game/flow/game_controller.h"

#include <cmath>
#include <limits>

#include "engine/platform/application.h"
#include "game/flow/level_resume.h"
#include "game/minigame/estimation_minigame_controller.h"
#include "game/minigame/menu_estimation_minigame.h"
#include "game/storages/storage.h"
#include "game/storages/storage_manager.h"
#include "game/trade/money_pack.h"
#include "game/trade/player_controller.h"
#include "game/trade/sales_area.h"
#include "game/trade/storage_item.h"
#include "toolkit/menu_manager/menu.h"
#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/sdk/analytics/analytics_manager.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/services/analytics_services.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"
#include "game/presentation/game_sounds.h"

namespace StorageYard {

namespace {

// Analytics takes money as a whole number: truncated toward zero, sent as a float. Truncated as a
// float, so money beyond the int range (reached in long play) is sent as it is, not wrapped.
float WholeMoney(const Currency& money) {
    const float value = money;
    return std::isnan(value) ? 0.0f : std::trunc(value);
}

}  // namespace

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
    t.Field("gameParameters", &GameController::gameParameters)
        .Field("money", &GameController::money)
        .Field("player", &GameController::player)
        .Field("storageManager", &GameController::storageManager)
        .Field("salesArea", &GameController::salesArea)
        .Field("joystick", &GameController::joystick)
        .Method("LevelComplete", &GameController::LevelComplete);
}

GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::OnCreate() {
    Singleton<GameController>::OnCreate();
    if (gameParameters) {
        if (!gameParameters->ParseItemsSpawnData()) brokenTuning_.push_back(gameParameters->GetName());
        if (UAScenario* scenario = gameParameters->uaScenario.Get())
            if (!scenario->ParseStoragesData()) brokenTuning_.push_back(scenario->GetName());
    }
    // Before anything adds to it: a stored amount no play leads to is set back to the start.
    if (money) money->RepairStoredValue();
    // Before the money floor: a kill may have left the last money step half done.
    if (LevelResume::enabled && brokenTuning_.empty()) {
        resume_ = std::make_unique<LevelResume>(*this);
        resume_->Load();
    }
    // A player coming back to a storage in progress is not broke: its items are still to be sold.
    if (money && !(resume_ && resume_->ResumesOpenStorage())) {
        const float current = *money;
        if (current < money->startValue) money->SetValue(money->startValue);
    }
    engine::Application::SetTargetFrameRate(60);
    // The controller lives as long as the scene; the handlers go with it.
    MoneyPack::OnCollected.Add({this, &GameController::MoneyPack_OnCollected});
    Storage::OnAllItemsSold.Add({this, &GameController::Storage_OnAllItemsSold});
}

void GameController::Start() {
    StartRoutine(DelayedStart());
}

void GameController::OnDestroy() {
    MoneyPack::OnCollected.Remove({this, &GameController::MoneyPack_OnCollected});
    Storage::OnAllItemsSold.Remove({this, &GameController::Storage_OnAllItemsSold});
    resume_.reset();
    Singleton<GameController>::OnDestroy();
}

// The first row is spawned once the first frame has been drawn, never during creation.
engine::Routine GameController::DelayedStart() {
    co_await engine::Wait::EndOfFrame();
    // Decoding the music bed takes some milliseconds: after the first frame is on screen.
    GameSounds::StartMusic();
    if (resume_ && resume_->RestoreRow()) co_return;
    if (storageManager) storageManager->ResetStorages(gameParameters);
    if (resume_) resume_->Commit();
}

void GameController::Storage_OnAllItemsSold() {
    StartRoutine(CollectAllMoneyLeft());
}

engine::Routine GameController::CollectAllMoneyLeft() {
    co_await engine::Wait::Seconds(2.0f);
    // Checked after the wait, as the player may have gone during those two seconds.
    if (!player) co_return;
    // Collect only starts a flight: packs leave the list when they arrive, not during this loop.
    const std::vector<engine::Ref<MoneyPack>> packs = MoneyPack::moneyPacks;
    for (const engine::Ref<MoneyPack>& pack : packs)
        if (pack) pack->Collect(player->transform());
}

void GameController::MoneyPack_OnCollected() {
    if (storageManager) storageManager->ResetStoragesIfEmpty(gameParameters);
    // A new row is written at once; an arrival alone rides with the frame's other moves.
    if (resume_) resume_->CommitSoon();
}

void GameController::SwitchToEstimationMinigame(StorageItem* item) {
    auto* menus = DrovaneTools::Menus::MenuManager::Instance();
    // Checked before anything changes, so a missing menu manager or item leaves the player in
    // control.
    if (!menus || !item) return;
    if (auto* menu = menus->GetMenu<Menus::MenuEstimationMinigame>()) menu->Show();
    if (player) {
        player->SetEnabled(false);
        // A disabled controller no longer steers the body, which would otherwise coast on.
        if (engine::Rigidbody* body = player->Rigidbody()) body->velocity = engine::Vector3::zero;
    }
    if (auto* minigame = EstimationMinigameController::Instance()) minigame->Init(item);
    // Raised last, after the menu, the player and the minigame have been dealt with.
    OnEstimationMinigameStarted.Invoke(item);
}

void GameController::LevelStart(bool isLucky) {
    auto* analytics = DrovaneSDK::Analytics();
    if (!analytics || !money) return;
    {
        // Whole or not at all: a restore that finds the start in the journal does not send it again.
        const Drovane::Services::AnalyticsServices::Together together;
        analytics->GetLevel(level.Value())
            .ProgressionStart()
            .CustomEvent("Money", WholeMoney(*money))
            .CustomEvent("IsLuckyStorage", isLucky ? 1.0f : 0.0f);
    }
    if (resume_) resume_->StartReported();
}

void GameController::LevelComplete() {
    auto* analytics = DrovaneSDK::Analytics();
    if (analytics && money) {
        const Drovane::Services::AnalyticsServices::Together together;
        analytics->GetLevel(level.Value()).ProgressionComplete().CustomEvent("Money", WholeMoney(*money));
    }
    // Recorded between the report and the counter, so that a kill in between neither repeats the
    // report nor leaves the counter behind.
    if (resume_) resume_->CompleteReported();
    // The counter stops at the largest level it can hold rather than wrapping to a negative one.
    const int current = level.Value();
    level.SetValue(current < std::numeric_limits<int>::max() ? current + 1 : current);
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::GameController);
