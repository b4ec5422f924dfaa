/*
 * Reads single pixels from a captured image and saves such images as PNG.
 */
#include "engine/render/renderer.h"

#include <stb_image_write.h>

namespace engine {

RGBA8 CapturedImage::At(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, rows top-down: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) *
    // 4 = 36.
    const size_t i =
        (static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const std::string& path, const CapturedImage& image, std::string& error) {
    // Checked first because stb is given only a pointer and would read past a short buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "no image to write to '" + path + "'";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
