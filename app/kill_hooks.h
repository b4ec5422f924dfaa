#pragma once

#include <string>

#include "engine/scene/world.h"

namespace app {

// Fault injection for the kill tests: the process SIGKILLs itself at a chosen moment, as a phone
// kills a game, with no chance to flush or close anything.
//   SY_KILL_AT_FRAME=N            at the start of frame N's updates
//   SY_KILL_AFTER_RESUME_SAVES=N  right after the N-th write of the level save, before what follows
//   SY_KILL_AFTER_JOURNAL=TEXT    right after the first write of the analytics journal whose lines
//                                 contain TEXT (as written, in JSON), before what follows it
//   SY_RESUME_SAVE_TRACE=FILE     appends every record written to the level save, one JSON a line,
//                                 so that a test can pick the write to kill after by its content
// Empty when the hooks are installed (or none is asked for); else what is wrong with a value.
std::string InstallKillHooks(engine::World& world);

}  // namespace app
