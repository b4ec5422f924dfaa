/*
 * Turns a TrueType file into metric tables and one coverage atlas, then lays out lines of text as
 * textured quads. LoadFile() reads the metrics from the font itself, then takes atlas and kerning
 * from the baked folder, else from the cache folder, else rasterises them and writes the cache.
 * Cache files are named and checked by a hash of the font bytes and bake settings, so a changed
 * font misses the old file. The two folders are shared by all fonts and read at each load, so they
 * must be set before it.
 */
#include "engine/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <span>

#include "engine/core/fnv1a.h"
#include "engine/core/log.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/file_replace.h"

namespace engine {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;  // ' ' .. '~'
// Bake sizes in pixels with their oversampling: small sizes get 2 x 2 so that scaled text stays sharp.
struct BakeSize {
    float size;
    int oversample;
};
// Keep the sizes ascending: BakeFor() takes the first one that is large enough and falls back on
// the last. The number and order of entries also fix the cache file's layout.
constexpr BakeSize kBakes[] = {{20.0f, 2}, {40.0f, 2}, {80.0f, 1}};
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;

std::string& CacheFolder() {
    static std::string folder;
    return folder;
}

std::string& BakedFolder() {
    static std::string folder;
    return folder;
}

// What a baked atlas depends on: the font file's bytes and the bake settings.
uint64_t BakeKey(const std::vector<unsigned char>& ttf) {
    uint64_t h = Fnv1a(ttf.data(), ttf.size());
    for (const BakeSize& b : kBakes) {
        h = Fnv1a(&b.size, sizeof b.size, h);
        h = Fnv1a(&b.oversample, sizeof b.oversample, h);
    }
    // The size of stbtt_packedchar is part of the key because those structs are stored as raw
    // bytes; a build where it differs must not read them.
    const int layout[] = {kFirstChar, kCharCount, kAtlasWidth, static_cast<int>(sizeof(stbtt_packedchar))};
    return Fnv1a(layout, sizeof layout, h);
}

constexpr char kCacheMagic[8] = {'S', 'Y', 'G', 'L', 'Y', 'P', 'H', '2'};
constexpr size_t kKerningPairs = size_t(kCharCount) * size_t(kCharCount);

// Written and read as raw memory: 8 + 8 + 4 x 4 = 32 bytes with no padding, so comparing two
// headers with memcmp compares only real values.
struct CacheHeader {
    char magic[8];
    uint64_t key;
    int32_t width, height, bakes, chars;
};

// Where a cache file's atlas bytes start: after the header, the glyphs of each bake and the kerning.
constexpr std::streamoff kAtlasBytesAt = static_cast<std::streamoff>(
    sizeof(CacheHeader) + sizeof(stbtt_packedchar) * kCharCount * std::size(kBakes) + kKerningPairs * sizeof(int32_t));

// fonts/DejaVuSans.ttf gives DejaVuSans- followed by 16 hex digits and .atlas; the 17th character
// of the buffer is the terminator. With the key in the name, atlases for different bytes of the
// same font lie side by side.
std::string CachePath(const std::string& folder, const std::string& fontPath, uint64_t key) {
    const size_t slash = fontPath.find_last_of('/');
    std::string stem = slash == std::string::npos ? fontPath : fontPath.substr(slash + 1);
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return folder + "/" + stem + "-" + hex + ".atlas";
}

}  // namespace

struct Font::Baked {
    float size = 0.0f;
    std::array<stbtt_packedchar, kCharCount> chars{};
};

Font::~Font() = default;

void Font::SetCacheFolder(std::string folder) {
    CacheFolder() = std::move(folder);
}

void Font::SetBakedFolder(std::string folder) {
    BakedFolder() = std::move(folder);
}

// A cached bake is taken only when it is whole and made from these exact font bytes and settings;
// anything else is baked again.
bool Font::ReadCache(const std::string& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    // The dimensions are checked before they size any buffer, so a damaged header cannot ask for a
    // huge allocation.
    if (std::memcmp(h.magic, kCacheMagic, sizeof kCacheMagic) != 0 || h.key != key || h.width != kAtlasWidth ||
        h.height < 1 || h.height > kMaxAtlasHeight || h.bakes != int(std::size(kBakes)) || h.chars != kCharCount)
        return false;
    std::vector<std::unique_ptr<Baked>> baked;
    for (const BakeSize& bake : kBakes) {
        auto b = std::make_unique<Baked>();
        b->size = bake.size;
        if (!in.read(reinterpret_cast<char*>(b->chars.data()), sizeof(stbtt_packedchar) * kCharCount)) return false;
        // Texture coordinates are computed from these corners, so a rectangle that is inverted or
        // reaches past the atlas rejects the file.
        for (const stbtt_packedchar& c : b->chars)
            if (c.x0 > c.x1 || c.y0 > c.y1 || c.x1 > h.width || c.y1 > h.height) return false;
        baked.push_back(std::move(b));
    }
    std::vector<int32_t> kerning(kKerningPairs);
    if (!in.read(reinterpret_cast<char*>(kerning.data()), static_cast<std::streamsize>(kKerningPairs * sizeof(int32_t))))
        return false;
    std::vector<uint8_t> alpha(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
    if (!in.read(reinterpret_cast<char*>(alpha.data()), static_cast<std::streamsize>(alpha.size()))) return false;
    if (in.peek() != std::char_traits<char>::eof()) return false;
    // Members change only once the whole file has passed, so after a false return LoadFile() can
    // try the next source with the same font.
    baked_ = std::move(baked);
    kerning_ = std::move(kerning);
    atlas_ = Texture::Coverage(h.width, h.height, std::move(alpha));
    atlasWidth_ = h.width;
    atlasHeight_ = h.height;
    // Once drawn, the atlas's bytes live on the GPU; they are read from this file again if needed.
    atlas_->SetSource(
        [file, h](std::vector<RGBA8>&, std::vector<uint8_t>& bytes, std::string& error) {
            // This can run after ReadCache() has returned, so it holds the path and header by
            // value. Comparing the whole header catches a file replaced by one with another key or
            // height, whose glyph rectangles would not match those already loaded.
            std::ifstream again(file, std::ios::binary);
            CacheHeader now{};
            if (!again || !again.read(reinterpret_cast<char*>(&now), sizeof now) ||
                std::memcmp(&now, &h, sizeof now) != 0) {
                error = again ? "it was replaced by another atlas" : "no such file";
                return false;
            }
            bytes.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
            if (!again.seekg(kAtlasBytesAt) || !again.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())) ||
                again.peek() != std::char_traits<char>::eof()) {
                error = "it is not whole";
                return false;
            }
            return true;
        },
        "'" + file + "'");
    return true;
}

// Best effort: a folder that cannot be written only means baking again at the next start.
void Font::WriteCache(const std::string& file, uint64_t key) const {
    std::error_code ec;
    std::filesystem::create_directories(CacheFolder(), ec);
    CacheHeader h{};
    std::memcpy(h.magic, kCacheMagic, sizeof kCacheMagic);
    h.key = key;
    h.width = atlasWidth_;
    h.height = atlasHeight_;
    h.bakes = static_cast<int32_t>(baked_.size());
    h.chars = kCharCount;
    // The spans only point at the header, the tables and the atlas, so these must stay alive and
    // unchanged until ReplaceFile() returns. The pieces go out in the order ReadCache() reads
    // them.
    auto bytes = [](const auto* data, size_t count) {
        return std::span<const char>(reinterpret_cast<const char*>(data), count * sizeof *data);
    };
    std::vector<std::span<const char>> pieces{bytes(&h, 1)};
    for (const auto& b : baked_)
        pieces.push_back(bytes(b->chars.data(), kCharCount));
    pieces.push_back(bytes(kerning_.data(), kerning_.size()));
    const std::vector<uint8_t>& alpha = atlas_->alpha();
    pieces.push_back(bytes(alpha.data(), alpha.size()));
    ReplaceFile(file, pieces);
}

int Font::Index(char c) {
    // The cast keeps bytes above 127 from turning negative where char is signed. 'A' (65) gives
    // 33; a newline, or each byte of an accented letter in UTF-8, gives 31, the place of '?'.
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
    // One read of the whole file (a byte-wise iterator costs more than the rest of a cached load).
    // The bytes are needed only while loading: metrics and kerning are kept in tables.
    std::vector<unsigned char> ttf;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length > 0) {
        ttf.resize(static_cast<size_t>(length));
        if (!in.read(reinterpret_cast<char*>(ttf.data()), length)) {
            error = "cannot read font file '" + path + "'";
            return nullptr;
        }
    }
    stbtt_fontinfo infoData{};
    stbtt_fontinfo* info = &infoData;
    // stb_truetype is not told the buffer's length, so a file shorter than the 12-byte header is
    // turned away before it reads.
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "'" + path + "' is not a TrueType font";
        return nullptr;
    }
    // Scaled so that ascent minus descent is 1: with 1900 and -500 font units the factor is
    // 1/2400. Metrics kept at size 1 are later just multiplied by the pixel size.
    font->unitScale_ = stbtt_ScaleForPixelHeight(info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    font->ascent_ = float(ascent) * font->unitScale_;
    font->descent_ = float(descent) * font->unitScale_;
    font->lineGap_ = float(gap) * font->unitScale_;
    // Advances are read before the cache is tried, since cache files do not hold them.
    font->advance_.resize(kCharCount);
    for (int i = 0; i < kCharCount; ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, kFirstChar + i, &adv, &lsb);
        font->advance_[static_cast<size_t>(i)] = float(adv) * font->unitScale_;
    }

    const bool cached = !CacheFolder().empty();
    const bool shipped = !BakedFolder().empty();
    const uint64_t key = cached || shipped ? BakeKey(ttf) : 0;
    if (shipped && font->ReadCache(CachePath(BakedFolder(), path, key), key)) return font;
    const std::string cacheFile = cached ? CachePath(CacheFolder(), path, key) : std::string();
    if (cached && font->ReadCache(cacheFile, key)) return font;

    font->kerning_.resize(kKerningPairs);
    for (int a = 0; a < kCharCount; ++a)
        for (int b = 0; b < kCharCount; ++b)
            font->kerning_[size_t(a) * kCharCount + size_t(b)] =
                stbtt_GetCodepointKernAdvance(info, kFirstChar + a, kFirstChar + b);

    // Pack every size into one atlas; grow it until everything fits.
    for (int height = 512; height <= kMaxAtlasHeight; height *= 2) {
        const int width = kAtlasWidth;
        std::vector<unsigned char> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, alpha.data(), width, height, 0, 1, nullptr)) break;
        // A shorter attempt may have left some sizes here before it ran out of room.
        font->baked_.clear();
        bool ok = true;
        for (const BakeSize& bake : kBakes) {
            auto baked = std::make_unique<Baked>();
            baked->size = bake.size;
            // Oversampling applies to ranges packed after this call, so it is set before each one.
            // The offsets in stbtt_packedchar stay in pixels of the bake size, so LineQuads()
            // divides by that size alone.
            stbtt_PackSetOversampling(&pack, static_cast<unsigned>(bake.oversample),
                                      static_cast<unsigned>(bake.oversample));
            if (!stbtt_PackFontRange(&pack, ttf.data(), 0, bake.size, kFirstChar, kCharCount,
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
        // Written at once, while the atlas still holds its bytes for WriteCache() to read.
        if (cached) font->WriteCache(cacheFile, key);
        return font;
    }
    error = "cannot fit the glyphs of '" + path + "' into an atlas";
    return nullptr;
}

bool Font::BakeInto(const std::string& folder, const std::string& path, std::string& error) {
    const std::string cache = CacheFolder(), baked = BakedFolder();
    // LoadFile() takes its folders from these shared settings, so they are swapped for the call.
    // The target becomes the cache, and the baked folder is turned off so that an atlas found
    // there cannot end the load before anything is written. Both are restored before either
    // return; no other font may load meanwhile.
    CacheFolder() = folder;
    BakedFolder().clear();
    const std::shared_ptr<Font> font = LoadFile(path, error);
    CacheFolder() = cache;
    BakedFolder() = baked;
    if (!font) return false;
    // Writing a cache is best effort; a bake is not: read back what was written.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint64_t key = BakeKey(ttf);
    const std::string file = CachePath(folder, path, key);
    std::shared_ptr<Font> check(new Font());
    if (!check->ReadCache(file, key)) {
        error = "cannot write the atlas " + file;
        return false;
    }
    return true;
}

Font* Font::Default(bool bold) {
    struct Entry {
        std::shared_ptr<Font> font;
        bool tried = false;
    };
    static Entry entries[2];
    Entry& e = entries[bold ? 1 : 0];
    // The flag is set before loading, so a missing file is logged once and not looked for at every
    // call. The static entry keeps the font alive behind the raw pointer.
    if (!e.tried) {
        e.tried = true;
        const std::string path = AssetFolder::File(bold ? kBoldFile : kRegularFile);
        std::string error;
        e.font = LoadFile(path, error);
        if (!e.font) Log::Error("Text cannot be drawn: " + error);
    }
    return e.font.get();
}

// The 5 percent of slack lets slightly larger text use the smaller bake: 21 pixels needs 19.95 and
// takes 20, while 22 needs 20.9 and takes 40. Past about 84 pixels the 80 bake is enlarged.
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
    const size_t pair = size_t(Index(a)) * kCharCount + size_t(Index(b));
    return float(kerning_[pair]) * unitScale_ * pixelSize;
}

// Adds up widths just as LineQuads() moves its pen, with kerning only between neighbours; a change
// to one must be made in the other.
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
            // With the baseline at 100, scale 1, yoff = -15 and yoff2 = 3, the quad spans y from
            // 97 to 115.
            q.y0 = baseline - pc.yoff2 * scale;  // stb measures y downward
            q.y1 = baseline - pc.yoff * scale;
            q.u0 = float(pc.x0) / float(atlasWidth_);
            q.u1 = float(pc.x1) / float(atlasWidth_);
            // Atlas rows were flipped after packing, so v counts from the bottom: rows 0 to 64 of
            // a 512-high atlas give v0 = 0.875 and v1 = 1.
            q.v0 = 1.0f - float(pc.y1) / float(atlasHeight_);
            q.v1 = 1.0f - float(pc.y0) / float(atlasHeight_);
            out.push_back(q);
        }
        pen += Advance(text[i], pixelSize);
        if (i + 1 < text.size()) pen += Kerning(text[i], text[i + 1], pixelSize);
    }
}

}  // namespace engine
