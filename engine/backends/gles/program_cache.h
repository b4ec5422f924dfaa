#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

namespace engine {

// Linked GL programs kept as the driver's own binaries in a folder, so that a later start skips the
// shader compiler: on Mesa that is several milliseconds and the compiler's built-in function library
// (about 7 MB) held for the rest of the run. A file is keyed by the driver's identity and the
// shader sources and carries a checksum; one that is cut short, altered, or refused by the driver
// (an updated driver) is compiled afresh and replaced. Writing is best effort: a folder that cannot
// be written only means compiling again at the next start.
class ProgramCache {
public:
    // An empty folder, or a context without program binary formats (WebGL 2), compiles every time.
    explicit ProgramCache(std::string folder);

    // A linked program made from the sources, 0 with `error` saying why when they do not compile
    // or link. `name` names the file (letters, digits and dashes).
    GLuint Program(const char* name, const char* vertex, const char* fragment, std::string& error);

    // How many programs came from the folder rather than the compiler.
    int loaded() const { return loaded_; }

private:
    GLuint Load(const std::string& file, uint64_t key);
    void Save(const std::string& name, const std::string& file, uint64_t key, GLuint program);

    std::string folder_;
    std::string driver_;  // vendor, renderer and version strings: binaries are only good for these
    int loaded_ = 0;
};

// Compiles both shaders and links them; 0 with `error` saying which part failed and the driver's log.
GLuint CompileProgram(const char* vertex, const char* fragment, bool retrievable, std::string& error);

}  // namespace engine
