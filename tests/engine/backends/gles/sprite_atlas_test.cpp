#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gles/sprite_atlas.h"

namespace engine {
namespace {

// The page as the GPU would hold it after the uploads so far.
struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The rectangles sent.
    std::vector<SpriteAtlas::Upload> Apply(SpriteAtlas& atlas) {
        if (atlas.resized()) {
            width = atlas.width();
            height = atlas.height();
            rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        }
        std::vector<SpriteAtlas::Upload> sent = atlas.TakeUploads();
        for (const SpriteAtlas::Upload& u : sent) {
            EXPECT_TRUE(u.x >= 0 && u.y >= 0 && u.x + u.width <= width && u.y + u.height <= height);
            if (u.x < 0 || u.y < 0 || u.x + u.width > width || u.y + u.height > height) continue;
            for (int j = 0; j < u.height; ++j)
                std::copy_n(&u.rgba[static_cast<size_t>(j * u.width) * 4], static_cast<size_t>(u.width) * 4,
                            &rgba[(static_cast<size_t>(u.y + j) * static_cast<size_t>(width) + size_t(u.x)) * 4]);
        }
        return sent;
    }
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

std::shared_ptr<Texture> Icon(int w, int h, uint8_t seed) {
    std::vector<RGBA8> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = {uint8_t(seed + i), uint8_t(seed * 3 + i), uint8_t(255 - i), uint8_t(100 + seed)};
    return std::make_shared<Texture>(w, h, std::move(px));
}

std::shared_ptr<Texture> Glyphs(int w, int h, uint8_t seed) {
    std::vector<uint8_t> alpha(static_cast<size_t>(w * h));
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = uint8_t(seed + 7 * i);
    return Texture::Coverage(w, h, std::move(alpha));
}

// What sampling the texture at (i, j) reads, with coordinates clamped to its edge as a texture of
// its own would be.
RGBA8 Expected(const Texture& t, int i, int j) {
    const size_t k = static_cast<size_t>(std::clamp(j, 0, t.height() - 1) * t.width() + std::clamp(i, 0, t.width() - 1));
    if (t.isCoverage()) return {255, 255, 255, t.alpha()[k]};
    return t.pixels()[k];
}

// Every texture's texels, and the ring of texels around them, read as the texture itself would
// (a coverage texture in its channel); no two textures' rectangles with their rings overlap.
void ExpectPageHolds(const SpriteAtlas& atlas, const Page& page, const std::vector<std::shared_ptr<Texture>>& textures) {
    struct Box {
        int x0, y0, x1, y1, channel;
    };
    std::vector<Box> boxes;
    for (const auto& t : textures) {
        const SpriteAtlas::Place* p = atlas.Find(t.get());
        ASSERT_TRUE(p) << "texture " << t->id() << " has no place";
        EXPECT_EQ(p->width, t->width());
        EXPECT_EQ(p->height, t->height());
        EXPECT_EQ(p->channel == 0, !t->isCoverage());
        for (const Box& b : boxes) {
            if (b.channel != p->channel && b.channel != 0 && p->channel != 0) continue;
            EXPECT_TRUE(p->x - 1 >= b.x1 || p->x + p->width + 1 <= b.x0 || p->y - 1 >= b.y1 ||
                        p->y + p->height + 1 <= b.y0)
                << "texture " << t->id() << " overlaps another";
        }
        boxes.push_back({p->x - 1, p->y - 1, p->x + p->width + 1, p->y + p->height + 1, p->channel});
        for (int j = -1; j <= t->height(); ++j)
            for (int i = -1; i <= t->width(); ++i) {
                const uint8_t* got = page.At(p->x + i, p->y + j);
                const RGBA8 want = Expected(*t, i, j);
                if (p->channel > 0) {
                    ASSERT_EQ(got[p->channel - 1], want.a) << "coverage at " << i << "," << j;
                } else {
                    ASSERT_EQ(got[0], want.r) << "at " << i << "," << j;
                    ASSERT_EQ(got[1], want.g);
                    ASSERT_EQ(got[2], want.b);
                    ASSERT_EQ(got[3], want.a);
                }
            }
    }
    const SpriteAtlas::Place* white = atlas.Find(nullptr);
    ASSERT_TRUE(white);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(page.At(white->x + i, white->y + j)[c], 255);
}

TEST(SpriteAtlas, IconsAndGlyphAtlasesShareOnePageReadingAsThemselves) {
    SpriteAtlas atlas(4096);
    Page page;
    const std::vector<std::shared_ptr<Texture>> textures = {Icon(2, 2, 10), Glyphs(40, 6, 1), Icon(3, 1, 50),
                                                            Glyphs(40, 6, 90), Glyphs(9, 5, 3), Icon(1, 1, 7)};
    for (const auto& t : textures)
        EXPECT_TRUE(atlas.Add(t, 1));
    EXPECT_TRUE(atlas.Add(nullptr, 1));
    page.Apply(atlas);
    ExpectPageHolds(atlas, page, textures);
    // Glyph atlases of one size share a rectangle in two channels; another size has its own.
    const SpriteAtlas::Place* a = atlas.Find(textures[1].get());
    const SpriteAtlas::Place* b = atlas.Find(textures[3].get());
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    EXPECT_EQ(a->channel, 1);
    EXPECT_EQ(b->channel, 2);
    EXPECT_EQ(atlas.Find(textures[4].get())->channel, 1);
    EXPECT_EQ(atlas.Find(nullptr), atlas.Find(Texture::Coverage(0, 0, {}).get()));  // empty draws white
}

// Textures that come later fill the spare room or, when there is none, the page is packed afresh;
// either way every texture still reads as itself, and one whose pixels changed is sent again alone.
TEST(SpriteAtlas, LaterAndChangedTexturesKeepThePageWhole) {
    SpriteAtlas atlas(2048);
    Page page;
    std::vector<std::shared_ptr<Texture>> textures = {Icon(8, 8, 1)};
    ASSERT_TRUE(atlas.Add(textures[0], 1));
    page.Apply(atlas);
    const int firstHeight = page.height;
    textures.push_back(Icon(5, 20, 2));  // taller than the first shelf: the spare rows take it
    ASSERT_TRUE(atlas.Add(textures.back(), 2));
    EXPECT_FALSE(atlas.resized());
    page.Apply(atlas);
    for (int i = 0; i < 12; ++i) {  // more than the spare rows hold
        textures.push_back(Icon(300, 40 + i, uint8_t(i)));
        ASSERT_TRUE(atlas.Add(textures.back(), 3));
        page.Apply(atlas);
    }
    EXPECT_GT(page.height, firstHeight);
    ExpectPageHolds(atlas, page, textures);

    const SpriteAtlas::Place before = *atlas.Find(textures[1].get());
    textures[1]->MutablePixels()[0] = {1, 2, 3, 4};
    EXPECT_EQ(atlas.Find(textures[1].get()), nullptr);  // stale until added again
    ASSERT_TRUE(atlas.Add(textures[1], 4));
    EXPECT_FALSE(atlas.resized());
    const std::vector<SpriteAtlas::Upload> sent = page.Apply(atlas);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].x, before.x - 1);
    EXPECT_EQ(sent[0].y, before.y - 1);
    EXPECT_EQ(sent[0].width, before.width + 2);
    ExpectPageHolds(atlas, page, textures);

    ASSERT_TRUE(atlas.Add(Icon(2000, 900, 9), 5));  // wider than the page: packed afresh, sent whole
    EXPECT_TRUE(atlas.resized());
    page.Apply(atlas);
    ExpectPageHolds(atlas, page, textures);
}

// A texture that can be read again lets its pixels go once they are in an upload; a repack reads
// them back for the new page, and lets them go again.
TEST(SpriteAtlas, TexturesWithASourceLetTheirPixelsGoOnceSentAndAreReadBackToRepack) {
    SpriteAtlas atlas(2048);
    Page page;
    int reads = 0;
    auto sourced = [&reads](std::shared_ptr<Texture> t) {
        const std::vector<RGBA8> pixels = t->pixels();
        const std::vector<uint8_t> alpha = t->alpha();
        t->SetSource(
            [&reads, pixels, alpha](std::vector<RGBA8>& p, std::vector<uint8_t>& a, std::string&) {
                ++reads;
                p = pixels;
                a = alpha;
                return true;
            },
            "test");
        return t;
    };
    const std::vector<std::shared_ptr<Texture>> textures = {sourced(Icon(6, 4, 3)), sourced(Glyphs(30, 8, 5)),
                                                            Icon(5, 5, 8), Glyphs(30, 8, 40)};
    for (const auto& t : textures)
        ASSERT_TRUE(atlas.Add(t, 1));
    page.Apply(atlas);
    EXPECT_FALSE(textures[0]->pixelsHeld());
    EXPECT_FALSE(textures[1]->pixelsHeld());
    EXPECT_TRUE(textures[2]->pixelsHeld()) << "nothing to read it from again";
    EXPECT_TRUE(textures[3]->pixelsHeld());
    EXPECT_EQ(reads, 0);

    ASSERT_TRUE(atlas.Add(Icon(2000, 900, 9), 2));  // wider than the page: packed afresh, sent whole
    ASSERT_TRUE(atlas.resized());
    page.Apply(atlas);
    EXPECT_EQ(reads, 2) << "each read back once for the new page";
    EXPECT_FALSE(textures[0]->pixelsHeld());
    EXPECT_FALSE(textures[1]->pixelsHeld());
    ExpectPageHolds(atlas, page, textures);
}

// Nearest-filtered textures and those larger than the GPU's page keep textures of their own; a
// repack lets go of textures gone or unused for long.
TEST(SpriteAtlas, RefusesWhatCannotShareAndForgetsWhatIsGone) {
    SpriteAtlas atlas(2048);
    auto pixelArt = Icon(4, 4, 1);
    pixelArt->linearFilter = false;
    EXPECT_FALSE(atlas.Add(pixelArt, 1));
    auto huge = Icon(3000, 4, 2);
    EXPECT_FALSE(atlas.Add(huge, 1));
    EXPECT_FALSE(atlas.Add(huge, 2));
    EXPECT_EQ(atlas.Find(huge.get()), nullptr);
    auto tall = Icon(4, 2040, 3);  // fits alone, but not with another as tall
    EXPECT_TRUE(atlas.Add(tall, 2));

    auto gone = Icon(4, 4, 4);
    auto idle = Icon(4, 4, 5);
    auto kept = Icon(4, 4, 6);
    EXPECT_TRUE(atlas.Add(gone, 3));
    EXPECT_TRUE(atlas.Add(idle, 3));
    gone.reset();
    const uint64_t later = 3 + SpriteAtlas::kKeepFrames + 1;
    EXPECT_TRUE(atlas.Add(kept, later));
    atlas.Add(Icon(1500, 60, 7), later);  // no room left: packed afresh without the two
    EXPECT_EQ(atlas.Find(idle.get()), nullptr);
    EXPECT_NE(atlas.Find(kept.get()), nullptr);
    EXPECT_EQ(atlas.Find(tall.get()), nullptr);  // unused as long as idle
    EXPECT_TRUE(atlas.Add(idle, later + 1));      // and back when drawn again
}

}  // namespace
}  // namespace engine
