#pragma once

#include "app/game_session.h"
#include "app/options.h"
#include "engine/scene/world.h"

namespace app {

// Start-up and the game's scene (or the example scene --scene names), shared by every way the
// program runs: headless, in a window, in a browser page. Everything the scene loads is loaded
// here, so broken data stops the program before its first frame; false, with the reason on stderr,
// when it cannot start.
bool StartGame(engine::World& world, const Options& options, GameSession& session);

}  // namespace app
