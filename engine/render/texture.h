#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// RGBA8 pixels, rows bottom-up (row 0 is the bottom, as GL reads them). The GPU copy follows
// `version`. A coverage texture (glyph atlases) keeps one byte a pixel: it samples as white with
// that byte for alpha, at a quarter of the memory.
// A texture with a source (the file it was read from) lets its pixels go once the GPU holds them
// (ReleasePixels); the next pixels() or alpha() reads them from the source again.
class Texture {
public:
    Texture(int width, int height, std::vector<RGBA8> pixels);
    static std::shared_ptr<Texture> Coverage(int width, int height, std::vector<uint8_t> alpha);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<RGBA8>& pixels() const {  // empty for a coverage texture
        if (released_) Reacquire();
        return pixels_;
    }
    bool isCoverage() const { return coverage_; }
    const std::vector<uint8_t>& alpha() const {  // a coverage texture's bytes
        if (released_) Reacquire();
        return alpha_;
    }
    // Pixels changed in place are the texture's own from then on: it keeps them.
    std::vector<RGBA8>& MutablePixels();

    // Reads the pixels (or a coverage texture's bytes) again, of the texture's size; false with a
    // reason when it cannot.
    using Source = std::function<bool(std::vector<RGBA8>& pixels, std::vector<uint8_t>& alpha, std::string& error)>;
    // `what` names the source in the error logged if it ever fails (then the texture reads as
    // transparent, once, rather than drawing stale memory).
    void SetSource(Source source, std::string what);
    bool hasSource() const { return static_cast<bool>(source_); }
    // Lets the pixels go when there is a source to read them from again; else keeps them.
    void ReleasePixels() const;
    bool pixelsHeld() const { return !released_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    bool linearFilter = true;

    // Null with `error` naming the file and the reason when it cannot be read as an image.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string& error);
    static std::shared_ptr<Texture> FromMemory(const unsigned char* data, size_t size, std::string& error);
    // A 1 x 1 white texture, the stand-in for "no texture".
    static const std::shared_ptr<Texture>& White();

private:
    void Reacquire() const;

    int width_;
    int height_;
    // A cache of the source's pixels while the texture has one.
    mutable std::vector<RGBA8> pixels_;
    mutable std::vector<uint8_t> alpha_;
    mutable bool released_ = false;
    mutable Source source_;
    std::string sourceName_;
    bool coverage_ = false;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
