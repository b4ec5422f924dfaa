#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// The headless summary's "stateDigest": the world's objects and poses (not the debug inspector's),
// the money and the level, as 16 hex digits. Two runs with the same seed, frames, screen and data
// give the same digest, headless, windowed or in the page.
std::string GameStateDigest(const engine::World& world);

}  // namespace app
