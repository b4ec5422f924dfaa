/*
 * Simulates short-lived particles on the CPU. Enabling registers the system with the render
 * system, and Update feeds a time step into Simulate, which emits, moves and removes particles.
 * CurrentSize and CurrentColor derive a particle's look from its age without changing it. The
 * presets only fill in settings; burstCount is read when Play or a loop fires, so a preset has to
 * be applied before that.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"

namespace engine {

void ParticleSystem::OnCreate() {
    // A nonzero generator state is kept, so a seed set earlier survives creation.
    if (!rng_) Seed(0xA24BAED4963EE407ull ^ (GetInstanceId() * 0x9FB21C651E98DF25ull));
}

void ParticleSystem::OnEnable() {
    RenderSystem::Of(world()).Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
    // Clearing here keeps old particles from reappearing when the component is enabled again.
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float ParticleSystem::Draw01() {
    // splitmix64: small, fast and good enough for looks.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return float(z >> 40) / float(1ull << 24);
}

void ParticleSystem::Play() {
    emitting_ = true;
    emitTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
    // A burst-only system is done emitting at once, while its particles live on. A looping one
    // stays on so that Simulate can repeat the burst.
    if (emissionRate <= 0.0f && !looping) emitting_ = false;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Reads the transform once per call, so particles already born do not follow the object. Births
// beyond maxParticles are dropped, not postponed.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Transform* t = transform();
    const Vector3 origin = t ? t->position() : Vector3::zero;
    const Quaternion rotation = t ? t->rotation() : Quaternion::identity;
    const Vector3 axis = (rotation * direction).normalized();
    // Two directions across the cone's axis.
    Vector3 side = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up : Vector3::right).normalized();
    // The helper vector above switches to right for a steep axis, where a cross product with up
    // would shrink toward zero. Axis and side are perpendicular unit vectors, so this one needs no
    // normalizing.
    Vector3 side2 = Vector3::Cross(axis, side);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        const float around = Draw01() * 2.0f * Mathf::PI;
        // The square root keeps particles from crowding the axis: a draw of 0.25 already gives
        // half the spread angle.
        const float spread = std::sqrt(Draw01()) * spreadAngle * Mathf::Deg2Rad;
        const Vector3 dir = (axis * std::cos(spread) +
                             (side * std::cos(around) + side2 * std::sin(around)) * std::sin(spread))
                                .normalized();
        const float r = std::sqrt(Draw01()) * spawnRadius;
        const float a2 = Draw01() * 2.0f * Mathf::PI;
        p.position = origin + (side * std::cos(a2) + side2 * std::sin(a2)) * r;
        p.velocity = dir * DrawRange(speed);
        // The floor keeps the division by lifetime in CurrentSize away from zero.
        p.lifetime = std::max(0.01f, DrawRange(lifetime));
        p.size = DrawRange(size);
        p.spin = DrawRange(spin) * (Draw01() < 0.5f ? -1.0f : 1.0f);
        p.rotation = shape == ParticleShape::Text ? 0.0f : Draw01() * 360.0f;
        if (shape == ParticleShape::Text) p.spin = 0.0f;
        if (!colors.empty()) {
            // With three colours a draw of 0.5 gives 1.5, hence index 1.
            const size_t pick =
                std::min(colors.size() - 1, static_cast<size_t>(Draw01() * float(colors.size())));
            p.color = colors[pick];
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (emitting_) {
        emitTime_ += dt;
        if (emissionRate > 0.0f) {
            emitDebt_ += emissionRate * dt;
            // The fraction is carried over: at 30 per second and steps of 1/60 s, each step adds
            // 0.5 and every second step emits one.
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= float(n);
            Emit(n);
        }
        if (emitTime_ >= duration) {
            if (looping) {
                emitTime_ = 0.0f;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    const float gravity = 9.81f * gravityModifier;
    // Exponential decay makes drag independent of frame rate: two half steps slow a particle as
    // much as one full step.
    const float damping = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Runs after ageing, so the particles left have an age below their lifetime.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    if (growTime > 0.0f && t < growTime) {
        // A quick pop with a little overshoot.
        const float g = t / growTime;
        const float back = 1.70158f;
        const float u = g - 1.0f;
        // Starts at 0, peaks near 1.1 times the size at g of about 0.58, and settles at exactly 1
        // where the next phase takes over.
        return p.size * (1.0f + (back + 1.0f) * u * u * u + back * u * u);
    }
    // With growTime 0.2 and endSize 0, t = 0.6 gives rest 0.5 and half the size. The check avoids
    // dividing by zero when growTime is 1.
    const float rest = growTime < 1.0f ? (t - growTime) / (1.0f - growTime) : 1.0f;
    return p.size * Mathf::LerpUnclamped(1.0f, endSize, rest);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.color;
    const float remaining = p.lifetime - p.age;
    // fadeTime is a share of the lifetime: at 0.3 and a 1 s life, alpha starts falling at 0.7 s
    // and is halved at 0.85 s.
    const float fade = fadeTime * p.lifetime;
    if (fade > 0.0f && remaining < fade) c.a *= Mathf::Clamp01(remaining / fade);
    return c;
}

namespace ParticlePresets {

void Poof(ParticleSystem& s, float scale) {
    s.shape = ParticleShape::SoftDisc;
    s.burstCount = 18;
    s.emissionRate = 0.0f;
    s.lifetime = {0.45f, 0.8f};
    // Speeds, sizes and spawn radius grow with scale; times and drag do not, so a larger puff
    // keeps the same timing.
    s.speed = {1.5f * scale, 3.0f * scale};
    s.size = {0.35f * scale, 0.7f * scale};
    s.direction = Vector3::up;
    s.spreadAngle = 80.0f;
    s.spawnRadius = 0.4f * scale;
    s.gravityModifier = -0.05f;
    s.drag = 3.5f;
    s.growTime = 0.15f;
    s.endSize = 1.2f;
    s.fadeTime = 0.6f;
    s.colors = {Color(1, 1, 1, 0.9f), Color(0.92f, 0.9f, 0.86f, 0.85f)};
}

void MoneyBlast(ParticleSystem& s) {
    s.shape = ParticleShape::Square;
    s.burstCount = 24;
    s.lifetime = {0.7f, 1.1f};
    s.speed = {3.5f, 6.0f};
    s.size = {0.16f, 0.26f};
    s.spin = {180.0f, 540.0f};
    s.direction = Vector3::up;
    s.spreadAngle = 40.0f;
    s.spawnRadius = 0.15f;
    // Full gravity brings a piece thrown straight up to its peak within about 0.6 s, before its
    // shortest life of 0.7 s ends.
    s.gravityModifier = 1.0f;
    s.drag = 0.6f;
    s.growTime = 0.05f;
    s.endSize = 0.8f;
    s.fadeTime = 0.3f;
    s.colors = {Color(0.36f, 0.78f, 0.36f), Color(0.5f, 0.88f, 0.42f), Color(1.0f, 0.84f, 0.2f)};
}

void Shine(ParticleSystem& s) {
    s.shape = ParticleShape::Star;
    s.burstCount = 14;
    s.lifetime = {0.6f, 1.2f};
    s.speed = {0.5f, 1.8f};
    s.size = {0.25f, 0.55f};
    s.spin = {40.0f, 120.0f};
    s.direction = Vector3::up;
    s.spreadAngle = 60.0f;
    s.spawnRadius = 1.0f;
    s.gravityModifier = -0.1f;
    s.drag = 1.0f;
    s.growTime = 0.25f;
    s.endSize = 0.0f;
    s.fadeTime = 0.3f;
    s.colors = {Color(1.0f, 0.95f, 0.55f), Color(1.0f, 1.0f, 0.85f), Color(1.0f, 0.8f, 0.3f)};
}

void LuckyText(ParticleSystem& s, std::string word) {
    s.shape = ParticleShape::Text;
    s.text = std::move(word);
    s.burstCount = 1;
    // Equal ends leave nothing to chance. With speed 1.2 and drag 1.5, the word rises about 0.7
    // units in 1.4 s.
    s.lifetime = {1.4f, 1.4f};
    s.speed = {1.2f, 1.2f};
    s.size = {0.9f, 0.9f};
    s.direction = Vector3::up;
    s.spreadAngle = 0.0f;
    s.spawnRadius = 0.0f;
    s.gravityModifier = 0.0f;
    s.drag = 1.5f;
    s.growTime = 0.2f;
    s.endSize = 1.0f;
    s.fadeTime = 0.35f;
    s.colors = {Color(1.0f, 0.96f, 0.72f)};  // a pale gold, so the dark rim reads on the lucky walls
}

}  // namespace ParticlePresets

}  // namespace engine
