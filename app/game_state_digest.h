#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// The headless summary's "stateDigest": the world's objects and poses, the money and the level, as
// 16 hex digits. Two runs with the same seed, frames and data give the same digest.
std::string GameStateDigest(const engine::World& world);

}  // namespace app
