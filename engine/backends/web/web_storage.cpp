/*
 * Keeps a folder of Emscripten's in-memory file system backed by IndexedDB. Begin creates the
 * shared Module.syStorage state and, once a Web Lock is granted or at once where the browser has
 * none, copies the stored files into memory and marks the state ready. Changes go back through
 * sy_storage_request_sync, which SyncedPrefsStore triggers after each change. Requests made before
 * the state is ready, or after a mount or load fault, are dropped.
 */
#include "engine/backends/web/web_storage.h"

#include <emscripten.h>

#include <cstdlib>

// The state lives on the JavaScript side (Module.syStorage), where the asynchronous work happens.
// clang-format off
EM_JS(void, sy_storage_begin, (const char* folderPtr), {
    var folder = UTF8ToString(folderPtr);
    var s = Module.syStorage = { ready: false, fault: "", syncing: false, again: false, timer: 0 };
    var say = function(text) {
        var status = document.getElementById("sy-status");
        if (status) { status.textContent = text; status.hidden = !text; }
    };
    var load = function() {
        try {
            FS.mkdir(folder);
            FS.mount(IDBFS, {}, folder);
        } catch (e) {
            s.fault = "the data folder cannot be mounted (" + e + ")";
            s.ready = true;
            return;
        }
        // True copies from IndexedDB into memory. Ready is set even on failure, so a caller
        // waiting for it still goes on; the fault then blocks later syncs, so a folder that failed
        // to load is not written over the stored one.
        FS.syncfs(true, function(err) {
            if (err) s.fault = "the browser's storage cannot be read (" + err + "); progress lasts for this page only";
            s.ready = true;
            say("");
        });
    };
    if (!navigator.locks) {
        // Browsers without Web Locks cannot tell whether another tab holds the folder.
        console.warn("storage-yard: this browser cannot tell whether the game is open in another tab");
        load();
        return;
    }
    var hold = function(lock) {
        load();
        // Held until the page goes away.
        return new Promise(function() {});
    };
    navigator.locks.request("storage-yard-data", { ifAvailable: true }, function(lock) {
        if (lock) return hold(lock);
        say("Storage Yard is open in another tab or window. It starts here as soon as that one is closed.");
        console.warn("storage-yard: the game is open in another tab; waiting for it to close");
        // Without ifAvailable this request queues until the other holder's lock is released; hold
        // then loads the folder, and the finished load clears the message.
        navigator.locks.request("storage-yard-data", hold);
        return undefined;
    });
});

EM_JS(int, sy_storage_ready, (), { return Module.syStorage && Module.syStorage.ready ? 1 : 0; });

// The text is allocated on the WebAssembly heap with one extra byte for the terminator; the caller
// must free it, as Fault does after copying.
EM_JS(char*, sy_storage_fault, (), {
    var text = Module.syStorage ? Module.syStorage.fault : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, sy_storage_request_sync, (int now), {
    var s = Module.syStorage;
    if (!s || !s.ready || s.fault) return;
    if (s.syncing) { s.again = true; return; }
    if (s.timer && !now) return;
    if (s.timer) clearTimeout(s.timer);
    var run = function() {
        // A stale timer value would make later non-urgent requests return early.
        s.timer = 0;
        s.syncing = true;
        FS.syncfs(false, function(err) {
            s.syncing = false;
            if (err) console.error("storage-yard: saving to the browser's storage failed: " + err);
            // A flag, not a count: five requests during one sync lead to one more sync.
            if (s.again) { s.again = false; run(); }
        });
    };
    // A page being hidden may get no timer again: its sync starts at once.
    if (now) run(); else s.timer = setTimeout(run, 0);
});

EM_JS(int, sy_storage_sync_pending, (), {
    var s = Module.syStorage;
    return s && (s.syncing || s.again || s.timer) ? 1 : 0;
});
// clang-format on

namespace engine {

void WebStorage::Begin() {
    sy_storage_begin(kFolder);
}

bool WebStorage::Ready() {
    return sy_storage_ready() != 0;
}

std::string WebStorage::Fault() {
    char* text = sy_storage_fault();
    std::string fault(text);
    std::free(text);
    return fault;
}

void WebStorage::RequestSync() {
    sy_storage_request_sync(0);
}

void WebStorage::SyncNow() {
    sy_storage_request_sync(1);
}

bool WebStorage::SyncPending() {
    return sy_storage_sync_pending() != 0;
}

void SyncedPrefsStore::Set(std::string_view key, const Value& value) {
    inner_->Set(key, value);
    WebStorage::RequestSync();
}

void SyncedPrefsStore::DeleteKey(std::string_view key) {
    inner_->DeleteKey(key);
    WebStorage::RequestSync();
}

void SyncedPrefsStore::DeleteAll() {
    inner_->DeleteAll();
    WebStorage::RequestSync();
}

// The result tells only whether the inner store flushed; the sync is requested either way and
// finishes later.
bool SyncedPrefsStore::Flush() {
    const bool flushed = inner_->Flush();
    WebStorage::RequestSync();
    return flushed;
}

}  // namespace engine
