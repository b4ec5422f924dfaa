#pragma once

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

namespace sy_test {

// The software GL driver leaks a little at every load, and SDL unloads it with the last window,
// after which the leak checker can no longer say whose memory it was. Keeping the driver's
// libraries loaded lets the GL test programs name and suppress exactly those leaks (see
// SY_GL_LEAK_SUPPRESSIONS) while every other leak is still reported.
inline void KeepGlDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> done;
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        const bool driver =
            path.find("/dri/") != std::string::npos || path.find("libLLVM") != std::string::npos ||
            path.find("libgallium") != std::string::npos || path.find("_mesa") != std::string::npos ||
            path.find("libglapi") != std::string::npos;
        if (!driver || !done.insert(path).second) continue;
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // already loaded: only pins it
    }
}

}  // namespace sy_test

// Leak checker suppressions for programs that open GL windows (define __lsan_default_suppressions
// returning this in one file of such a program).
#define SY_GL_LEAK_SUPPRESSIONS \
    "leak:/dri/\n"              \
    "leak:libLLVM\n"            \
    "leak:libgallium\n"         \
    "leak:_mesa\n"              \
    "leak:libglapi\n"
