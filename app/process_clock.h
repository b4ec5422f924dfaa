#pragma once

namespace app {

// Seconds since the operating system started this process (before the program's own code ran),
// to the clock-tick resolution the system keeps (10 ms on Linux); negative when unknown.
double SecondsSinceProcessStart();

}  // namespace app
