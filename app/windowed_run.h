#pragma once

#include "app/options.h"
#include "engine/scene/world.h"

namespace app {

// Puts --screen, --dpi and --safe-area into the Screen service.
void ApplyScreenOptions(const Options& options);

// The game in a window until it quits, the window closes or --frames frames have run; writes
// --screenshot at the end. `start` builds the world's first contents (start-up, scenes) and
// returns false when it cannot. Returns the exit code.
int RunWindowed(const Options& options, bool (*start)(engine::World& world));

}  // namespace app
