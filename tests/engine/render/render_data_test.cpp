/*
 * Checks the data that rendering starts from: mesh geometry and versions, materials, sprite
 * batches, textures, fonts and the null renderer. Most tests build a small object, change it and
 * compare the result with values worked out by hand. The texture and font tests go through real
 * files under the test temp directory, because what they check is how pixels and glyph atlases are
 * dropped, read back, refused or baked again. The font cache and baked folders are static settings
 * of Font, so a test that sets them also resets them before it deletes its directory. QuadsOf and
 * SameQuads are the shared yardstick for deciding that two loads of a font are equal.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/asset_folder.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    // Expected extent of the mesh's bounds along each axis; 0 marks the flat axis of the plane and
    // the quad.
    Vector3 size;
};

// Each triangle must face out of the solid: its winding normal agrees with its vertex normals
// and points away from the centre. A flipped triangle would vanish under back-face culling.
TEST(MeshPrimitives, HaveStandardSizesAndOutwardFacingTriangles) {
    const PrimitiveCase cases[] = {
        {"box", Mesh::Box(), {1, 1, 1}},           {"sphere", Mesh::Sphere(), {1, 1, 1}},
        {"cylinder", Mesh::Cylinder(), {1, 2, 1}}, {"capsule", Mesh::Capsule(), {1, 2, 1}},
        {"plane", Mesh::Plane(), {10, 0, 10}},     {"quad", Mesh::Quad(), {1, 1, 0}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds b = c.mesh->bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(b.size().z, c.size.z, 1e-4f);
        // Sizes alone would also pass for a mesh that is shifted, so the bounds must be centred on
        // the origin as well. The outward check below depends on that, since it treats the origin
        // as the middle of the solid.
        EXPECT_NEAR(b.center().magnitude(), 0.0f, 1e-4f);
        ASSERT_GT(c.mesh->triangleCount(), 0u);
        const auto& idx = c.mesh->submeshes[0];
        // Three consecutive indices make one triangle, so i / 3 in the failure messages is the
        // triangle's number.
        for (size_t i = 0; i < idx.size(); i += 3) {
            const MeshVertex& a = c.mesh->vertices[idx[i]];
            const MeshVertex& v1 = c.mesh->vertices[idx[i + 1]];
            const MeshVertex& v2 = c.mesh->vertices[idx[i + 2]];
            // The cross product follows the winding order and is left unnormalised, as only its
            // sign against other vectors matters. A triangle with no area gives a zero vector and
            // fails the strict comparison below.
            const Vector3 face = Vector3::Cross(v1.position - a.position, v2.position - a.position);
            ASSERT_GT(Vector3::Dot(face, a.normal + v1.normal + v2.normal), 0.0f) << "triangle " << i / 3;
            const Vector3 centre = (a.position + v1.position + v2.position) / 3.0f;
            // A centroid at the origin has no outward direction, so it is skipped. For the plane
            // and the quad the centroid lies in the surface itself, which makes the dot product 0;
            // that is why the check is "not less than" with a small tolerance.
            if (centre.sqrMagnitude() > 1e-6f) {
                ASSERT_GE(Vector3::Dot(face, centre), -1e-6f) << "triangle " << i / 3;
            }
        }
    }
}

TEST(MeshBuilder, PlacesTintsAndKeepsMirroredPartsFacingOut) {
    auto box = Mesh::Box();
    MeshBuilder builder;
    // The unit box reaches 0.5 each way, so scale {2, 1, 2} and the 0.5 lift give x from -1 to 1
    // and y from 0 to 1. The last argument is the submesh the part goes into.
    builder.Add(*box, Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity, {2, 1, 2}), Color(1, 0, 0, 1), 0);
    // The mirrored box covers x from 2.5 to 3.5 and y from -0.5 to 0.5, so the two parts together
    // span x -1 to 3.5 and y -0.5 to 1. A negative scale on one axis reverses the winding, so the
    // builder has to swap the index order for the faces to keep agreeing with their normals.
    builder.Add(*box, Matrix4x4::TRS({3, 0, 0}, Quaternion::identity, {-1, 1, 1}), Color::white, 1);
    auto model = builder.Build();

    ASSERT_EQ(model->submeshCount(), 2);
    EXPECT_EQ(model->vertices.size(), box->vertices.size() * 2);
    const Bounds b = model->bounds();
    EXPECT_NEAR(b.min.x, -1.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 3.5f, 1e-5f);
    EXPECT_NEAR(b.min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max.y, 1.0f, 1e-5f);
    // Parts are stored in the order they were added, so vertex 0 belongs to the red box and
    // carries its tint.
    EXPECT_EQ(model->vertices[0].color, (RGBA8{255, 0, 0, 255}));

    for (const auto& idx : model->submeshes)
        for (size_t i = 0; i < idx.size(); i += 3) {
            const MeshVertex& a = model->vertices[idx[i]];
            const MeshVertex& v1 = model->vertices[idx[i + 1]];
            const MeshVertex& v2 = model->vertices[idx[i + 2]];
            const Vector3 face = Vector3::Cross(v1.position - a.position, v2.position - a.position);
            // One vertex normal is enough here because the faces of a box are flat.
            ASSERT_GT(Vector3::Dot(face, a.normal), 0.0f);
            // The first part is scaled unevenly, so its normals keep length 1 only if they are
            // normalised after being transformed.
            ASSERT_NEAR(a.normal.magnitude(), 1.0f, 1e-4f);
        }
}

TEST(MeshVersion, CopiesAreNewMeshesAndEditsMoveTheVersion) {
    auto box = Mesh::Box();
    Mesh copy = *box;
    // A copied mesh needs an id of its own, or anything keyed by id would mix up the two once one
    // of them is edited.
    EXPECT_NE(copy.id(), box->id());
    const uint64_t before = copy.version();
    copy.MarkChanged();
    EXPECT_GT(copy.version(), before);
}

TEST(Material, PropertiesCloneAndMainColour) {
    Material shared("Crate", Color(0.2f, 0.4f, 0.6f, 1.0f));
    shared.SetFloat("_Glossiness", 0.3f);
    shared.SetColor("_EmissionColor", Color::red);
    EXPECT_EQ(shared.color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    // A property that was never set returns the fallback passed by the caller.
    EXPECT_EQ(shared.GetColor("_Missing", Color::green), Color::green);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Missing", 7.0f), 7.0f);

    auto copy = shared.Clone();
    EXPECT_EQ(copy->GetName(), "Crate (Instance)");
    EXPECT_FLOAT_EQ(copy->GetFloat("_Glossiness"), 0.3f);
    // Changes to the clone must not reach the material it came from; the two checks on shared
    // below would catch property storage held in common.
    copy->SetMainColor(Color::black);
    copy->SetFloat("_Glossiness", 0.9f);
    EXPECT_EQ(shared.color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(shared.GetFloat("_Glossiness"), 0.3f);

    // An authored material may show a differently named colour.
    Material authored("Roof");
    // color() reads whichever property this names, so it must match the name given to SetColor.
    authored.mainColorProperty = "_Color";
    authored.SetColor("_Color", Color::blue);
    EXPECT_EQ(authored.color(), Color::blue);
}

TEST(SpriteList, BatchesByTextureAndClip) {
    auto tex = std::make_shared<Texture>(2, 2, std::vector<RGBA8>(4));
    SpriteList list;
    SpriteVertex v;
    // All four corners are the same because only the grouping into batches is checked, not the
    // geometry.
    const SpriteVertex quad[4] = {v, v, v, v};
    // The two untextured quads share batch 0 with 2 x 6 = 12 indices. The first textured quad
    // opens batch 1 at index 12, then each change of clip opens another: clip 10 wide, clip 20
    // wide, clip off. That makes 5 batches from 6 quads, although the last four use the same
    // texture.
    list.AddQuad(nullptr, quad);
    list.AddQuad(nullptr, quad);
    list.AddQuad(tex, quad);
    list.SetClip(true, Rect(0, 0, 10, 10));
    list.AddQuad(tex, quad);
    list.SetClip(true, Rect(0, 0, 20, 10));
    list.AddQuad(tex, quad);
    list.SetClip(false);
    list.AddQuad(tex, quad);

    ASSERT_EQ(list.batches.size(), 5u);
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.batches[1].firstIndex, 12u);
    EXPECT_TRUE(list.batches[2].clipped);
    EXPECT_EQ(list.batches[3].clip, Rect(0, 0, 20, 10));
    EXPECT_FALSE(list.batches[4].clipped);
    EXPECT_EQ(list.vertices.size(), 24u);
    // Index 6 is the first of the second quad. Its value of 4 shows that indices count from the
    // start of the shared vertex list and do not restart for each quad.
    EXPECT_EQ(list.indices[6], 4u);
}

TEST(Texture, LoadsPngBottomRowFirstAndNamesBadFiles) {
    const std::string dir = testing::TempDir();
    // Rows are given top first: red and green, then blue and half-transparent white. The texture
    // stores the bottom row first, so white lands at pixel 1 and red at pixel 2.
    CapturedImage image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    std::string error;
    ASSERT_TRUE(WritePng(dir + "/two.png", image, error)) << error;
    auto tex = Texture::LoadFile(dir + "/two.png", error);
    ASSERT_TRUE(tex) << error;
    ASSERT_EQ(tex->width(), 2);
    // The file's top row (red, green) is the texture's row 1.
    EXPECT_EQ(tex->pixels()[2], (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(tex->pixels()[1], (RGBA8{255, 255, 255, 128}));

    {
        // The inner scope closes the stream, so the bytes are on disk before LoadFile opens the
        // file.
        std::ofstream junk(dir + "/junk.png");
        junk << "not an image";
    }
    EXPECT_FALSE(Texture::LoadFile(dir + "/junk.png", error));
    EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
    // WritePng does not create missing folders; it fails and names the file.
    EXPECT_FALSE(WritePng(dir + "/no/such/folder/x.png", image, error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    EXPECT_FALSE(WritePng(dir + "/empty.png", CapturedImage{}, error));
}

// A texture read from a file lets its pixels go once a renderer holds them, and reads the same
// pixels back when next asked; one that cannot (made in memory, changed in place) keeps them; a file
// gone or changed meanwhile is reported once and reads as transparent, never as stale memory.
TEST(Texture, PixelsLetGoAreReadAgainFromTheFileTheyCameFrom) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "texture-residency";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const CapturedImage image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    // Holds 3 pixels in a 3 by 1 layout against the 2 by 2 of the texture, so what is read back
    // cannot fit the size the texture already has.
    const CapturedImage wider{3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const std::vector<RGBA8> transparent(4, RGBA8{0, 0, 0, 0});
    struct Case {
        const char* what;
        bool fromFile;
        bool changedFirst;                                           // MutablePixels before the release
        std::function<void(Texture&, const fs::path&)> meanwhile;  // between the release and the read
        // Whether ReleasePixels is expected to drop the pixels, or to keep them because they could
        // not be read back.
        bool released;
        bool original;  // reads as before; else transparent with an error naming the file
    };
    std::string error;
    // In the "changed in place first" row the file is deleted as well, which proves that the
    // edited pixels are served from memory.
    const Case cases[] = {
        {"read from a file", true, false, [](Texture&, const fs::path&) {}, true, true},
        {"made in memory", false, false, [](Texture&, const fs::path&) {}, false, true},
        {"changed in place first", true, true, [](Texture&, const fs::path& f) { fs::remove(f); }, false, true},
        {"file deleted", true, false, [](Texture&, const fs::path& f) { fs::remove(f); }, true, false},
        {"file of another size", true, false,
         [&](Texture&, const fs::path& f) { ASSERT_TRUE(WritePng(f.string(), wider, error)) << error; }, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / ("t" + std::to_string(n++) + ".png");
        ASSERT_TRUE(WritePng(file.string(), image, error)) << error;
        // The in-memory case takes the same pixels from the file but passes on nothing else, so
        // the new texture has no file to go back to.
        std::shared_ptr<Texture> t = c.fromFile ? Texture::LoadFile(file.string(), error)
                                                : std::make_shared<Texture>(2, 2, Texture::LoadFile(file.string(), error)->pixels());
        ASSERT_TRUE(t) << error;
        if (c.changedFirst) t->MutablePixels()[0] = {9, 9, 9, 9};
        // A copy, taken after any in-place change and before the release, since the texture's own
        // storage may be emptied. The version is noted at the same point for the same reason.
        const std::vector<RGBA8> before = t->pixels();
        const uint64_t version = t->version();
        t->ReleasePixels();
        EXPECT_EQ(t->pixelsHeld(), !c.released);
        c.meanwhile(*t, file);
        // Capturing starts after the file has been tampered with, so the entries counted below
        // come from the reads that follow.
        LogCapture log;
        // Asking for the pixels is what triggers the read. On failure the texture still returns 4
        // pixels, so callers can rely on the size.
        EXPECT_EQ(t->pixels(), c.original ? before : transparent);
        EXPECT_EQ(t->version(), version) << "reading again is not a change";
        EXPECT_TRUE(t->pixelsHeld());
        if (c.original) {
            EXPECT_TRUE(log.Entries().empty());
        } else {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_NE(log.Entries()[0].message.find(file.filename().string()), std::string::npos)
                << log.Entries()[0].message;
            t->ReleasePixels();  // no source any more: kept, and not asked again
            EXPECT_TRUE(t->pixelsHeld());
            EXPECT_EQ(t->pixels(), transparent);
            EXPECT_EQ(log.Entries().size(), 1u);
        }
    }
    fs::remove_all(dir);
}

// A font's atlas read from its cache file is read from there again once let go.
TEST(Font, AnAtlasLetGoIsReadAgainFromItsCacheFile) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "font-residency-test";
    fs::remove_all(folder);
    Font::SetCacheFolder(folder.string());
    const std::string path = AssetFolder::File(Font::kRegularFile);
    std::string error;
    ASSERT_TRUE(Font::LoadFile(path, error)) << error;  // bakes and writes the cache
    // The second load finds the cache file written by the first, which gives this atlas a file it
    // can be read from again.
    const std::shared_ptr<Font> cached = Font::LoadFile(path, error);
    ASSERT_TRUE(cached) << error;
    const std::vector<uint8_t> before = cached->atlas()->alpha();
    ASSERT_FALSE(before.empty());
    cached->atlas()->ReleasePixels();
    EXPECT_FALSE(cached->atlas()->pixelsHeld());
    EXPECT_EQ(cached->atlas()->alpha(), before);

    // The cache file rewritten with another font's atlas in the meantime: not taken.
    cached->atlas()->ReleasePixels();
    // One font has been cached in a folder that was cleared first, so the first entry is its cache
    // file.
    const fs::path file = fs::directory_iterator(folder)->path();
    {
        // Opening for both reading and writing keeps the existing contents, so a single byte
        // changes and the file keeps its length. The size alone therefore cannot reveal the swap.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(8);
        f.put('\x5a');
    }
    LogCapture log;
    // The refused file leaves zero coverage at the old atlas size, so the glyph coordinates still
    // fit it.
    EXPECT_EQ(cached->atlas()->alpha(), std::vector<uint8_t>(before.size(), 0));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("replaced"), std::string::npos) << log.Entries()[0].message;
    Font::SetCacheFolder("");
    fs::remove_all(folder);
}

TEST(Font, BundledFontMeasuresAndLaysOutText) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr) << "bundled font missing under " << AssetFolder::Path();
    ASSERT_NE(Font::Default(true), nullptr);
    EXPECT_NE(Font::Default(true), font);

    const float w20 = font->MeasureLine("Storage", 20.0f);
    EXPECT_GT(w20, 40.0f);
    // Widths scale linearly with the font size, so twice the size gives twice the width.
    EXPECT_NEAR(font->MeasureLine("Storage", 40.0f), w20 * 2.0f, 0.01f);
    EXPECT_GT(font->Ascent(20.0f), 0.0f);
    // Descent is negative because it is measured downwards from the baseline, while ascent is
    // positive.
    EXPECT_LT(font->Descent(20.0f), 0.0f);
    EXPECT_NEAR(font->LineHeight(10.0f) * 3.0f, font->LineHeight(30.0f), 0.01f);
    // Kerning pulls "AV" closer than the two advances.
    EXPECT_LT(font->MeasureLine("AV", 40.0f), font->Advance('A', 40.0f) + font->Advance('V', 40.0f));
    // Characters outside printable ASCII stand in as '?'.
    EXPECT_FLOAT_EQ(font->Advance('\x01', 20.0f), font->Advance('?', 20.0f));

    std::vector<GlyphQuad> quads;
    // The text starts at x = 10 with its baseline at y = 100, and y grows upwards, so the top of
    // the "H" lies above 100.
    font->LineQuads("Hi there", 32.0f, 10.0f, 100.0f, quads);
    ASSERT_EQ(quads.size(), 7u);  // the space has no quad
    EXPECT_GE(quads[0].x0, 10.0f);
    EXPECT_GT(quads[0].y1, 100.0f);
    // Neighbouring quads may overlap by up to one unit.
    EXPECT_LT(quads[0].x1, quads[1].x0 + 1.0f);
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
        EXPECT_GE(q.u0, 0.0f);
        EXPECT_LE(q.v1, 1.0f);
    }
    ASSERT_TRUE(font->atlas());
    EXPECT_TRUE(font->atlas()->isCoverage());
    // Coverage atlases hold one byte per texel with no row padding.
    EXPECT_EQ(font->atlas()->alpha().size(),
              static_cast<size_t>(font->atlas()->width()) * static_cast<size_t>(font->atlas()->height()));
}

TEST(Font, BadFilesAreNamedInTheError) {
    std::string error;
    EXPECT_FALSE(Font::LoadFile("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);

    const std::string junk = testing::TempDir() + "/junk.ttf";
    {
        std::ofstream out(junk);
        out << "definitely not a font file at all";
    }
    EXPECT_FALSE(Font::LoadFile(junk, error));
    EXPECT_NE(error.find("junk.ttf"), std::string::npos);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

TEST(NullRenderer, AcceptsFramesWithoutPixels) {
    NullRenderer renderer;
    RenderFrame frame;
    frame.frameNumber = 42;
    renderer.Render(frame);
    EXPECT_EQ(renderer.lastFrameNumber(), 42u);
    CapturedImage image;
    // The null renderer draws nothing, so a capture must report failure instead of handing back an
    // empty image as if it were real.
    EXPECT_FALSE(renderer.Capture(image));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Lays out fixed text at several sizes so that glyph positions, atlas coordinates and kerning all
// enter the comparison between two loads of a font.
std::vector<GlyphQuad> QuadsOf(const Font& font) {
    std::vector<GlyphQuad> quads;
    font.LineQuads("Cached Glyphs 42", 18.0f, 0.0f, 0.0f, quads);
    font.LineQuads("Cached Glyphs 42", 64.0f, 0.0f, 0.0f, quads);
    font.LineQuads("AVATAR To Ty", 40.0f, 0.0f, 0.0f, quads);  // kerned pairs
    return quads;
}

// Compares raw bytes, so the match is exact with no tolerance for rounding. The size check comes
// first and keeps memcmp from reading past the shorter list.
bool SameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(GlyphQuad)) == 0;
}

// A baked atlas is kept in the cache folder and taken from there at the next load, exactly as baked;
// a cache file that is cut short, altered or made from other font bytes is baked again.
TEST(Font, BakedAtlasesAreCachedAndCheckedAgainstTheFont) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "font-cache-test";
    fs::remove_all(folder);
    Font::SetCacheFolder(folder.string());
    const std::string path = AssetFolder::File(Font::kRegularFile);
    std::string error;
    const std::shared_ptr<Font> baked = Font::LoadFile(path, error);
    ASSERT_TRUE(baked) << error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const fs::path file = files[0];

    // Loads the font again and holds it against the first bake. A failed ASSERT in here leaves the
    // lambda, not the whole test.
    auto expectSameAsBaked = [&](const char* when) {
        const std::shared_ptr<Font> again = Font::LoadFile(path, error);
        ASSERT_TRUE(again) << when << ": " << error;
        EXPECT_TRUE(SameQuads(QuadsOf(*again), QuadsOf(*baked))) << when;
        EXPECT_EQ(again->atlas()->alpha(), baked->atlas()->alpha()) << when;
    };
    const auto size = fs::file_size(file);
    const std::string whole = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    expectSameAsBaked("from the cache");

    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // The offsets 8 and 32 + 4 are tied to the layout of the cache file and must move with it if
    // that layout changes.
    const Damage damages[] = {
        {"cut short", [](std::string& s) { s.resize(s.size() / 2); }},
        {"a byte more", [](std::string& s) { s.push_back('x'); }},
        {"another key", [](std::string& s) { s[8] = char(s[8] ^ 0x5a); }},
        {"a glyph outside the atlas", [](std::string& s) { s[32 + 4] = char(0xff), s[32 + 5] = char(0xff); }},
        {"empty", [](std::string& s) { s.clear(); }},
    };
    for (const Damage& d : damages) {
        // Each kind of damage starts from the intact bytes, so the cases do not add up.
        std::string bytes = whole;
        d.apply(bytes);
        // The temporary stream closes at the end of this statement, so the damaged file is
        // complete before the font is loaded again.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        expectSameAsBaked(d.what);
        EXPECT_EQ(fs::file_size(file), size) << d.what << ": baked again and rewritten";
    }

    // Another font's bytes make another cache entry.
    ASSERT_TRUE(Font::LoadFile(AssetFolder::File(Font::kBoldFile), error)) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 2);
    Font::SetCacheFolder("");
    fs::remove_all(folder);
}

// Atlases baked when the program was built are read before the cache and never written to; one that
// does not match the font is baked again at the start and goes to the cache as before.
TEST(Font, AtlasesBakedAtBuildTimeAreTakenBeforeTheCache) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "font-baked-test";
    fs::remove_all(root);
    const fs::path baked = root / "baked", cache = root / "cache";
    const std::string regular = AssetFolder::File(Font::kRegularFile), bold = AssetFolder::File(Font::kBoldFile);
    std::string error;
    const std::shared_ptr<Font> plain = Font::LoadFile(regular, error);  // no folders: rasterised here
    ASSERT_TRUE(plain) << error;
    ASSERT_TRUE(Font::BakeInto(baked.string(), regular, error)) << error;
    // With an error code passed in, a folder that does not exist yields an empty list instead of
    // an exception. The cache folder may not have been created yet when it is first checked.
    auto filesIn = [](const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            files.push_back(entry.path());
        return files;
    };
    ASSERT_EQ(filesIn(baked).size(), 1u);
    const fs::path bakedFile = filesIn(baked)[0];

    Font::SetBakedFolder(baked.string());
    Font::SetCacheFolder(cache.string());
    const std::shared_ptr<Font> shipped = Font::LoadFile(regular, error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_TRUE(SameQuads(QuadsOf(*shipped), QuadsOf(*plain)));
    EXPECT_EQ(shipped->atlas()->alpha(), plain->atlas()->alpha());
    EXPECT_TRUE(filesIn(cache).empty()) << "a baked atlas was copied into the cache";

    // A baked file that is cut short is passed over, not repaired: the start bakes and caches.
    fs::resize_file(bakedFile, fs::file_size(bakedFile) / 2);
    // Measured after the cut, so the later comparison shows that loading did not write to the
    // baked file.
    const auto cutSize = fs::file_size(bakedFile);
    const std::shared_ptr<Font> rebaked = Font::LoadFile(regular, error);
    ASSERT_TRUE(rebaked) << error;
    EXPECT_TRUE(SameQuads(QuadsOf(*rebaked), QuadsOf(*plain)));
    EXPECT_EQ(rebaked->atlas()->alpha(), plain->atlas()->alpha());
    EXPECT_EQ(filesIn(cache).size(), 1u);
    EXPECT_EQ(fs::file_size(bakedFile), cutSize);
    // A font with no baked atlas is cached beside it.
    ASSERT_TRUE(Font::LoadFile(bold, error)) << error;
    EXPECT_EQ(filesIn(cache).size(), 2u);
    Font::SetBakedFolder("");
    Font::SetCacheFolder("");

    // A bake that cannot be written is a failure with a reason, not a silent miss.
    std::ofstream(root / "a-file") << "x";
    // A regular file stands where the folder should be, so nothing can be written beneath it.
    EXPECT_FALSE(Font::BakeInto((root / "a-file").string(), regular, error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
