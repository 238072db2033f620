#pragma once
#include <vector>

#include "platform/render/Renderer.h"

namespace hw {

// A simple particle emitter: particles leave the object at a rate per second (and a burst of them
// at each Play), fly with a start speed along the object's up axis with some spread, fall with
// gravity and fade out.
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
    float spreadDegrees = 25;
    float gravityModifier = 0;
    int maxParticles = 200;
    bool looping = true;
    bool playOnAwake = true;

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
    };
    const std::vector<Particle>& particles() const { return particles_; }

    static void Reflect(Fields<ParticleSystem>& f);

private:
    std::vector<Particle> particles_;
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
