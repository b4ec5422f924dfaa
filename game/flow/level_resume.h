#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/world_local.h"
#include "game/flow/level_save.h"

namespace StorageYard {

class GameController;
class Storage;
class StorageItem;

// Keeps the level in progress in level.save and brings it back after the process was killed: the
// same row, the bought storage open, its unsold items back on its floor (carried and placed items
// too), the money of the last step applied once, the completion reported once.
//
// Money lives in the preferences and the row in the save: two stores. Every step that changes the
// money is recorded in the save (with the money before and after) before the money is written, and
// a restore that finds the money still at `moneyBefore` applies `moneyAfter`; absolute values make
// that safe to repeat. docs/game-flow.md gives the whole order of writes.
class LevelResume {
public:
    // Whether a world's game controller keeps its level in progress. The program turns it on before
    // the yard loads; it is off by default so that a test yard never reads or leaves a save.
    static inline engine::WorldLocal<bool> enabled{false};
    // After every write of the save, with the record as written (a hook for tools and kill tests).
    static inline engine::WorldLocal<engine::Event<const LevelSave&>> OnWritten;

    explicit LevelResume(GameController& game);
    ~LevelResume();
    LevelResume(const LevelResume&) = delete;
    LevelResume& operator=(const LevelResume&) = delete;

    // At the controller's creation, before its money floor: reads the save, sets aside one that does
    // not match this build's data, and finishes the step a kill cut short (the last money write,
    // the economy values of the opening, the level counter after a reported completion).
    void Load();
    // A bought storage of the saved level is coming back: the money floor must not top it up.
    bool ResumesOpenStorage() const;
    // At the first row: rebuilds the saved row and returns true, or false when there is none.
    bool RestoreRow();

    // The steps of the level. Money steps and reports are written at once; item moves at the end of
    // the frame (a restore puts carried and placed items back on the floor either way).
    void Commit();
    void CommitSoon();
    void StartReported();
    void CompleteReported();

    const LevelSave& save() const { return *save_; }
    // A hash of the data a row is drawn from: the tuning asset, its items, the scripted rows and the
    // storage and item templates.
    std::string DataHash() const;

private:
    void Snapshot();
    void Write();
    void NewRow();
    bool Validate(std::string& why) const;
    void SetAside(const std::string& why);
    void Refund(const LevelSave& stale);
    void ApplyPendingMoney(const LevelSave& record);
    void AdoptSentReports();
    void MoneyChanging(float before, float after);
    void ItemMoved(StorageItem* item);
    static engine::Routine FlushAtEndOfFrame(LevelResume* self);

    GameController& game_;
    std::unique_ptr<LevelSave> save_;
    std::vector<engine::Ref<Storage>> row_;  // the live storages the save describes
    std::string written_;                    // the text last written
    bool restorable_ = false;
    bool flushPending_ = false;
    bool loading_ = false;
};

}  // namespace StorageYard
