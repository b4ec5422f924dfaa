/*
 * Holds texture pixels in memory and, for textures with a source, drops and rereads them on
 * demand. LoadFile decodes an image, flips it to bottom-up rows and installs a source that repeats
 * the same steps. ReleasePixels then frees the memory, and the next access goes through Reacquire,
 * which either restores the pixels or settles for transparent ones. Releasing and rereading leave
 * the version alone; only MutablePixels raises it.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// Takes over stb's buffer and frees it, so the caller must not use it afterwards. The data must
// have 4 bytes a pixel. With 3 rows, file row 0 lands in row 2 and row 2 in row 0.
std::vector<RGBA8> FlippedPixels(unsigned char* data, int w, int h) {
    std::vector<RGBA8> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Image files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<size_t>((h - 1 - y) * w)], data + static_cast<size_t>(y * w * 4),
                    static_cast<size_t>(w) * 4);
    stbi_image_free(data);
    return pixels;
}

std::shared_ptr<Texture> FromStb(unsigned char* data, int w, int h) {
    return std::make_shared<Texture>(w, h, FlippedPixels(data, w, h));
}
}  // namespace

// Released pixels are read back before the source is dropped, as nothing could restore them later.
// The version rises at the call, not at the write, so call again for each round of changes.
std::vector<RGBA8>& Texture::MutablePixels() {
    if (released_) Reacquire();
    source_ = nullptr;
    ++version_;
    return pixels_;
}

void Texture::SetSource(Source source, std::string what) {
    // Pixels released under the old source are fetched from it before it is replaced.
    if (released_) Reacquire();
    source_ = std::move(source);
    sourceName_ = std::move(what);
}

void Texture::ReleasePixels() const {
    if (!source_ || released_) return;
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<RGBA8>().swap(pixels_);
    std::vector<uint8_t>().swap(alpha_);
    released_ = true;
}

void Texture::Reacquire() const {
    // Cleared first because both outcomes below leave the texture holding data.
    released_ = false;
    std::vector<RGBA8> pixels;
    std::vector<uint8_t> alpha;
    std::string error;
    const size_t texels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const bool read = source_(pixels, alpha, error);
    if (read && (coverage_ ? alpha.size() : pixels.size()) == texels) {
        pixels_ = std::move(pixels);
        alpha_ = std::move(alpha);
        return;
    }
    if (read) error = "it no longer has the texture's size";
    Log::Error("Texture " + sourceName_ + " cannot be read again: " + error + "; it draws as transparent");
    // Never asked again: the texture keeps what it has now.
    source_ = nullptr;
    // Filled to full size, so callers that index by width and height stay in bounds.
    if (coverage_)
        alpha_.assign(texels, 0);
    else
        pixels_.assign(texels, RGBA8{0, 0, 0, 0});
}

Texture::Texture(int width, int height, std::vector<RGBA8> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)), id_(g_nextTextureId++) {
    // Makes the pixel count match the size: missing pixels are added, extra ones cut, and a
    // negative side counts as 0.
    pixels_.resize(static_cast<size_t>(width_ > 0 ? width_ : 0) *
                   static_cast<size_t>(height_ > 0 ? height_ : 0));
}

std::shared_ptr<Texture> Texture::Coverage(int width, int height, std::vector<uint8_t> alpha) {
    // Built empty so that no RGBA pixels are allocated; the real size and the bytes are set
    // afterwards.
    auto texture = std::make_shared<Texture>(0, 0, std::vector<RGBA8>{});
    texture->width_ = std::max(0, width);
    texture->height_ = std::max(0, height);
    alpha.resize(static_cast<size_t>(texture->width_) * static_cast<size_t>(texture->height_));
    texture->alpha_ = std::move(alpha);
    texture->coverage_ = true;
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot read image '" + path + "': " + (why ? why : "unknown error");
        return nullptr;
    }
    std::shared_ptr<Texture> texture = FromStb(data, w, h);
    // The path is captured by value because the source outlives this call. A file whose pixel
    // count has changed is turned down in Reacquire.
    texture->SetSource(
        [path](std::vector<RGBA8>& pixels, std::vector<uint8_t>&, std::string& why) {
            int width = 0, height = 0, channels = 0;
            unsigned char* again = stbi_load(path.c_str(), &width, &height, &channels, 4);
            if (!again) {
                const char* reason = stbi_failure_reason();
                why = reason ? reason : "unknown error";
                return false;
            }
            pixels = FlippedPixels(again, width, height);
            return true;
        },
        "'" + path + "'");
    return texture;
}

// No source is set, since the caller's bytes may be gone later; ReleasePixels therefore keeps
// these pixels.
std::shared_ptr<Texture> Texture::FromMemory(const unsigned char* bytes, size_t size, std::string& error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode image: ") + (why ? why : "unknown error");
        return nullptr;
    }
    return FromStb(data, w, h);
}

const std::shared_ptr<Texture>& Texture::White() {
    // Created on first use and shared by every caller, so changing its pixels would show wherever
    // it is used.
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<RGBA8>{RGBA8{255, 255, 255, 255}});
    return white;
}

}  // namespace engine
