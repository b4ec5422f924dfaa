#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// RGBA8 pixels, rows bottom-up (row 0 is the bottom, as GL reads them). The GPU copy follows
// `version`. A coverage texture (glyph atlases) keeps one byte a pixel: it samples as white with
// that byte for alpha, at a quarter of the memory.
class Texture {
public:
    Texture(int width, int height, std::vector<RGBA8> pixels);
    static std::shared_ptr<Texture> Coverage(int width, int height, std::vector<uint8_t> alpha);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<RGBA8>& pixels() const { return pixels_; }  // empty for a coverage texture
    bool isCoverage() const { return coverage_; }
    const std::vector<uint8_t>& alpha() const { return alpha_; }  // a coverage texture's bytes
    std::vector<RGBA8>& MutablePixels() {
        ++version_;
        return pixels_;
    }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    bool linearFilter = true;

    // Null with `error` naming the file and the reason when it cannot be read as an image.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string& error);
    static std::shared_ptr<Texture> FromMemory(const unsigned char* data, size_t size, std::string& error);
    // A 1 x 1 white texture, the stand-in for "no texture".
    static const std::shared_ptr<Texture>& White();

private:
    int width_;
    int height_;
    std::vector<RGBA8> pixels_;
    std::vector<uint8_t> alpha_;
    bool coverage_ = false;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
