/*
 * Keeps six economy numbers equal between this component and the GameParameters asset, and gives
 * or takes money on command. Creation loads the asset's numbers; from then on each Update compares
 * both sides with last_, the values they last agreed on, to tell which side changed. Reflect
 * exposes the numbers and the money command with their Tessel attributes. Without an asset the
 * syncing does nothing.
 */
#include "game/flow/economy_tuning.h"

#include <algorithm>

#include "game/flow/currency.h"
#include "game/flow/game_parameters.h"
#include "toolkit/tessel/tessel.h"

namespace StorageYard {
namespace {

using DrovaneTools::Tessel::Tessel;

}  // namespace

// The order must match the fields of Values: all are floats, so a swapped pair would still compile
// and mix up two numbers.
EconomyTuning::Values EconomyTuning::Mine() const {
    return {luckyProbabilityIncrease,   unlockValueMultiplier, minValue, minValueRatio, maxValueRatio,
            luckyStorageValueMultiplier};
}

// Loads before the first Sync; otherwise values already in the fields would differ from the zeroed
// last_ and be written over the asset.
void EconomyTuning::OnCreate() {
    if (!gameParameters) return;
    const GameParameters& p = *gameParameters;
    luckyProbabilityIncrease = p.luckyProbabilityIncrease;
    unlockValueMultiplier = p.unlockValueMultiplier;
    minValue = p.minValue;
    minValueRatio = p.minValueRatio;
    maxValueRatio = p.maxValueRatio;
    luckyStorageValueMultiplier = p.luckyStorageValueMultiplier;
    last_ = Mine();
}

void EconomyTuning::Update() {
    Sync();
}

void EconomyTuning::Sync() {
    if (!gameParameters) return;
    GameParameters& p = *gameParameters;
    const Values asset{
        p.luckyProbabilityIncrease,   p.unlockValueMultiplier, p.minValue, p.minValueRatio, p.maxValueRatio,
        p.luckyStorageValueMultiplier};
    // The component is tested first, so it wins when both sides change between two syncs, and all
    // six numbers are written, not just the edited one. With last_ and the asset at 100 and
    // minValue edited to 150, the asset gets 150.
    if (Mine() != last_) {
        p.luckyProbabilityIncrease = luckyProbabilityIncrease;
        p.unlockValueMultiplier = unlockValueMultiplier;
        p.minValue = minValue;
        p.minValueRatio = minValueRatio;
        p.maxValueRatio = maxValueRatio;
        p.luckyStorageValueMultiplier = luckyStorageValueMultiplier;
    } else if (asset != last_) {
        luckyProbabilityIncrease = asset.luckyProbabilityIncrease;
        unlockValueMultiplier = asset.unlockValueMultiplier;
        minValue = asset.minValue;
        minValueRatio = asset.minValueRatio;
        maxValueRatio = asset.maxValueRatio;
        luckyStorageValueMultiplier = asset.luckyStorageValueMultiplier;
    }
    last_ = Mine();
}

void EconomyTuning::GiveMoney(float amount) {
    if (!money) return;
    // With 30 in hand, an amount of -50 spends min(50, 30) = 30.
    if (amount >= 0.0f)
        money->Gain(amount);
    else
        money->Spend(std::min(-amount, money->Value()));
}

void EconomyTuning::Reflect(engine::TypeBuilder<EconomyTuning>& t) {
    t.Field("gameParameters", &EconomyTuning::gameParameters)
        .Field("money", &EconomyTuning::money)
        .Field("luckyProbabilityIncrease", &EconomyTuning::luckyProbabilityIncrease)
        .Attr(Tessel::Command(0.0f, 1.0f))
        .Field("unlockValueMultiplier", &EconomyTuning::unlockValueMultiplier)
        .Attr(Tessel::Command(0.05f))
        .Field("minValue", &EconomyTuning::minValue)
        .Attr(Tessel::Command(10.0f))
        .Field("minValueRatio", &EconomyTuning::minValueRatio)
        .Attr(Tessel::Command(0.0f, 2.0f))
        .Field("maxValueRatio", &EconomyTuning::maxValueRatio)
        .Attr(Tessel::Command(0.0f, 3.0f))
        .Field("luckyStorageValueMultiplier", &EconomyTuning::luckyStorageValueMultiplier)
        .Attr(Tessel::Command(0.5f))
        .Method("GiveMoney", &EconomyTuning::GiveMoney, {"amount"})
        .Attr(Tessel::Command("Adds money at once; negative takes it away"));
}

SY_REGISTER_TYPE(EconomyTuning);

}  // namespace StorageYard
