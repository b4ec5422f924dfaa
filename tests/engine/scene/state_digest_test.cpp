/*
 * Checks that a StateDigest changes with the state of a world but not with tiny noise or another
 * form of the same pose. DigestAfter builds a fixed scene in a fresh World, applies one change,
 * ticks once and returns the hex digest, which the first test compares with the unchanged scene's.
 * The other tests cover left-out hierarchies, labelled values added by hand and a fixed expected
 * digest.
 */
#include "engine/scene/state_digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A crate with a lid on it, posed away from every rounding boundary.
void BuildYard(World& world) {
    SceneObject* crate = world.CreateObject("crate");
    crate->transform()->SetPosition({1.0f, 0.0f, 2.0f});
    crate->transform()->SetEulerAngles({0, 30, 0});
    SceneObject* lid = world.CreateObject("lid", crate->transform());
    // The offset lies on the crate's Y axis, so the crate's turn does not shift it and the lid
    // stands at (1, 1, 2) in the world. Detached with only its local pose kept, it lands at (0, 1,
    // 0) instead.
    lid->transform()->SetLocalPosition({0, 1.0f, 0});
    lid->transform()->SetLocalScale({2.0f, 0.25f, 2.0f});
}

Transform* Find(World& world, const char* name) {
    return world.FindObject(name)->transform();
}

// The digest of the yard after `change` and one frame.
std::string DigestAfter(const std::function<void(World&)>& change) {
    World world;
    BuildYard(world);
    change(world);
    // Destroy takes effect at the end of a frame, so without this tick the destroyed lid would
    // still be in the world when it is digested.
    world.Tick(1.0f / 60);
    StateDigest digest;
    digest.AddWorld(world);
    return digest.Hex();
}

TEST(StateDigest, ChangesWithTheStateAndNotWithNoiseBelowTheRounding) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        bool changesDigest;
    };
    const Case cases[] = {
        {"a move of 1 mm",
         [](World& w) {
             Find(w, "crate")->Translate({0.001f, 0, 0});
         },
         true},
        {"a move of 0.2 mm",
         [](World& w) {
             Find(w, "crate")->Translate({0.0002f, 0, 0});
         },
         false},
        // World poses count, not how the hierarchy reaches them.
        {"the lid taken off, keeping its world pose",
         [](World& w) { Find(w, "lid")->SetParent(nullptr, true); }, false},
        {"the lid taken off, keeping its local pose",
         [](World& w) { Find(w, "lid")->SetParent(nullptr, false); }, true},
        {"a turn of 1 degree",
         [](World& w) {
             Find(w, "crate")->Rotate({0, 1, 0});
         },
         true},
        {"a turn of 0.01 degree",
         [](World& w) {
             // A turn shifts the quaternion's components by at most about half its angle in
             // radians: under 0.0001 here, against up to 0.0087 for 1 degree.
             Find(w, "crate")->Rotate({0, 0.01f, 0});
         },
         false},
        {"the same rotation as -q",
         [](World& w) {
             // Negating all four components gives the same rotation, so the digest must not depend
             // on the sign.
             const Quaternion q = Find(w, "crate")->rotation();
             Find(w, "crate")->SetRotation(Quaternion(-q.x, -q.y, -q.z, -q.w));
         },
         false},
        {"a scale change of 1%",
         [](World& w) {
             Find(w, "lid")->SetLocalScale({2.0f, 0.25f * 1.01f, 2.0f});
         },
         true},
        {"a renamed object", [](World& w) { w.FindObject("lid")->SetName("cover"); }, true},
        {"a deactivated object", [](World& w) { w.FindObject("lid")->SetActive(false); }, true},
        {"one more object", [](World& w) { w.CreateObject("pack"); }, true},
        {"a destroyed object", [](World& w) { w.Destroy(w.FindObject("lid")); }, true},
        {"nothing", [](World&) {}, false},
    };
    const std::string unchanged = DigestAfter([](World&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One check serves both directions: the digests must differ exactly when the case says so.
        EXPECT_EQ(DigestAfter(c.change) != unchanged, c.changesDigest);
    }
}

TEST(StateDigest, LeavesOutTheHierarchiesItIsToldTo) {
    const auto digest = [](bool withOverlay, bool leaveOverlayOut) {
        World world;
        BuildYard(world);
        if (withOverlay) {
            SceneObject* overlay = world.CreateObject("overlay");
            // The filter below matches only the name "overlay", so the yard's digest comes back
            // only if this child is skipped along with its root.
            world.CreateObject("panel", overlay->transform())->transform()->SetPosition({3, 4, 5});
        }
        world.Tick(1.0f / 60);
        StateDigest d;
        if (leaveOverlayOut)
            d.AddWorld(world, [](const SceneObject& root) { return root.GetName() == "overlay"; });
        else
            d.AddWorld(world);
        return d.Hex();
    };
    const std::string yard = digest(false, false);
    // Shows that the overlay counts by default; otherwise the next check would prove nothing.
    EXPECT_NE(digest(true, false), yard);
    EXPECT_EQ(digest(true, true), yard);
    // Only the named root's hierarchy: the yard's own objects still count.
    World world;
    BuildYard(world);
    StateDigest all, noCrate;
    all.AddWorld(world);
    noCrate.AddWorld(world, [](const SceneObject& root) { return root.GetName() == "crate"; });
    EXPECT_NE(all.Hex(), noCrate.Hex());
    StateDigest empty;
    // The lid hangs under the crate, so leaving the crate out leaves nothing, and a world with
    // nothing to add must not alter the digest.
    EXPECT_EQ(noCrate.Hex(), empty.Hex());
}

TEST(StateDigest, LabelledValuesCountAndAbsentDiffersFromZero) {
    auto digest = [](const std::function<void(StateDigest&)>& add) {
        StateDigest d;
        add(d);
        return d.value();
    };
    const uint64_t absent = digest([](StateDigest& d) { d.AddAbsent("money"); });
    EXPECT_NE(absent, digest([](StateDigest& d) { d.AddRounded("money", 0.0, 1e-3); }));
    EXPECT_NE(digest([](StateDigest& d) { d.AddInt("level", 1); }),
              digest([](StateDigest& d) { d.AddInt("level", 2); }));
    EXPECT_NE(digest([](StateDigest& d) { d.AddInt("level", 1); }),
              digest([](StateDigest& d) { d.AddInt("stage", 1); }));
    // Both pairs join to "abc", so the boundary between label and value has to count.
    EXPECT_NE(digest([](StateDigest& d) { d.AddString("a", "bc"); }),
              digest([](StateDigest& d) { d.AddString("ab", "c"); }));
    // In steps of 1e-3 the first value is 100000.4, which rounds to the same 100000 as the second.
    EXPECT_EQ(digest([](StateDigest& d) { d.AddRounded("money", 100.0004, 1e-3); }),
              digest([](StateDigest& d) { d.AddRounded("money", 100.0, 1e-3); }));
    // Values a broken simulation produces still digest, each as itself.
    const double nan = std::nan(""), inf = HUGE_VAL;
    EXPECT_NE(digest([&](StateDigest& d) { d.AddRounded("x", nan, 1e-3); }),
              digest([&](StateDigest& d) { d.AddRounded("x", inf, 1e-3); }));
    EXPECT_NE(digest([&](StateDigest& d) { d.AddRounded("x", inf, 1e-3); }),
              digest([&](StateDigest& d) { d.AddRounded("x", -inf, 1e-3); }));
    // In steps of 1e-3 this is 1e303, far beyond a 64-bit integer, where a plain cast would be
    // undefined behaviour.
    EXPECT_NE(digest([&](StateDigest& d) { d.AddRounded("x", 1e300, 1e-3); }), absent);
}

// The same state gives the same digest whatever compiler or machine built the program, so digests
// printed by different builds compare.
TEST(StateDigest, IsTheSameOnEveryBuild) {
    const std::string hex = DigestAfter([](World&) {});
    EXPECT_EQ(hex.size(), 16u);
    // Pins the exact digest, so a change to the scene in BuildYard, to the rounding or to the
    // hashing shows up here.
    EXPECT_EQ(hex, "98494f7c05a8221f");
}

}  // namespace
}  // namespace engine
