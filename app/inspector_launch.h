#pragma once

namespace app {

struct Options;

// The debug inspector of development builds: the panel, closed, with F1 and a three-finger tap to
// open it; --inspector opens it at once. Other builds, and --headless runs without --inspector, get
// none. False, with the reason on stderr, when --inspector was asked for and there can be no
// inspector (another build type, broken data).
bool InstallInspector(const Options& options);

}  // namespace app
