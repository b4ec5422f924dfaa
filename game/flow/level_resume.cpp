/*
 * Records the level in progress step by step and rebuilds it at the next start. Game events and
 * the controller call in here; Snapshot copies the live row into save_, and Write stores it if the
 * text changed. Load runs first: it checks the file, finishes a step that was cut short and, if
 * the row can return, sets restorable_, which RestoreRow uses up. A file that fails a check is
 * renamed and a bought storage's price refunded. row_ ties the record to the manager's storages:
 * once the two lists differ, the next Snapshot starts a new record.
 */
#include "game/flow/level_resume.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection_json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_parameters.h"
#include "game/flow/item_data.h"
#include "game/flow/ua_scenario.h"
#include "game/storages/storage.h"
#include "game/storages/storage_manager.h"
#include "game/trade/item_sales_slot.h"
#include "game/trade/money_pack.h"
#include "game/trade/storage_item.h"
#include "toolkit/sdk/analytics/level.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace StorageYard {
namespace {

namespace fs = std::filesystem;

// These words are stored in the save file, so renaming one makes KnownState refuse files that hold
// the old word. SavedItem::state defaults to the same text as kFloor.
constexpr const char* kFloor = "floor";
constexpr const char* kCarried = "carried";
constexpr const char* kPlaced = "placed";
constexpr const char* kSold = "sold";

// FNV-1a, 64 bits: stable across builds and compilers, which std::hash is not.
void Mix(uint64_t& hash, const std::string& text) {
    // Read as unsigned char so that a byte above 127 is not sign-extended into the upper bits of
    // the hash where plain char is signed.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    hash ^= 0xff;  // a separator, so that "ab"+"c" and "a"+"bc" differ
    hash *= 1099511628211ull;
}

// A file that cannot be opened gives an empty string rather than an error, so the hash then covers
// only the template's name and no text.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A null asset still mixes in a word, so losing a reference changes the hash instead of leaving it
// as if nothing had been there.
void MixAsset(uint64_t& hash, engine::Asset* asset) {
    if (!asset) {
        Mix(hash, "null");
        return;
    }
    Mix(hash, asset->GetName());
    Mix(hash, engine::Assets::ToJson(*asset).dump());
}

// Takes the template's file text and not the loaded object, so an edit to the file changes the
// hash, even one of whitespace only.
void MixTemplate(uint64_t& hash, const engine::ObjectTemplate* authored) {
    if (!authored) {
        Mix(hash, "null");
        return;
    }
    Mix(hash, authored->GetName());
    Mix(hash, FileText(engine::Assets::Folder() + "/templates/" + authored->GetName() + ".json"));
}

bool KnownState(const std::string& state) {
    return state == kFloor || state == kCarried || state == kPlaced || state == kSold;
}

// The order of the tests decides: a missing item counts as sold, and an item under a sales slot is
// "placed" even if pickedUp is still set.
const char* ItemState(const StorageItem* item) {
    if (!item || item->sold) return kSold;
    if (item->GetComponentInParent<ItemSalesSlot>()) return kPlaced;
    if (item->pickedUp) return kCarried;
    return kFloor;
}

}  // namespace

// The range test covers both -1 (nothing bought) and an index past the row, so this can be called
// on a record that Validate has not passed.
int LevelSave::CountBought(const std::string& state) const {
    if (bought < 0 || bought >= static_cast<int>(storages.size())) return 0;
    int count = 0;
    for (const SavedItem& item : storages[static_cast<size_t>(bought)].items)
        count += item.state == state ? 1 : 0;
    return count;
}

LevelResume::LevelResume(GameController& game) : game_(game), save_(LevelSave::Create(LevelSave::kSaveName)) {
    StorageItem::OnItemPickedUp.Add({this, &LevelResume::ItemMoved});
    ItemSalesSlot::OnItemPlaced.Add({this, &LevelResume::ItemMoved});
    if (game_.money) game_.money->OnValueChanging.Add({this, &LevelResume::MoneyChanging});
}

// The item events are static and outlive this object, so each handler added by the constructor has
// to be removed here, with the same object and method pair.
LevelResume::~LevelResume() {
    StorageItem::OnItemPickedUp.Remove({this, &LevelResume::ItemMoved});
    ItemSalesSlot::OnItemPlaced.Remove({this, &LevelResume::ItemMoved});
    if (game_.money) game_.money->OnValueChanging.Remove({this, &LevelResume::MoneyChanging});
}

// Folds the data in a fixed order, since FNV depends on it. storagesDataByLevel is a std::map, so
// its levels come in ascending order on every run. A kind used in several places is simply mixed
// again.
std::string LevelResume::DataHash() const {
    uint64_t hash = 14695981039346656037ull;
    GameParameters* parameters = game_.gameParameters.Get();
    MixAsset(hash, parameters);
    if (parameters) {
        for (const engine::Ref<ItemData>& kind : parameters->itemsData) {
            MixAsset(hash, kind.Get());
            if (kind) MixTemplate(hash, kind->itemTemplate.Get());
        }
        UAScenario* scenario = parameters->uaScenario.Get();
        MixAsset(hash, scenario);
        if (scenario)
            for (const auto& [level, row] : scenario->storagesDataByLevel)
                for (const UAStorageData& storage : row)
                    for (const engine::Ref<ItemData>& kind : storage.items) {
                        MixAsset(hash, kind.Get());
                        if (kind) MixTemplate(hash, kind->itemTemplate.Get());
                    }
    }
    StorageManager* manager = game_.storageManager.Get();
    MixTemplate(hash, manager ? manager->storageTemplate.Get() : nullptr);
    Mix(hash, std::to_string(manager ? manager->storagePoints.size() : 0));
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void LevelResume::Load() {
    // What the load itself puts right is the saved step finishing, not a new step to record.
    loading_ = true;
    // Clears the flag on every return path below; left set, it would make MoneyChanging ignore all
    // later money steps.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    const std::string path = save_->saveFileConfig.GetFilePath();
    std::error_code ec;
    // No file means nothing to restore: save_ stays the fresh record from the constructor and
    // restorable_ stays false.
    if (!fs::exists(path, ec)) return;
    if (!save_->Load()) {
        // Unreadable: reported and copied aside by the save files; the next write replaces it.
        save_ = LevelSave::Create(LevelSave::kSaveName);
        return;
    }
    // The checks go from coarse to fine: version, then hash, then Validate. The money and economy
    // values below are touched only once all three have passed.
    if (save_->formatVersion != LevelSave::kFormatVersion) {
        SetAside("it has format version " + std::to_string(save_->formatVersion) + ", this build reads " +
                 std::to_string(LevelSave::kFormatVersion));
        return;
    }
    if (save_->dataHash != DataHash()) {
        SetAside("it was drawn from other tuning, item or storage data (hash " + save_->dataHash +
                 ", this build's " + DataHash() + ")");
        return;
    }
    std::string why;
    if (!Validate(why)) {
        SetAside(why);
        return;
    }
    ApplyPendingMoney(*save_);
    // Must come before the completeReported test: a completion adopted from the journal has to
    // move the level counter in this same load.
    AdoptSentReports();
    GameParameters* parameters = game_.gameParameters.Get();
    // The counter moves only if it has not yet done so. With a save of level 4, a counter at 4
    // becomes 5 and a counter at 5 stays. restorable_ is left false, so RestoreRow returns false
    // and the finished row is not rebuilt.
    if (save_->completeReported) {
        // Killed between the report and the counter: the counter moves on, the report is not repeated.
        if (game_.level.Value() == save_->level) game_.level.SetValue(save_->level + 1);
        engine::Log::Message("[Resume] level " + std::to_string(save_->level) +
                             " was complete; the next row starts afresh");
        return;
    }
    if (save_->bought >= 0 && parameters) {
        // What the opening stores, again: a kill may have cut it short.
        parameters->lastStorageUnlockPrice.SetValue(save_->lastStorageUnlockPrice);
        parameters->extraLuckyProbability.SetValue(save_->extraLuckyProbability);
    }
    restorable_ = true;
}

// A report goes to the journal before the save records it, so a kill between the two leaves a report
// sent that the save still calls pending. The journal's last level report tells: the reports of a
// save's level follow each other (start, then complete), and nothing else reports a level.
void LevelResume::AdoptSentReports() {
    LevelSave& s = *save_;
    if (s.completeReported || s.bought < 0) return;
    const bool soldOut =
        s.CountBought(kSold) == static_cast<int>(s.storages[static_cast<size_t>(s.bought)].items.size());
    if (s.startReported && !soldOut) return;  // nothing could be pending: a completion needs every item sold
    const std::optional<Drovane::Services::ProgressionEvent> last =
        Drovane::Services::AnalyticsServices::GameMetrics().LastProgression();
    // An event that carries a step, or that names another level, says nothing about this save's
    // reports.
    if (!last || last->step ||
        last->level != Drovane::PlexaSDK::Analytics::Level::Format(std::to_string(s.level)))
        return;
    // A completion implies the start, so both flags are set. It is accepted only when the save
    // also shows every item sold.
    if (last->status == Drovane::Services::ProgressionStatus::Complete && soldOut) {
        s.startReported = s.completeReported = true;
        engine::Log::Message("[Resume] level " + std::to_string(s.level) +
                             "'s completion was sent before the kill; it is not sent again");
    } else if (last->status == Drovane::Services::ProgressionStatus::Start && !s.startReported) {
        s.startReported = true;
        engine::Log::Message("[Resume] level " + std::to_string(s.level) +
                             "'s start was sent before the kill; it is not sent again");
    } else {
        return;
    }
    // Recorded before anything follows from it (the counter moving on).
    Write();
}

// Checks what the restore later relies on without checking again, such as `bought` being a usable
// index. On failure `why` holds the text for SetAside's warning.
bool LevelResume::Validate(std::string& why) const {
    const LevelSave& s = *save_;
    StorageManager* manager = game_.storageManager.Get();
    const size_t points = manager ? manager->storagePoints.size() : 0;
    // The counter may be one ahead only after a reported completion: a save of level 4 passes with
    // the counter at 5 if completeReported is set, and is refused otherwise.
    if (s.level != game_.level.Value() && !(s.completeReported && s.level + 1 == game_.level.Value())) {
        why = "it is for level " + std::to_string(s.level) + " and the level counter says " +
              std::to_string(game_.level.Value());
        return false;
    }
    if (s.storages.size() != points) {
        why = "it has " + std::to_string(s.storages.size()) + " storages for " + std::to_string(points) +
              " storage points";
        return false;
    }
    if (s.bought < -1 || s.bought >= static_cast<int>(s.storages.size())) {
        why = "bought storage " + std::to_string(s.bought) + " is not in the row";
        return false;
    }
    for (size_t i = 0; i < s.storages.size(); ++i) {
        const SavedStorage& storage = s.storages[i];
        // The position in the list must equal the point number, because the rest of the code uses
        // one index for both.
        if (storage.point != static_cast<int>(i) || storage.items.empty()) {
            why = "storages[" + std::to_string(i) + "] is not a storage of point " + std::to_string(i);
            return false;
        }
        for (size_t j = 0; j < storage.items.size(); ++j) {
            const SavedItem& item = storage.items[j];
            const std::string where = "storages[" + std::to_string(i) + "].items[" + std::to_string(j) + "]";
            // Items leave the floor only in the bought storage, so any other state elsewhere in
            // the row makes the save unusable.
            if (!KnownState(item.state) || (item.state != kFloor && static_cast<int>(i) != s.bought)) {
                why = where + " has the state \"" + item.state + "\"";
                return false;
            }
            // Only kinds already loaded: the tuning names every kind a row can hold, and loading a
            // missing one would count as broken shipped data.
            const ItemData* kind = dynamic_cast<const ItemData*>(engine::Assets::Find(item.kind));
            if (!kind || !kind->itemTemplate || !(item.price >= 0)) {
                why = where + " is of the unknown kind \"" + item.kind + "\"";
                return false;
            }
        }
    }
    return true;
}

void LevelResume::SetAside(const std::string& why) {
    const std::string path = save_->saveFileConfig.GetFilePath();
    std::string aside;
    std::error_code ec;
    // Takes the first free number, so copies set aside earlier are kept: with .stale-1 present,
    // the file becomes .stale-2.
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".stale-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path, aside, ec);
    engine::Log::Warning("[Resume] the saved level at " + path + " does not match this build: " + why +
                         (ec ? "; it could not be set aside (" + ec.message() + ")"
                             : "; it is kept as " + aside) +
                         ", and the level starts afresh");
    // The old record is kept alive for the refund while save_ is already a fresh one, so nothing
    // of the stale row can be written back.
    const std::unique_ptr<LevelSave> stale = std::move(save_);
    save_ = LevelSave::Create(LevelSave::kSaveName);
    // With another format version the fields may not mean the same, so no money is worked out from
    // them.
    if (stale->formatVersion == LevelSave::kFormatVersion) Refund(*stale);
}

// A bought storage that cannot come back must not cost its price twice: the fresh row will be paid
// for again. The price comes back, less what its sales already brought in.
void LevelResume::Refund(const LevelSave& stale) {
    if (stale.bought < 0 || stale.completeReported || !game_.money) return;
    // Repeated here because a save refused for its hash arrives without having gone through
    // Validate.
    if (stale.bought >= static_cast<int>(stale.storages.size())) return;
    // Before the refund, since Gain changes the balance and it would no longer equal moneyBefore.
    // Example: a price of 500 recorded as 700 to 200 but not yet paid: the balance is set to 200,
    // then 500 comes back, giving 700.
    ApplyPendingMoney(stale);
    const SavedStorage& storage = stale.storages[static_cast<size_t>(stale.bought)];
    float earned = 0;
    for (const SavedItem& item : storage.items)
        if (item.state == kSold) earned += static_cast<float>(item.price);
    const float refund = static_cast<float>(storage.unlockPrice) - earned;
    // Example: a price of 500 with items sold for 120 and 80 pays back 300. Once the sales reach
    // the price, nothing is paid.
    if (!(refund > 0)) return;
    game_.money->Gain(refund);
    engine::Log::Warning("[Resume] " + std::to_string(static_cast<long long>(refund)) +
                         " of the set-aside storage's price paid back");
}

// Example: with 300 recorded before and 420 after, a balance of 300 becomes 420, while one already
// at 420 is left alone, so a second call changes nothing.
void LevelResume::ApplyPendingMoney(const LevelSave& record) {
    if (!game_.money || record.moneyBefore == record.moneyAfter) return;
    // Recorded, and the kill came before the money was written.
    if (game_.money->Value() == record.moneyBefore) game_.money->SetValue(record.moneyAfter);
}

// True only between a successful Load and RestoreRow, which clears restorable_.
bool LevelResume::ResumesOpenStorage() const {
    return restorable_ && save_->bought >= 0;
}

bool LevelResume::RestoreRow() {
    if (!restorable_) return false;
    // Cleared before anything can fail, so the saved row is tried once and later rows are drawn
    // afresh.
    restorable_ = false;
    StorageManager* manager = game_.storageManager.Get();
    GameParameters* parameters = game_.gameParameters.Get();
    if (!manager || !parameters) return false;
    if (!manager->RestoreStorages(parameters, save_->storages, save_->bought)) {
        engine::Log::Error("[Resume] the saved row could not be rebuilt; a new row starts");
        save_ = LevelSave::Create(LevelSave::kSaveName);
        return false;
    }
    // Has to be set before Commit: otherwise Snapshot would take the rebuilt row for a new one and
    // NewRow would wipe `bought` and the report flags.
    row_ = manager->storages;
    const LevelSave& s = *save_;
    engine::Log::Message("[Resume] level " + std::to_string(s.level) + " resumed" +
                         (s.bought < 0 ? std::string(": no storage bought yet")
                                       : ": storage " + std::to_string(s.bought) + " open, " +
                                             std::to_string(s.CountBought(kSold)) + " items sold, " +
                                             std::to_string(static_cast<int>(
                                                 s.storages[static_cast<size_t>(s.bought)].items.size()) -
                                                            s.CountBought(kSold)) +
                                             " back on its floor"));
    // Writes the row as it now stands, with carried and placed items recorded where the restore
    // put them. Sold items stay sold.
    Commit();
    if (s.bought >= 0) {
        Storage* opened = manager->storages[static_cast<size_t>(s.bought)].Get();
        if (opened && !s.startReported) game_.LevelStart(opened->isLucky());
        // Sold out with its packs gone: no pack will arrive to complete the level, so it completes now.
        if (opened && opened->SoldOut()) {
            // If this replaces the row, the Commit after it sees the different list and records
            // the new one.
            manager->ResetStoragesIfEmpty(parameters);
            Commit();
        }
    }
    return true;
}

// Called by Snapshot, which has checked the manager. Resets the record in place, so dataHash and
// the last money step carry over to the new row.
void LevelResume::NewRow() {
    StorageManager* manager = game_.storageManager.Get();
    row_ = manager->storages;
    LevelSave& s = *save_;
    s.level = game_.level.Value();
    s.storages.clear();
    s.bought = -1;
    s.lastStorageUnlockPrice = 0;
    s.extraLuckyProbability = 0;
    s.startReported = false;
    s.completeReported = false;
    for (size_t i = 0; i < row_.size(); ++i) {
        Storage* storage = row_[i].Get();
        SavedStorage saved;
        // A missing storage still gets an entry, which keeps index and point equal; its empty item
        // list makes Validate refuse the record at the next load.
        saved.point = static_cast<int>(i);
        if (storage) {
            saved.isLucky = storage->isLucky();
            saved.unlockPrice = storage->unlockPrice();
            saved.totalValue = storage->totalValue();
            const std::vector<ItemData*>& kinds = storage->itemKinds();
            for (size_t j = 0; j < storage->items.size(); ++j) {
                const StorageItem* item = storage->items[j].Get();
                const ItemData* kind = j < kinds.size() ? kinds[j] : nullptr;
                saved.items.push_back({kind ? kind->GetName() : "", item ? item->price : 0, kFloor});
            }
        }
        s.storages.push_back(std::move(saved));
    }
}

void LevelResume::Snapshot() {
    StorageManager* manager = game_.storageManager.Get();
    if (!manager) return;
    // Compares the references themselves, so a redrawn row counts as new even if its contents are
    // alike.
    if (manager->storages != row_) NewRow();
    LevelSave& s = *save_;
    for (size_t i = 0; i < row_.size() && i < s.storages.size(); ++i) {
        Storage* storage = row_[i].Get();
        if (!storage) continue;
        SavedStorage& saved = s.storages[i];
        // The area can be unlocked before Purchased() turns true; testing both puts the purchase
        // into the record that MoneyChanging writes for its price.
        const bool paying = storage->unlockArea && storage->unlockArea->unlocked();
        // Set once per row: the first bought storage found stays the bought one until NewRow
        // resets the index.
        if (s.bought < 0 && (storage->Purchased() || paying)) {
            // Taken as the price is paid, before the opening stores them.
            s.bought = static_cast<int>(i);
            s.lastStorageUnlockPrice = storage->unlockPrice();
            s.extraLuckyProbability = storage->ExtraLuckyProbabilityOnOpening();
        }
        saved.floorMaterial = storage->floorMaterialIndex();
        saved.wallsMaterial = storage->wallsMaterialIndex();
        // "sold" is final: once recorded it is not overwritten, whatever the live reference shows
        // later.
        for (size_t j = 0; j < saved.items.size() && j < storage->items.size(); ++j)
            if (saved.items[j].state != kSold) saved.items[j].state = ItemState(storage->items[j].Get());
    }
    float packs = 0;
    for (const engine::Ref<MoneyPack>& pack : MoneyPack::moneyPacks)
        if (pack) packs += pack->value;
    s.uncollectedPackMoney = packs;
}

void LevelResume::Write() {
    LevelSave& s = *save_;
    if (s.storages.empty()) return;  // no row yet: nothing to come back to
    s.formatVersion = LevelSave::kFormatVersion;
    // Worked out once and then kept with the record, since hashing reads template files. A loaded
    // save keeps the hash it was matched by.
    if (s.dataHash.empty()) s.dataHash = DataHash();
    // A failed save is logged and leaves the old file.
    if (s.SaveIfChanged(written_) == LevelSave::SaveResult::Saved) OnWritten.Invoke(s);
}

void LevelResume::Commit() {
    // Turns a flush still waiting for the end of the frame into a no-op, as this write already
    // covers its changes.
    flushPending_ = false;
    Snapshot();
    Write();
}

void LevelResume::CommitSoon() {
    // A new row is a step of its own, written at once.
    if (StorageManager* manager = game_.storageManager.Get(); manager && manager->storages != row_) {
        Commit();
        return;
    }
    // Several moves in one frame share a single write: the first starts the routine and the others
    // return here.
    if (flushPending_) return;
    flushPending_ = true;
    game_.StartRoutine(FlushAtEndOfFrame(this));
}

engine::Routine LevelResume::FlushAtEndOfFrame(LevelResume* self) {
    co_await engine::Wait::EndOfFrame();
    // The routine ends with the controller, which owns the keeper.
    if (self->flushPending_) self->Commit();
}

void LevelResume::StartReported() {
    // Snapshot goes first because it may call NewRow, which clears the report flags; a flag set
    // before it could be lost.
    Snapshot();
    save_->startReported = true;
    Write();
}

void LevelResume::CompleteReported() {
    Snapshot();
    save_->completeReported = true;
    Write();
}

// Runs while the money still has its old value. The snapshot and both amounts go out in one write,
// so the file holds a sale or purchase together with its money.
void LevelResume::MoneyChanging(float before, float after) {
    if (loading_) return;
    Snapshot();
    save_->moneyBefore = before;
    save_->moneyAfter = after;
    Write();
}

// The item itself is not needed, because Snapshot reads the state of every item in the row again.
void LevelResume::ItemMoved(StorageItem*) {
    CommitSoon();
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::SavedItem);
SY_REGISTER_TYPE(StorageYard::SavedStorage);
SY_REGISTER_TYPE(StorageYard::LevelSave);
