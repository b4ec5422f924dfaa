#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

// What every fuzz target shares: a quiet log, a scratch folder per process, and the shipped assets
// seen through a folder of its own so that a fuzzed file can sit beside the real ones.
namespace sy_fuzz {

// Stops the log echoing to stderr (a fuzzer feeds millions of bad files, each logging errors).
void QuietLog();

// A folder of this process's own under /dev/shm (or TMPDIR), removed at exit.
const std::string& ScratchFolder();

// An assets folder whose data/, templates/ and scenes/ hold the shipped files (as links) and room for
// one more; Assets and AssetFolder point at it. Returns its path.
const std::string& MirrorAssets();

// What a test fixture sets up, once per input: the data folder in the scratch folder (emptied),
// in-memory preferences, recorded analytics, a manual clock, a seeded generator, a phone screen.
// Nothing reaches the user's data folder or the working folder.
void Sandbox();

// A fresh world after the program's start-up (singletons, SDK), scenes read from the assets folder.
std::unique_ptr<engine::World> StartedWorld();

// Writes `bytes` to `path`, replacing it (a link there is removed first, never written through); aborts when
// it cannot (the scratch folder is broken).
void WriteFile(const std::string& path, std::string_view bytes);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with a message: the fuzzer records a broken invariant as a crash.
[[noreturn]] void Fail(std::string_view what);

}  // namespace sy_fuzz
