#pragma once

namespace engine {
class World;
}

namespace app {

struct Options;

// The debug inspector of development builds: F1 and a three-finger tap open its panel, built at the
// first opening; --inspector opens it at once. Other builds, and --headless runs without --inspector, get
// none. False, with the reason on stderr, when --inspector was asked for and there can be no
// inspector (another build type, broken data).
bool InstallInspector(engine::World& world, const Options& options);

}  // namespace app
