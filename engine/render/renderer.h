#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"

namespace engine {

// Pixels read back from a renderer, rows top-down (as image files store them).
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    RGBA8 At(int x, int yFromTop) const;
};

// Turns a frame's draw lists into pixels. The window uses the OpenGL ES one; headless runs and
// tests use the null one or their own.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual const char* name() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // The last rendered frame; false when this renderer has no pixels.
    virtual bool Capture(CapturedImage& /*out*/) { return false; }
};

// Accepts frames and draws nothing: no GL, no display.
class NullRenderer final : public IRenderer {
public:
    const char* name() const override { return "null"; }
    void Render(const RenderFrame& frame) override { lastFrameNumber_ = frame.frameNumber; }
    uint64_t lastFrameNumber() const { return lastFrameNumber_; }

private:
    uint64_t lastFrameNumber_ = 0;
};

// Writes an image as PNG; false with `error` naming the file on failure.
bool WritePng(const std::string& path, const CapturedImage& image, std::string& error);

}  // namespace engine
