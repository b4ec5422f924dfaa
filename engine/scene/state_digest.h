#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class World;

// A stable 64-bit hash (FNV-1a) of a world's state, so that "the same seed repeats itself" can be
// checked by comparing one value. Poses are rounded (positions to 1 mm, rotations and scales to
// 1e-3) so that the digest names the state, not the last bits of the arithmetic that reached it.
// Every value is hashed with its label, so state that is absent differs from state that is zero.
class StateDigest {
public:
    static constexpr double kPositionStep = 1e-3;
    static constexpr double kUnitStep = 1e-3;  // rotations (quaternion components) and scales

    // Every live object of the loaded scenes, in creation order: its name, whether it is active,
    // and its world position, rotation and scale. Objects whose hierarchy's root `leaveOut` names
    // are not part of the state (a developer's overlay that only some runs build).
    void AddWorld(const World& world, const std::function<bool(const SceneObject& root)>& leaveOut = {});

    void AddInt(std::string_view label, int64_t value);
    // Rounded to a multiple of step; NaN and the infinities hash as themselves.
    void AddRounded(std::string_view label, double value, double step);
    void AddString(std::string_view label, std::string_view value);
    // Marks a value the state does not have (a game without money), so adding it later shows.
    void AddAbsent(std::string_view label);

    uint64_t value() const { return hash_; }
    std::string Hex() const;  // 16 lower-case hex digits

private:
    void Bytes(const void* data, size_t size);
    void Word(uint64_t value);
    void Label(std::string_view label, char kind);

    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
