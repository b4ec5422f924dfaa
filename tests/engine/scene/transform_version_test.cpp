#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The world values as they would be made with no cache at all.
Matrix4x4 FreshWorld(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? FreshWorld(*t.parent()) * local : local;
}
Quaternion FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Cached world matrices, their inverses and world rotations are kept per transform; every kind of
// change on the chain above must show at once, bit for bit what a fresh computation gives, and a
// change elsewhere must leave the version (so the caches keyed on it) alone.
TEST(TransformVersion, CachedWorldValuesMatchAFreshComputationAfterEveryChange) {
    World world;
    Transform* root = world.CreateObject("root")->transform();
    Transform* mid = world.CreateObject("mid", root)->transform();
    Transform* leaf = world.CreateObject("leaf", mid)->transform();
    Transform* sibling = world.CreateObject("sibling", mid)->transform();
    Transform* other = world.CreateObject("other")->transform();
    Transform* otherChild = world.CreateObject("otherChild", other)->transform();
    root->SetLocalPosition({1, 2, 3});
    mid->SetLocalEulerAngles({10, 20, 30});
    leaf->SetLocalPosition({0.5f, 0, 2});
    other->SetLocalPosition({-4, 0, 0});

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool leafMoves;  // whether the leaf's world version must grow
    };
    const Change changes[] = {
        {"the root moves", [&] { root->SetLocalPosition({2, 2, 3}); }, true},
        {"the middle scales", [&] { mid->SetLocalScale({2, 1, 0.5f}); }, true},
        {"the middle turns", [&] { mid->Rotate({0, 45, 0}); }, true},
        {"the root is placed in world space", [&] { root->SetPosition({7, 0, 0}); }, true},
        {"the root turns in world space", [&] { root->SetRotation(Quaternion::Euler(0, 0, 90)); }, true},
        {"the leaf itself moves", [&] { leaf->SetLocalPosition({0, 1, 0}); }, true},
        {"the leaf is teleported far away", [&] { leaf->SetPosition({1e4f, -3e3f, 5}); }, true},
        {"the leaf looks somewhere", [&] { leaf->LookAt({0, 0, 0}); }, true},
        {"a sibling moves", [&] { sibling->SetLocalPosition({9, 9, 9}); }, false},
        {"an unrelated object moves", [&] { other->SetLocalPosition({-5, 0, 0}); }, false},
        {"the same value is set again", [&] { mid->SetLocalScale(mid->localScale()); }, false},
        {"the sibling order changes", [&] { leaf->SetAsLastSibling(); }, false},
        {"the leaf moves under the other object, keeping its pose", [&] { leaf->SetParent(other, true); }, true},
        {"the old parent moves", [&] { mid->SetLocalPosition({3, 3, 3}); }, false},
        {"the new parent moves", [&] { other->SetLocalPosition({0, 6, 0}); }, true},
        {"the new parent goes under the old chain", [&] { other->SetParent(mid, false); }, true},
        {"the old root moves again", [&] { root->SetLocalPosition({0, 0, -1}); }, true},
        {"the leaf moves to the root of the scene", [&] { leaf->SetParent(nullptr, false); }, true},
        {"its former chain moves", [&] { root->SetLocalScale({3, 3, 3}); }, false},
        {"an object below the leaf's old parent is made", [&] { world.CreateObject("new", other); }, false},
        {"the leaf goes under a child of a moving object", [&] { leaf->SetParent(otherChild, true); }, true},
    };
    for (const Change& c : changes) {
        // Fill every cache first, parents too, so that a stale one would be found.
        (void)leaf->localToWorldMatrix();
        (void)leaf->worldToLocalMatrix();
        (void)leaf->rotation();
        (void)mid->localToWorldMatrix();
        (void)other->rotation();
        const uint64_t before = leaf->worldVersion();
        c.apply();
        const uint64_t after = leaf->worldVersion();
        if (c.leafMoves)
            EXPECT_GT(after, before) << c.what;
        else
            EXPECT_EQ(after, before) << c.what;
        for (const Transform* t : {leaf, mid, other, otherChild}) {
            EXPECT_EQ(t->localToWorldMatrix().m, FreshWorld(*t).m) << c.what << ": " << t->sceneObject()->GetName();
            EXPECT_EQ(t->worldToLocalMatrix().m, FreshWorld(*t).inverse().m) << c.what;
            EXPECT_TRUE(SameBits(t->rotation(), FreshRotation(*t))) << c.what;
        }
    }
}

// A transform that was never moved has nothing cached yet, with or without a parent.
TEST(TransformVersion, AnUntouchedNewTransformReadsItsRealPose) {
    World world;
    Transform* parent = world.CreateObject("parent")->transform();
    parent->SetLocalPosition({1, 0, 0});
    (void)parent->localToWorldMatrix();
    for (int i = 0; i < 3; ++i) {
        Transform* alone = world.CreateObject("alone")->transform();
        Transform* child = world.CreateObject("child", parent)->transform();
        EXPECT_EQ(alone->localToWorldMatrix().m, Matrix4x4::identity.m) << i;
        EXPECT_EQ(alone->worldToLocalMatrix().m, Matrix4x4::identity.m) << i;
        EXPECT_EQ(child->localToWorldMatrix().m, FreshWorld(*child).m) << i;
        EXPECT_EQ(child->position(), Vector3(1, 0, 0)) << i;
    }
}

}  // namespace
}  // namespace engine
