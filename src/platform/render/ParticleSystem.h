#pragma once
#include <algorithm>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/util/Random.h"

namespace hw {

// A simple particle emitter: particles leave the object at a rate per second (and a burst of them
// at each Play), fly with a start speed along the object's up axis with some spread, fall with
// gravity, grow or shrink to endSize and fade out. Each shows the sprite tinted by the colour
// (a soft round one reads as fire, smoke or dust), or, with none, a square of the colour.
class ParticleSystem : public Renderer {
public:
    struct EmissionModule {
        float rateOverTime = 10;
        int burstCount = 0;  // particles that leave at once when Play is called
    };
    EmissionModule emission;
    float startLifetime = 1;
    float startSpeed = 2;
    // Each particle leaves at startSpeed times a random factor from 1 - speedSpread to 1, so a
    // burst fills a disc rather than drawing a ring.
    float speedSpread = 0;
    float startSize = 0.2f;
    // Each particle starts at startSize times a random factor from 1 - sizeSpread to 1.
    float sizeSpread = 0;
    // Its size at the end of its life, as a multiple of its start: smoke swells, sparks shrink.
    float endSize = 1;
    SpriteRef sprite;
    // Light adds to what lies behind it (fire, a flame); otherwise the particle covers it.
    bool additive = false;
    float spreadDegrees = 25;
    float gravityModifier = 0;
    int maxParticles = 200;
    bool looping = true;
    bool playOnAwake = true;

    // Starts emitting, and so do the particle systems on the objects below (a blast's fire and
    // its smoke start together).
    void Play();
    void Stop();   // no new particles; the ones in the air live out their lives
    void Clear();  // removes every particle at once
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }

    void Awake() override;
    void Update() override;
    bool WorldBounds(Bounds& out) const override;

    struct Particle {
        Vec2 position, velocity;
        float age, lifetime;
        float size;  // at the start, in world units
    };
    // The largest a particle grows, in world units: its picture is made for that size.
    float largestSize() const { return startSize * std::max(1.0f, endSize); }
    // Its size now, and how much of it still shows (1 when it leaves, 0 at the end of its life).
    float SizeOf(const Particle& p) const;
    static float FadeOf(const Particle& p) { return p.lifetime > 0 ? 1 - p.age / p.lifetime : 1; }
    const std::vector<Particle>& particles() const { return particles_; }

    static void Reflect(Fields<ParticleSystem>& f);

private:
    std::vector<Particle> particles_;
    // A stream of its own: how smoke spreads must not move the draws that decide a run.
    RandomStream random_;
    float emitDebt_ = 0;
    int burstDue_ = 0;
    bool playing_ = false;
};

template <>
struct FieldTraits<ParticleSystem::EmissionModule> {
    static bool Read(ParticleSystem::EmissionModule& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(ParticleSystem::EmissionModule& d, const ParticleSystem::EmissionModule& s, const CopyContext&) {
        d = s;
    }
};

}  // namespace hw
