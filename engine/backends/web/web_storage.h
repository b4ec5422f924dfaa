#pragma once

#include <memory>
#include <string>

#include "engine/prefs/prefs.h"

namespace engine {

// The page's persistent folder: a browser file system (IndexedDB) mounted at kFolder, loaded before
// the game starts and written back after changes. Files written there live in memory until a sync
// has finished; a sync runs soon after each request, one at a time, and a request made while one runs
// starts another when it ends. Only one page of the game holds the folder: a second tab waits for the
// first to close and says so on the page.
class WebStorage {
public:
    static constexpr const char* kFolder = "/data";

    // Mounts the folder and starts taking the lock and loading it; Ready() says when that is done.
    static void Begin();
    static bool Ready();
    // Empty, or why the folder is not persistent in this browser (it then lives for this page only).
    static std::string Fault();
    // Writes the folder back to the browser's storage soon (coalesced: one sync for a frame's writes).
    static void RequestSync();
    // The same at once, for a page going to the background.
    static void SyncNow();
    // True while changes may not have reached the browser's storage yet.
    static bool SyncPending();
};

// A preferences store that asks for the folder to be synced after each committed change.
class SyncedPrefsStore final : public IPrefsStore {
public:
    explicit SyncedPrefsStore(std::shared_ptr<IPrefsStore> inner) : inner_(std::move(inner)) {}

    bool Get(std::string_view key, Value& out) const override { return inner_->Get(key, out); }
    void Set(std::string_view key, const Value& value) override;
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override { return inner_->Keys(); }
    bool Flush() override;

private:
    std::shared_ptr<IPrefsStore> inner_;
};

}  // namespace engine
