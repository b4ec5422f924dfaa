#include "engine/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/asset_folder.h"

namespace engine {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;  // ' ' .. '~'
// Bake sizes in pixels with their oversampling: small sizes get 2 x 2 so that scaled text stays sharp.
struct BakeSize {
    float size;
    int oversample;
};
constexpr BakeSize kBakes[] = {{20.0f, 2}, {40.0f, 2}, {80.0f, 1}};

}  // namespace

struct Font::Baked {
    float size = 0.0f;
    std::array<stbtt_packedchar, kCharCount> chars{};
};

Font::~Font() = default;

int Font::Index(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < kFirstChar || code >= kFirstChar + kCharCount) return '?' - kFirstChar;
    return code - kFirstChar;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font file '" + path + "'";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->name_ = path;
    font->ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto info = std::make_shared<stbtt_fontinfo>();
    if (font->ttf_.size() < 12 || stbtt_GetFontOffsetForIndex(font->ttf_.data(), 0) < 0 ||
        !stbtt_InitFont(info.get(), font->ttf_.data(), stbtt_GetFontOffsetForIndex(font->ttf_.data(), 0))) {
        error = "'" + path + "' is not a TrueType font";
        return nullptr;
    }
    font->info_ = info;
    font->unitScale_ = stbtt_ScaleForPixelHeight(info.get(), 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
    font->ascent_ = float(ascent) * font->unitScale_;
    font->descent_ = float(descent) * font->unitScale_;
    font->lineGap_ = float(gap) * font->unitScale_;
    font->advance_.resize(kCharCount);
    for (int i = 0; i < kCharCount; ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info.get(), kFirstChar + i, &adv, &lsb);
        font->advance_[static_cast<size_t>(i)] = float(adv) * font->unitScale_;
    }

    // Pack every size into one atlas; grow it until everything fits.
    for (int height = 512; height <= 4096; height *= 2) {
        const int width = 1024;
        std::vector<unsigned char> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, alpha.data(), width, height, 0, 1, nullptr)) break;
        font->baked_.clear();
        bool ok = true;
        for (const BakeSize& bake : kBakes) {
            auto baked = std::make_unique<Baked>();
            baked->size = bake.size;
            stbtt_PackSetOversampling(&pack, static_cast<unsigned>(bake.oversample),
                                      static_cast<unsigned>(bake.oversample));
            if (!stbtt_PackFontRange(&pack, font->ttf_.data(), 0, bake.size, kFirstChar, kCharCount,
                                     baked->chars.data())) {
                ok = false;
                break;
            }
            font->baked_.push_back(std::move(baked));
        }
        stbtt_PackEnd(&pack);
        if (!ok) continue;
        // Coverage only; rows bottom-up like every texture.
        std::vector<uint8_t> flipped(alpha.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(&flipped[static_cast<size_t>((height - 1 - y) * width)],
                        &alpha[static_cast<size_t>(y * width)], static_cast<size_t>(width));
        font->atlas_ = Texture::Coverage(width, height, std::move(flipped));
        font->atlasWidth_ = width;
        font->atlasHeight_ = height;
        return font;
    }
    error = "cannot fit the glyphs of '" + path + "' into an atlas";
    return nullptr;
}

Font* Font::Default(bool bold) {
    struct Entry {
        std::shared_ptr<Font> font;
        bool tried = false;
    };
    static Entry entries[2];
    Entry& e = entries[bold ? 1 : 0];
    if (!e.tried) {
        e.tried = true;
        const std::string path = AssetFolder::File(bold ? kBoldFile : kRegularFile);
        std::string error;
        e.font = LoadFile(path, error);
        if (!e.font) Log::Error("Text cannot be drawn: " + error);
    }
    return e.font.get();
}

const Font::Baked& Font::BakeFor(float pixelSize) const {
    // The smallest bake at least as large as the text (downscaling keeps edges clean).
    for (const auto& b : baked_)
        if (b->size >= pixelSize * 0.95f) return *b;
    return *baked_.back();
}

float Font::Advance(char c, float pixelSize) const {
    return advance_[static_cast<size_t>(Index(c))] * pixelSize;
}

float Font::Kerning(char a, char b, float pixelSize) const {
    const auto* info = static_cast<const stbtt_fontinfo*>(info_.get());
    const int ca = Index(a) + kFirstChar, cb = Index(b) + kFirstChar;
    return float(stbtt_GetCodepointKernAdvance(info, ca, cb)) * unitScale_ * pixelSize;
}

float Font::MeasureLine(std::string_view text, float pixelSize) const {
    float w = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        w += Advance(text[i], pixelSize);
        if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1], pixelSize);
    }
    return w;
}

void Font::LineQuads(std::string_view text, float pixelSize, float x, float baseline,
                     std::vector<GlyphQuad>& out) const {
    if (pixelSize <= 0.0f) return;
    const Baked& b = BakeFor(pixelSize);
    const float scale = pixelSize / b.size;
    float pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const int index = Index(text[i]);
        const stbtt_packedchar& pc = b.chars[static_cast<size_t>(index)];
        if (pc.x1 > pc.x0 && text[i] != ' ') {
            GlyphQuad q;
            q.x0 = pen + pc.xoff * scale;
            q.x1 = pen + pc.xoff2 * scale;
            q.y0 = baseline - pc.yoff2 * scale;  // stb measures y downward
            q.y1 = baseline - pc.yoff * scale;
            q.u0 = float(pc.x0) / float(atlasWidth_);
            q.u1 = float(pc.x1) / float(atlasWidth_);
            q.v0 = 1.0f - float(pc.y1) / float(atlasHeight_);
            q.v1 = 1.0f - float(pc.y0) / float(atlasHeight_);
            out.push_back(q);
        }
        pen += Advance(text[i], pixelSize);
        if (i + 1 < text.size()) pen += Kerning(text[i], text[i + 1], pixelSize);
    }
}

}  // namespace engine
