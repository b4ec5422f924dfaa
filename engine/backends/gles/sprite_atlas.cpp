/*
 * Assigns textures to rectangles of one shared page and produces the pixel blocks to upload; it
 * makes no GL calls itself. Add registers a texture or notices a new version, Insert looks for
 * room in the page as it is, and Repack lays everything out again when there is none. TakeUploads
 * then composes the rectangles marked dirty. Members hold an index into regions_ and regions hold
 * member ids, so both sides must change together. Since a repack moves places, call Add for all
 * textures of a list before asking Find for any of them.
 */
#include "engine/backends/gles/sprite_atlas.h"

#include <algorithm>

namespace engine {
namespace {

// Region sizes include it on both sides, Place sizes do not: a 32 by 32 icon takes 34 by 34
// texels.
constexpr int kBorder = 1;
// Wide enough for a glyph atlas (1024 texels) with its border on a shelf of its own.
constexpr int kMinWidth = 1024 + 2 * kBorder;
// Rows kept free above the packed shelves, so that a small icon seen later needs no repack.
constexpr int kSpareRows = 64;
// Stands in Region::icon for the white block. It is no texture id and must never become a key of
// members_.
constexpr uint64_t kWhite = ~0ull;

// For values from 0 and a positive step: RoundUp(100, 64) is 163 / 64 = 2 steps, so 128.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

}  // namespace

// The limit is raised to kMinWidth if need be, because Repack never makes the page narrower. The
// page has no size until the first Add.
SpriteAtlas::SpriteAtlas(int maxSide) : maxSide_(std::max(kMinWidth, maxSide)) {
    // Stays right across repacks: the white block is placed first on an empty page, so it starts
    // at (0, 0) and its inner texel is (1, 1).
    white_ = {kBorder, kBorder, 1, 1, 0};
}

bool SpriteAtlas::Add(const std::shared_ptr<Texture>& texture, uint64_t frame) {
    // Never runs backwards, so it is at least every lastUsed and the unsigned subtraction in
    // Repack cannot wrap.
    frame_ = std::max(frame_, frame);
    // Done even for a null texture, since white needs its block in the page too.
    if (width_ == 0) Repack();
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return true;  // drawn as white
    if (!texture->linearFilter) return false;
    const uint64_t id = texture->id();
    // Remembering the refused version avoids a full repack each frame for a texture that did not
    // fit. It gets another try once its version changes.
    if (auto r = refused_.find(id); r != refused_.end()) {
        if (r->second == texture->version()) return false;
        refused_.erase(r);
    }
    auto it = members_.find(id);
    if (it != members_.end()) {
        Member& m = it->second;
        m.lastUsed = frame;
        if (m.version == texture->version()) return m.region >= 0;
        // With the same size and kind the place stays valid and only the pixels are sent again. In
        // a coverage rectangle that means all four channels, as the upload covers whole texels.
        if (m.width == texture->width() && m.height == texture->height() && m.coverage == texture->isCoverage() &&
            m.region >= 0) {
            m.version = texture->version();
            regions_[static_cast<size_t>(m.region)].dirty = true;
            return true;
        }
        // Another size or kind: its rectangle is given up and it is packed afresh below.
        if (m.region >= 0) {
            Region& old = regions_[static_cast<size_t>(m.region)];
            for (uint64_t& owner : old.channels)
                if (owner == id) owner = 0;
            // Insert looks for free channels in coverage rectangles only, so an icon's old
            // rectangle lies idle until the next repack.
            if (old.icon == id) old.icon = 0;
        }
        members_.erase(it);
    }
    Member m;
    m.texture = texture;
    m.version = texture->version();
    m.lastUsed = frame;
    m.width = texture->width();
    m.height = texture->height();
    m.coverage = texture->isCoverage();
    members_[id] = m;
    // Insert needs the member to exist already. If it finds no room, Repack places this texture
    // along with the others or refuses it.
    if (!Insert(id)) Repack();
    // Looked up again because Repack erases the members it refuses.
    const auto placed = members_.find(id);
    return placed != members_.end() && placed->second.region >= 0;
}

const SpriteAtlas::Place* SpriteAtlas::Find(const Texture* texture) const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return &white_;
    const auto it = members_.find(texture->id());
    // A newer version counts as not in the page until Add has seen it, so old pixels are not drawn
    // for it.
    if (it == members_.end() || it->second.region < 0 || it->second.version != texture->version()) return nullptr;
    return &it->second.place;
}

std::vector<SpriteAtlas::Upload> SpriteAtlas::TakeUploads() {
    // A caller that needs resized() must read it before this call.
    resized_ = false;
    std::vector<Upload> uploads;
    for (Region& r : regions_)
        if (r.dirty) {
            uploads.push_back(Compose(r));
            r.dirty = false;
            // The page holds them now; those that can be read again let their pixels go.
            for (uint64_t id : r.channels)
                if (const auto it = members_.find(id); id && it != members_.end())
                    if (const std::shared_ptr<Texture> t = it->second.texture.lock()) t->ReleasePixels();
            // The white block's id finds no member, so nothing is released for it.
            if (const auto it = members_.find(r.icon); r.icon && it != members_.end())
                if (const std::shared_ptr<Texture> t = it->second.texture.lock()) t->ReleasePixels();
        }
    return uploads;
}

// Takes the first shelf that is high enough and has the width left, else opens a new one at top_.
// On a page 1026 wide, a shelf filled to 1000 cannot take 34 more, so the search goes on. On
// failure nothing changes, `x` and `y` included.
bool SpriteAtlas::Allocate(int width, int height, int& x, int& y) {
    if (width > width_) return false;
    for (Shelf& s : shelves_)
        if (s.height >= height && width_ - s.used >= width) {
            x = s.used;
            y = s.y;
            s.used += width;
            return true;
        }
    if (top_ + height > height_) return false;
    shelves_.push_back({top_, height, width});
    x = 0;
    y = top_;
    top_ += height;
    return true;
}

// Into the free space of the page as it is: a coverage texture first tries a free channel of a
// rectangle of its size.
bool SpriteAtlas::Insert(uint64_t id) {
    Member& m = members_[id];
    if (m.coverage) {
        for (size_t r = 0; r < regions_.size(); ++r) {
            Region& region = regions_[r];
            // The size must match exactly, because all four channels share one rectangle and
            // Compose reads each texture with its measures.
            if (!region.coverage || region.width != m.width + 2 * kBorder || region.height != m.height + 2 * kBorder)
                continue;
            for (int c = 0; c < 4; ++c) {
                // A channel is free when it has no owner, or when its owner's texture no longer
                // exists.
                if (const uint64_t owner = region.channels[c]; owner != 0) {
                    const auto o = members_.find(owner);
                    if (o != members_.end() && !o->second.texture.expired()) continue;
                    // The dead owner's entry must go as well, or it would still point at a channel
                    // that now belongs to `id`. Erasing it leaves the reference `m` valid.
                    if (o != members_.end()) members_.erase(o);
                }
                region.channels[c] = id;
                m.region = static_cast<int>(r);
                // Place counts channels from 1, since 0 there means an RGBA icon.
                m.place = {region.x + kBorder, region.y + kBorder, m.width, m.height, c + 1};
                region.dirty = true;
                return true;
            }
        }
    }
    Region region;
    region.width = m.width + 2 * kBorder;
    region.height = m.height + 2 * kBorder;
    // A failure leaves m.region at -1, and Add answers with a repack.
    if (!Allocate(region.width, region.height, region.x, region.y)) return false;
    region.coverage = m.coverage;
    if (m.coverage)
        region.channels[0] = id;
    else
        region.icon = id;
    m.region = static_cast<int>(regions_.size());
    m.place = {region.x + kBorder, region.y + kBorder, m.width, m.height, m.coverage ? 1 : 0};
    regions_.push_back(region);
    return true;
}

// Packs every texture still in use afresh (tallest first, on shelves) into a page sized to fit
// them; those that cannot fit keep textures of their own.
void SpriteAtlas::Repack() {
    std::vector<uint64_t> live;
    for (auto it = members_.begin(); it != members_.end();) {
        const Member& m = it->second;
        // With kKeepFrames at 300 and frame_ at 1000, a texture last used in frame 700 stays and
        // one from 699 goes. A dropped texture is packed like a new one at its next Add.
        if (m.texture.expired() || frame_ - m.lastUsed > kKeepFrames) {
            it = members_.erase(it);
        } else {
            live.push_back(it->first);
            ++it;
        }
    }
    // Regions to place: the white block, icons, and coverage textures four to a rectangle of their size.
    std::vector<Region> wanted;
    Region white;
    white.width = white.height = 1 + 2 * kBorder;
    white.icon = kWhite;
    wanted.push_back(white);
    std::sort(live.begin(), live.end());  // ids in creation order: the same page for the same textures
    for (uint64_t id : live) {
        Member& m = members_[id];
        m.region = -1;
        const int w = m.width + 2 * kBorder, h = m.height + 2 * kBorder;
        if (m.coverage) {
            // Channels fill from the first to the last, so a free last channel means there is
            // room. Five 512 by 512 atlases make two rectangles of 514 by 514, one with four of
            // them and one with the fifth.
            auto shared = std::find_if(wanted.begin(), wanted.end(), [&](const Region& r) {
                return r.coverage && r.width == w && r.height == h && r.channels[3] == 0;
            });
            if (shared != wanted.end()) {
                *std::find(std::begin(shared->channels), std::end(shared->channels), 0ull) = id;
                continue;
            }
        }
        Region r;
        r.width = w;
        r.height = h;
        r.coverage = m.coverage;
        (m.coverage ? r.channels[0] : r.icon) = id;
        wanted.push_back(r);
    }
    // The white block is left out of the sort, so it keeps the first position that white_ depends
    // on. Tallest first lets lower rectangles fill up the shelves opened before them.
    std::stable_sort(wanted.begin() + 1, wanted.end(),
                     [](const Region& a, const Region& b) { return a.height > b.height; });

    // Grows to the widest rectangle the limit allows. Wider ones are passed over here and then
    // fail in Allocate.
    int width = kMinWidth;
    for (const Region& r : wanted)
        if (r.width <= maxSide_) width = std::max(width, r.width);
    // Shelves on a page as tall as the GPU allows, then the page cut down to what they use.
    width_ = width;
    height_ = maxSide_;
    shelves_.clear();
    regions_.clear();
    top_ = 0;
    std::vector<uint64_t> refused;
    for (Region r : wanted) {
        // A rectangle that does not fit refuses every texture in it, up to four for coverage.
        if (!Allocate(r.width, r.height, r.x, r.y)) {
            for (uint64_t id : r.channels)
                if (id) refused.push_back(id);
            if (r.icon) refused.push_back(r.icon);
            continue;
        }
        const int index = static_cast<int>(regions_.size());
        for (int c = 0; c < 4; ++c)
            if (const uint64_t id = r.channels[c]) {
                Member& m = members_[id];
                m.region = index;
                m.place = {r.x + kBorder, r.y + kBorder, m.width, m.height, c + 1};
            }
        // Indexing members_ with kWhite would create a member for it.
        if (r.icon && r.icon != kWhite) {
            Member& m = members_[r.icon];
            m.region = index;
            m.place = {r.x + kBorder, r.y + kBorder, m.width, m.height, 0};
        }
        regions_.push_back(r);
    }
    // Afterwards members_ holds only textures with a place, and Add finds the refused version in
    // refused_.
    for (uint64_t id : refused) {
        refused_[id] = members_[id].version;
        members_.erase(id);
    }
    // White and a 512 high atlas use 3 + 514 = 517 rows; with the spare rows that is 581, rounded
    // up to 640. The limit may leave fewer rows spare.
    height_ = std::min(maxSide_, RoundUp(top_ + kSpareRows, kSpareRows));
    // Set even if the size comes out the same, because the places have moved. The new regions
    // start dirty, so the next uploads cover them all.
    resized_ = true;
}

// The region's pixels with their border: each texture's edge texels repeated once around it.
SpriteAtlas::Upload SpriteAtlas::Compose(const Region& region) const {
    Upload up;
    up.x = region.x;
    up.y = region.y;
    up.width = region.width;
    up.height = region.height;
    // Zero is what remains for free channels and for textures that cannot be read below.
    up.rgba.assign(static_cast<size_t>(region.width) * static_cast<size_t>(region.height) * 4, 0);
    const int w = region.width - 2 * kBorder, h = region.height - 2 * kBorder;
    // Maps a texel of the bordered rectangle to an index in the texture. For a 4 by 4 texture,
    // column 0 clamps to 0 and column 5 to 3, so the corner (5, 0) reads index 3 and (0, 5) reads
    // index 12.
    auto source = [&](int i, int j) {
        return static_cast<size_t>(std::clamp(j - kBorder, 0, h - 1)) * static_cast<size_t>(w) +
               static_cast<size_t>(std::clamp(i - kBorder, 0, w - 1));
    };
    if (region.icon == kWhite) {
        std::fill(up.rgba.begin(), up.rgba.end(), uint8_t{255});
    } else if (!region.coverage) {
        const auto it = members_.find(region.icon);
        const std::shared_ptr<Texture> t = it == members_.end() ? nullptr : it->second.texture.lock();
        // The texture may be gone or have changed since it was packed. Indices worked out from the
        // region's size would not match its pixels then, so the block stays zero.
        if (t && t->width() == w && t->height() == h && !t->isCoverage()) {
            const std::vector<RGBA8>& px = t->pixels();
            for (int j = 0; j < region.height; ++j)
                for (int i = 0; i < region.width; ++i) {
                    const RGBA8 c = px[source(i, j)];
                    uint8_t* out = &up.rgba[(static_cast<size_t>(j) * static_cast<size_t>(region.width) +
                                             static_cast<size_t>(i)) * 4];
                    out[0] = c.r;
                    out[1] = c.g;
                    out[2] = c.b;
                    out[3] = c.a;
                }
        }
    } else {
        // Each texture writes just its own byte of every texel, so the four do not disturb each
        // other.
        for (int c = 0; c < 4; ++c) {
            const auto it = members_.find(region.channels[c]);
            const std::shared_ptr<Texture> t = it == members_.end() ? nullptr : it->second.texture.lock();
            if (!t || t->width() != w || t->height() != h || !t->isCoverage()) continue;
            const std::vector<uint8_t>& alpha = t->alpha();
            for (int j = 0; j < region.height; ++j)
                for (int i = 0; i < region.width; ++i)
                    up.rgba[(static_cast<size_t>(j) * static_cast<size_t>(region.width) + static_cast<size_t>(i)) * 4 +
                            static_cast<size_t>(c)] = alpha[source(i, j)];
        }
    }
    return up;
}

}  // namespace engine
