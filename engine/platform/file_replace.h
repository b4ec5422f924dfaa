#pragma once

#include <span>
#include <string>
#include <vector>

namespace engine {

// Puts `file` in place whole or not at all: the pieces are written one after the other to
// `file + ".part"`, synced, and that file is renamed over `file`. A kill or power cut leaves the
// old file or the new one, never a mix. False, with the part file removed and `file` as it was,
// when any step fails; the caches that use this only start afresh then, so the reason is not kept.
bool ReplaceFile(const std::string& file, const std::vector<std::span<const char>>& pieces);

}  // namespace engine
