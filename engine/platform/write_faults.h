#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What this run could not write to disk (the preferences store, save files, the analytics journal),
// gathered in one place: the game tells the player while progress cannot be saved, and the program
// exits with a failure naming each file and the reason. Every writer of persistent data reports its
// failures and its recoveries here, so a new kind of file needs nothing else.
class WriteFaults {
public:
    struct Fault {
        std::string file;
        std::string reason;  // the first reason of the latest spell of failures
        bool failing = true;  // writes to the file fail now
        // Data was dropped for good (not kept for a retry): writes that work again do not make up
        // for it, so the fault stays for the rest of the run.
        bool lost = false;
    };

    // A write to `file` failed. `lost`: what it carried is gone rather than kept for a retry.
    static void Report(const std::string& file, const std::string& reason, bool lost = false);
    // Writes to `file` work again and everything kept for it has been written; a file that lost
    // data stays listed, no longer failing.
    static void Cleared(const std::string& file);

    // Some file takes no writes now: what the player does is not being saved.
    static bool Failing();
    // Something of this run did not reach the disk, now or earlier.
    static bool Any();
    static std::vector<Fault> Current();
    // Changes with every change of Current(), so a watcher polls it cheaply each frame.
    static uint64_t Generation();
    static void Reset();  // tests
};

}  // namespace engine
