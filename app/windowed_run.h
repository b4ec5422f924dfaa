#pragma once

#include "app/game_session.h"
#include "app/options.h"
#include "engine/scene/world.h"

namespace app {

// Puts --screen, --dpi and --safe-area into the Screen service.
void ApplyScreenOptions(const Options& options);

// The game in a window until it quits, the window closes or --frames frames have run; writes
// --screenshot at the end. `start` builds the world's first contents (start-up, the game's scene)
// and returns false when it cannot. Returns the exit code.
using StartFunction = bool (*)(engine::World& world, const Options& options, GameSession& session);
int RunWindowed(const Options& options, StartFunction start);

}  // namespace app
