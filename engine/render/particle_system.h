#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class ParticleShape : uint8_t { SoftDisc, Disc, Square, Star, Ring, Text };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;      // full size, world units
    float rotation = 0.0f;  // degrees, about the view axis
    float spin = 0.0f;      // degrees per second
    Color color = Color::white;
};

// Bursts of camera-facing billboards played by code: poofs, a money blast, a shine, a word that
// pops up. Particles live in world space once emitted. Draws come from a private generator, so
// effects never shift the game's own random sequence.
class ParticleSystem : public Component {
public:
    // Emission.
    int burstCount = 20;        // emitted at once by Play()
    float emissionRate = 0.0f;  // per second while playing, on top of the burst
    float duration = 1.0f;      // seconds of continuous emission per play
    bool looping = false;
    bool playOnAwake = false;
    int maxParticles = 500;
    // Each particle, drawn in [x, y].
    Vector2 lifetime{0.6f, 1.0f};
    Vector2 speed{2.0f, 4.0f};
    Vector2 size{0.2f, 0.4f};
    Vector2 spin{0.0f, 0.0f};
    // Shape of the emitter: a cone around `direction` from a disc of `spawnRadius`.
    Vector3 direction = Vector3::up;  // in the object's space
    float spreadAngle = 35.0f;        // half angle of the cone, degrees
    float spawnRadius = 0.1f;
    // Motion: gravity 9.81 x modifier pulls down (negative rises); drag slows per second.
    float gravityModifier = 1.0f;
    float drag = 0.0f;
    // Looks: each particle takes one of the colours; it grows in over `growTime` (a fraction of
    // its life), shrinks toward `endSize` (a fraction of its size) and fades over its last `fadeTime`.
    std::vector<Color> colors{Color::white};
    float growTime = 0.1f;
    float endSize = 0.3f;
    float fadeTime = 0.4f;
    ParticleShape shape = ParticleShape::SoftDisc;
    std::string text;  // for ParticleShape::Text
    bool boldText = true;
    bool useUnscaledTime = false;

    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age now.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    // Advances emission and motion; the frame calls it, tests may too.
    void Simulate(float dt);
    void Seed(uint64_t seed) { rng_ = seed ? seed : 0x9E3779B97F4A7C15ull; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Draw01();
    float DrawRange(Vector2 range) { return range.x + (range.y - range.x) * Draw01(); }

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    uint64_t rng_ = 0;
};

// Ready-made looks for the effects the game plays; each sets the fields of a system.
namespace ParticlePresets {
void Poof(ParticleSystem& system, float scale = 1.0f);
void MoneyBlast(ParticleSystem& system);
void Shine(ParticleSystem& system);
void LuckyText(ParticleSystem& system, std::string word = "LUCKY");
}  // namespace ParticlePresets

}  // namespace engine
