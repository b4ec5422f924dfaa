/*
 * Folds labelled values into one running 64-bit hash. The calls that add a single value write a
 * length-prefixed label and a kind byte, then the payload, and everything ends up in Bytes, so the
 * result depends on the order of the calls as well as on their values. AddWorld sends names,
 * active flags and rounded world poses down the same path. Reading the result does not end the
 * digest, so more values can follow.
 */
#include "engine/scene/state_digest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

void StateDigest::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 0x100000001b3ull;
    }
}

// Little-endian whatever the machine, so that a digest compares across platforms.
void StateDigest::Word(uint64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    Bytes(bytes, sizeof bytes);
}

// Length-prefixed, so that "ab"+"c" and "a"+"bc" differ.
void StateDigest::Label(std::string_view label, char kind) {
    Word(label.size());
    Bytes(label.data(), label.size());
    Bytes(&kind, 1);
}

void StateDigest::AddInt(std::string_view label, int64_t value) {
    Label(label, 'i');
    Word(static_cast<uint64_t>(value));
}

void StateDigest::AddRounded(std::string_view label, double value, double step) {
    Label(label, 'r');
    // A one-byte tag replaces the eight-byte step count, because llround gives no defined result
    // for these values. NaNs hash alike whatever their payload bits.
    if (!std::isfinite(value)) {
        const char tag = std::isnan(value) ? 'n' : value > 0 ? '+' : '-';
        Bytes(&tag, 1);
        return;
    }
    // llround of a value past the int64 range is unspecified: such values are far outside any world.
    const double steps = std::clamp(value / step, -9.0e18, 9.0e18);
    // With a step of 1e-3, 1.2344 becomes 1234.4 steps and hashes as 1234. Going through an
    // integer also makes -0.0 and 0.0 hash the same.
    Word(static_cast<uint64_t>(std::llround(steps)));
}

void StateDigest::AddString(std::string_view label, std::string_view value) {
    Label(label, 's');
    Word(value.size());
    Bytes(value.data(), value.size());
}

void StateDigest::AddAbsent(std::string_view label) {
    Label(label, '-');
}

void StateDigest::AddWorld(const World& world, const std::function<bool(const SceneObject& root)>& leaveOut) {
    for (Transform* t : world.FindObjectsOfType<Transform>(true)) {
        const SceneObject& o = *t->sceneObject();
        // The root decides for its whole hierarchy, so a child is left out with it; an empty
        // function leaves nothing out.
        if (leaveOut && leaveOut(*t->root()->sceneObject())) continue;
        AddString("object", o.GetName());
        AddInt("active", o.activeInHierarchy() ? 1 : 0);
        const Vector3 p = t->position();
        AddRounded("x", p.x, kPositionStep);
        AddRounded("y", p.y, kPositionStep);
        AddRounded("z", p.z, kPositionStep);
        // q and -q are the same rotation: hash the one with w >= 0.
        Quaternion q = t->rotation();
        if (q.w < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        AddRounded("qx", q.x, kUnitStep);
        AddRounded("qy", q.y, kUnitStep);
        AddRounded("qz", q.z, kUnitStep);
        AddRounded("qw", q.w, kUnitStep);
        const Vector3 s = t->lossyScale();
        AddRounded("sx", s.x, kUnitStep);
        AddRounded("sy", s.y, kUnitStep);
        AddRounded("sz", s.z, kUnitStep);
    }
}

std::string StateDigest::Hex() const {
    // Sixteen digits and the terminating null; short values are padded with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

}  // namespace engine
