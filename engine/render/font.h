#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// One glyph's rectangle, y up with the baseline at 0, and its place in the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// A TrueType font baked into one atlas at several pixel sizes (with oversampling for the small
// ones), so that text stays crisp on dense and sparse screens alike. Printable ASCII only; other
// characters draw as '?'.
class Font {
public:
    // Null with `error` naming the file when it cannot be read or is not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& path, std::string& error);
    // The bundled DejaVu Sans (regular or bold) from the asset folder; null, after one logged
    // error naming the file, when it is missing.
    static Font* Default(bool bold = false);
    // Where baked atlases are kept between runs (checked against the font file's bytes), so that a
    // start does not rasterise the glyphs again; empty (the default) keeps nothing.
    static void SetCacheFolder(std::string folder);
    // A read-only folder of atlases baked when the program was built (see app/font_bake), taken
    // before the cache folder when one was made from the same font bytes, so that even the first
    // start does not rasterise; empty (the default) looks for none.
    static void SetBakedFolder(std::string folder);
    // Bakes a font into `folder` as SetBakedFolder and SetCacheFolder read it; false with `error`.
    static bool BakeInto(const std::string& folder, const std::string& path, std::string& error);
    // The bundled fonts, relative to the asset folder.
    static constexpr const char* kRegularFile = "fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "fonts/DejaVuSans-Bold.ttf";

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

    float Ascent(float pixelSize) const { return ascent_ * pixelSize; }
    float Descent(float pixelSize) const { return descent_ * pixelSize; }  // negative
    float LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * pixelSize; }
    float Advance(char c, float pixelSize) const;
    float Kerning(char a, char b, float pixelSize) const;
    float MeasureLine(std::string_view text, float pixelSize) const;
    // Appends the quads of one line starting at (x, baseline).
    void LineQuads(std::string_view text, float pixelSize, float x, float baseline,
                   std::vector<GlyphQuad>& out) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    struct Baked;
    const Baked& BakeFor(float pixelSize) const;
    static int Index(char c);
    bool ReadCache(const std::string& file, uint64_t key);
    void WriteCache(const std::string& file, uint64_t key) const;

    std::string name_;
    std::vector<int32_t> kerning_;                           // font units, kCharCount x kCharCount
    float unitScale_ = 0.0f;                                 // font units to pixels at size 1
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;  // at size 1
    std::vector<float> advance_;                             // at size 1, per printable character
    std::vector<std::unique_ptr<Baked>> baked_;
    std::shared_ptr<Texture> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
};

}  // namespace engine
