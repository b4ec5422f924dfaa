/*
 * Keeps one set of balances in static state that all Bank components share. A currency is looked
 * up by its position in _items, and the same position in save->currencies holds its balance, so
 * reordering the list would reassign saved amounts. Gain and Spend work out a new balance, hand it
 * to Store, which writes the file, and raise events once that succeeds. Until Initialize has run,
 * _items is empty and save is null, so lookups fail and balances read as 0.
 */
#include "toolkit/bank/bank.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_transform.h"
#include "toolkit/effects/collectible.h"

namespace DrovaneTools::Bank {

void Bank::Reflect(engine::TypeBuilder<Bank>& t) {
    t.Field("items", &Bank::items);
}

void Bank::Initialize() {
    _items = items;
    save = BankSaveData::Create(kSaveName);
    save->Load();
    // Not emptied: a later bank that initialises again runs them again.
    const std::vector<std::function<void()>> waiting = onInitialized;
    // Walks a copy, because an action may itself call OnInitialized, and a push_back into the
    // original would invalidate the iterators.
    for (const auto& action : waiting)
        if (action) action();
    initialized = true;
}

// An action that runs at once is not stored, so later initialisations do not repeat it; an empty
// one is dropped.
void Bank::OnInitialized(std::function<void()> action) {
    if (!action) return;
    if (initialized)
        action();
    else
        onInitialized.push_back(std::move(action));
}

void Bank::ResetStatics() {
    save.reset();
    _items.clear();
    onInitialized.clear();
    initialized = false;
    onChanged.Clear();
}

bool Bank::TryGetCurrencyIndex(const CurrencyData* currency, int& index) {
    index = -1;
    // Without this check a null currency would match an empty slot in the list, whose Get() is
    // null too.
    if (!currency) return false;
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].Get() == currency) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool Bank::TryGetCurrency(const CurrencyData* currency, CurrencyData*& found) {
    int index = -1;
    found = TryGetCurrencyIndex(currency, index) ? _items[static_cast<size_t>(index)].Get() : nullptr;
    return found != nullptr;
}

int Bank::Get(int index) {
    // The saved list can be shorter than the currency list, since Store grows it just as far as
    // the position it writes; a position past its end reads as 0.
    if (!save || index < 0 || index >= static_cast<int>(save->currencies.size())) return 0;
    return save->currencies[static_cast<size_t>(index)];
}

int Bank::GetCurrencyAmount(const CurrencyData* currency) {
    int index = -1;
    return TryGetCurrencyIndex(currency, index) ? Get(index) : 0;
}

bool Bank::Enough(const CurrencyData* currency, int amount) {
    int index = -1;
    return TryGetCurrencyIndex(currency, index) && Get(index) >= amount;
}

bool Bank::Store(int currencyIndex, int currencyAmount) {
    if (!save || currencyIndex < 0) return false;
    std::vector<int>& list = save->currencies;
    // The whole list is copied because the resize may change its length as well: with {5}, storing
    // 7 at position 2 gives {5, 0, 7}, and a failed write goes back to {5}.
    const std::vector<int> before = list;
    if (list.size() < static_cast<size_t>(currencyIndex) + 1)
        list.resize(static_cast<size_t>(currencyIndex) + 1, 0);
    list[static_cast<size_t>(currencyIndex)] = currencyAmount;
    if (save->Save()) return true;
    // What the file holds is what the player has: a change that did not reach it did not happen.
    list = before;
    return false;
}

namespace {
// Sums past the int range stop at its ends instead of wrapping round.
int AddClamped(int a, int b) {
    // Adding in long long avoids overflow before the clamp: 2147483000 + 1000 gives 2147484000,
    // which becomes 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}
}  // namespace

bool Bank::Gain(CurrencyData* currency, int amount, engine::Vector3 position) {
    int index = -1;
    if (!TryGetCurrencyIndex(currency, index)) return false;
    if (!Store(index, AddClamped(Get(index), amount))) return false;
    if (!currency->onChanged.Empty()) currency->onChanged.Invoke(amount);
    if (!onChanged.Empty()) onChanged.Invoke(*currency, amount, position);
    return true;
}

bool Bank::Spend(CurrencyData* currency, int amount, engine::Vector3 position) {
    int index = -1;
    if (!TryGetCurrencyIndex(currency, index)) return false;
    // Spending more than is held empties the balance rather than failing: 5 less 8 is -3, raised
    // to 0. Callers that must refuse check Enough first, as TryBuyPrice does. INT32_MIN has no
    // positive counterpart in an int, so INT32_MAX is used here.
    if (!Store(index, std::max(0, AddClamped(Get(index), amount == INT32_MIN ? INT32_MAX : -amount))))
        return false;
    if (!currency->onChanged.Empty()) currency->onChanged.Invoke(-amount);
    if (!onChanged.Empty()) onChanged.Invoke(*currency, amount, position);
    return true;
}

bool Bank::CanBuyPrices(const std::vector<Price>& prices) {
    // An empty list passes, so TryBuyPrices returns true for it without spending.
    return std::all_of(prices.begin(), prices.end(), [](const Price& p) { return CanBuyPrice(p); });
}

bool Bank::TryBuyPrice(const Price& price) {
    if (!CanBuyPrice(price)) return false;
    return Spend(price.currency.Get(), price.amount, engine::Vector3::zero);
}

bool Bank::TryBuyPrices(const std::vector<Price>& prices) {
    if (!CanBuyPrices(prices)) return false;
    bool all = true;
    // Spend stands before && so that it runs for every price; in the other order one failure would
    // skip the rest.
    for (const Price& price : prices)
        all = Spend(price.currency.Get(), price.amount, engine::Vector3::zero) && all;
    return all;
}

engine::SceneObject* Bank::CreateCurrencyInstance(CurrencyData* currency, engine::Vector3 position) {
    CurrencyData* found = nullptr;
    if (!TryGetCurrency(currency, found)) return nullptr;
    if (const engine::ObjectTemplate* visual = found->currencyTemplate.Get())
        return visual->Instantiate(position, engine::Quaternion::identity);
    engine::SceneObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    cube->transform()->SetPosition(position);
    cube->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    engine::MaterialPropertyBlock block;
    block.SetColor(engine::Material::kDefaultMainColor, found->color);
    cube->GetComponent<engine::MeshRenderer>()->SetPropertyBlock(block);
    return cube;
}

Effects::Collectible* Bank::CreateCollectibleCurrency(CurrencyData* currency, int amount,
                                                      engine::Vector3 position) {
    CurrencyData* found = nullptr;
    if (!TryGetCurrency(currency, found)) return nullptr;
    engine::SceneObject* object = engine::World::Current().CreateObject("CollectibleCurrency");
    object->transform()->SetPosition(position);
    auto* pickup = object->AddComponent<Effects::Collectible>();
    pickup->mode = Effects::Collectible::Mode::LERP;
    pickup->CreateVisuals(found->currencyTemplate.Get());
    // Both are held as Refs because collection comes later: a currency gone by then pays nothing,
    // and a pickup gone by then reports the zero position.
    engine::Ref<CurrencyData> paid(found);
    engine::Ref<Effects::Collectible> self(pickup);
    pickup->onCollected.push_back([paid, self, amount] {
        if (CurrencyData* c = paid.Get())
            Gain(c, amount, self ? self->transform()->position() : engine::Vector3::zero);
    });
    return pickup;
}

void Bank::CurrencyJumpAnimation(CurrencyData* currency, engine::Vector3 from, engine::Vector3 to,
                                 std::function<void()> then) {
    CurrencyData* found = nullptr;
    // These early exits do not call then, so work that must happen in any case cannot depend on
    // it.
    if (!TryGetCurrency(currency, found) || !found->currencyTemplate) return;
    engine::SceneObject* instance = found->currencyTemplate->Instantiate(from, engine::Quaternion::identity);
    if (!instance) return;
    const float height = engine::Random::Range(1.0f, 3.0f);
    const float duration = engine::Random::Range(0.5f, 1.0f);
    // If the instance is gone when the jump completes, the Ref yields null: the Destroy is
    // skipped, but then still runs.
    engine::Ref<engine::SceneObject> flying(instance);
    engine::DOJump(instance->transform(), to, height, 1, duration)
        .OnComplete([flying, then = std::move(then)] {
            if (engine::SceneObject* o = flying.Get()) engine::World::Current().Destroy(o);
            if (then) then();
        });
}

SY_REGISTER_TYPE(Bank);

}  // namespace DrovaneTools::Bank

SY_REGISTER_TYPE(DrovaneTools::Bank::BankSaveData);
