#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// The textures of sprite lists (the white texel, icons, glyph atlases) packed into one RGBA page,
// so that a list draws as one batch per clip rectangle instead of one per texture change. Icons
// keep a border of their own edge texels, so filtering at their rim reads what a texture of their
// own would (clamped to its edge). Glyph atlases are one byte a texel: up to four of one size
// share a rectangle, one colour channel each. The page lives on the CPU side only as the blocks
// waiting to be uploaded; the renderer turns those into GL calls.
class SpriteAtlas {
public:
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;  // the texture's texels inside the page, border excluded
        int channel = 0;                          // 0: RGBA; 1-4: coverage in red, green, blue, alpha
    };
    // Pixels for one rectangle of the page, rows bottom-up, RGBA.
    struct Upload {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };

    // `maxSide`: the largest page the GPU takes.
    explicit SpriteAtlas(int maxSide);

    // Makes sure the texture (null: white) has a place, packing it in or refreshing its pixels when
    // its version moved on. False when it has to keep a texture of its own: nearest filtering, or
    // too large for the page. May move every other texture (a repack): ask for places afterwards.
    bool Add(const std::shared_ptr<Texture>& texture, uint64_t frame);
    // Where a texture that Add took lies now; null when it is not in the page.
    const Place* Find(const Texture* texture) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Set when the page was given a new size: its old contents are gone, and the uploads hold all
    // of it. Cleared by TakeUploads.
    bool resized() const { return resized_; }
    // Blocks to copy into the page since the last call (composed now, so that several repacks in
    // a row cost one composition). Textures with a source let their pixels go once composed.
    std::vector<Upload> TakeUploads();

    // Textures unused for this many frames are let go at the next repack.
    static constexpr uint64_t kKeepFrames = 300;

private:
    struct Member {
        std::weak_ptr<Texture> texture;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        int width = 0, height = 0;
        bool coverage = false;
        Place place;
        int region = -1;
    };
    // One rectangle of the page with its border: an icon, or up to four coverage textures.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;  // border included
        bool coverage = false;
        uint64_t channels[4] = {0, 0, 0, 0};  // coverage: member ids by channel, 0 free
        uint64_t icon = 0;
        bool dirty = true;  // its pixels are still to be sent
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };

    bool Insert(uint64_t id);
    bool Allocate(int width, int height, int& x, int& y);
    void Repack();
    Upload Compose(const Region& region) const;

    int maxSide_;
    uint64_t frame_ = 0;
    int width_ = 0, height_ = 0;
    bool resized_ = false;
    std::unordered_map<uint64_t, Member> members_;
    std::unordered_map<uint64_t, uint64_t> refused_;  // texture id to the version that did not fit
    std::vector<Region> regions_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // the page's rows in use by shelves
    Place white_;
};

}  // namespace engine
