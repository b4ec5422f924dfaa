/*
 * Gives a linked GL program for a pair of shader sources, from a stored driver binary when one
 * matches and from the compiler otherwise. The constructor records the driver's identity strings,
 * and Program hashes them with both sources into a key that goes into the file name and the file's
 * header. Load answers 0 for a file it does not accept; Program then compiles with the retrievable
 * hint and passes the result to Save. The constructor already makes GL calls, so a context must be
 * current before a cache is built. Trouble with the files never reaches the caller's `error`.
 */
#include "engine/backends/gles/program_cache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/fnv1a.h"
#include "engine/platform/file_replace.h"

namespace engine {
namespace {

// Eight characters without a terminator, so it is compared by size and not as a string.
constexpr char kMagic[8] = {'S', 'Y', 'G', 'L', 'P', 'R', 'G', '1'};
constexpr const char* kExtension = ".glprog";
// Far above any real program; a larger length is a broken file, not an allocation to make.
constexpr uint32_t kMaxBinary = 64u << 20;

// Written and read as raw memory, so field order and sizes are the file format. A change here
// needs a new kMagic, or older files would be read with the wrong layout.
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t checksum;  // of the binary that follows
    uint32_t format;
    uint32_t length;
};

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// A failed binary call leaves an error behind; the renderer checks for errors after its setup.
void DrainErrors() {
    // The bound ends the loop even if the context goes on reporting errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed, so that the message is a valid string even if the driver writes no log; a longer
        // log is cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint CompileProgram(const char* vertex, const char* fragment, bool retrievable, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint must be set before the link to count for it.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Still attached, so GL only marks the shaders here and frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

ProgramCache::ProgramCache(std::string folder) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // folder_ stays empty, which Program takes as the sign to compile every time.
    if (formats <= 0) return;
    folder_ = std::move(folder);
    driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n' +
              GlString(GL_SHADING_LANGUAGE_VERSION);
}

GLuint ProgramCache::Program(const char* name, const char* vertex, const char* fragment, std::string& error) {
    if (folder_.empty()) return CompileProgram(vertex, fragment, false, error);
    uint64_t key = Fnv1a(driver_.data(), driver_.size());
    key = Fnv1a(vertex, std::strlen(vertex) + 1, key);  // with the terminator: sources cannot run together
    key = Fnv1a(fragment, std::strlen(fragment) + 1, key);
    // 16 digits and the terminator. Zero padding keeps the length fixed, which Save relies on to
    // recognise files: key 0xab becomes 00000000000000ab.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    const std::string file = folder_ + "/" + name + "-" + hex + kExtension;
    // A miss is no failure: `error` stays untouched and the compiler takes over.
    if (const GLuint program = Load(file, key)) {
        ++loaded_;
        return program;
    }
    const GLuint program = CompileProgram(vertex, fragment, true, error);
    if (program) Save(name, file, key, program);
    return program;
}

GLuint ProgramCache::Load(const std::string& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return 0;
    // The length is checked before the buffer is allocated from it.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.length == 0 || h.length > kMaxBinary)
        return 0;
    std::vector<char> binary(h.length);
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return 0;
    // The file must end where the binary ends; extra bytes mean that it is not what Save wrote.
    if (in.peek() != std::char_traits<char>::eof()) return 0;
    if (Fnv1a(binary.data(), binary.size()) != h.checksum) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    // The driver reports a binary it will not take through the link status, just like a failed
    // link.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        DrainErrors();
        return 0;
    }
    return program;
}

void ProgramCache::Save(const std::string& name, const std::string& file, uint64_t key, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) {
        DrainErrors();
        return;
    }
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) {
        DrainErrors();
        return;
    }
    // The driver may write less than it announced; checksum and length must cover just the bytes
    // that go to the file.
    binary.resize(static_cast<size_t>(written));

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Binaries of the same program for an earlier driver or earlier sources are of no further use.
    const std::string prefix = std::string(name) + "-";
    // Kept apart from `ec`, so that a file that cannot be removed does not end the walk.
    std::error_code walk;
    for (std::filesystem::directory_iterator it(folder_, walk), end; !walk && it != end; it.increment(walk)) {
        const std::string other = it->path().filename().string();
        // The exact length protects programs whose name merely starts the same: for "ui-" a match
        // has 3 + 16 + 7 = 26 characters, while "ui-text-" files have 31.
        if (other.size() == prefix.size() + 16 + std::strlen(kExtension) && other.rfind(prefix, 0) == 0 &&
            other.ends_with(kExtension) && it->path().string() != file)
            std::filesystem::remove(it->path(), ec);
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.checksum = Fnv1a(binary.data(), binary.size());
    h.format = format;
    h.length = static_cast<uint32_t>(binary.size());
    // Header first, then the binary, in the order Load reads them.
    ReplaceFile(file, {{reinterpret_cast<const char*>(&h), sizeof h}, {binary.data(), binary.size()}});
}

}  // namespace engine
