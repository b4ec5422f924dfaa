#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine {

// Draws frames with OpenGL ES 3.0: the same code on desktop Mesa and on phones. Needs a current
// ES 3 context (the window makes one) for its whole life, from Create to destruction.
class GlesRenderer final : public IRenderer {
public:
    // Null with `error` saying why when the context lacks what the renderer needs. With a
    // `programCache` folder, the shader programs are kept there as driver binaries, so that a later
    // start does not compile them again (see ProgramCache).
    static std::unique_ptr<GlesRenderer> Create(std::string& error, const std::string& programCache = {});
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    const char* name() const override { return "gles3"; }
    void Render(const RenderFrame& frame) override;
    // With capturing on, every frame is read back right after it is drawn (before the swap, when
    // the pixels still exist), so Capture returns the last frame. Costs a read-back a frame.
    void SetCaptureFrames(bool capture) { captureFrames_ = capture; }
    bool Capture(CapturedImage& out) override;

    // What the last frame cost: the GL calls the renderer made (uploads included), its draws and the
    // triangles they hand to the rasteriser (sprites and glyph quads too, two each).
    // With timing on, also the frame's CPU time in Render and, of that, inside GL calls (the driver),
    // so that the renderer's own share can be told apart. Timing costs two clock reads a call.
    struct Stats {
        uint64_t glCalls = 0;
        uint64_t draws = 0;
        uint64_t triangles = 0;
        double renderSeconds = 0.0;
        double glSeconds = 0.0;
    };
    Stats lastFrameStats() const;
    void SetTiming(bool on);

    // How many of its shader programs came from the program cache instead of the compiler.
    int cachedPrograms() const;

    // GL_RENDERER and GL_VERSION, for the log.
    std::string description() const;

    struct Impl;

private:
    GlesRenderer();
    std::unique_ptr<Impl> impl_;
    bool captureFrames_ = false;
};

}  // namespace engine
