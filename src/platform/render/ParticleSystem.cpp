/*
 * Simulates particles in world space, so once emitted they no longer follow the object. Play arms
 * a burst and turns emission on; each Update ages, moves and removes particles, then, only while
 * playing, emits new ones from the object's current position along its up axis. Stop ends emission
 * but not the simulation, so live particles finish.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/util/Random.h"

namespace hw {

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f.Inherit<Renderer>();
    f("emission", &ParticleSystem::emission)("startLifetime", &ParticleSystem::startLifetime)(
        "startSpeed", &ParticleSystem::startSpeed)("speedSpread", &ParticleSystem::speedSpread)(
        "startSize", &ParticleSystem::startSize)("sizeSpread", &ParticleSystem::sizeSpread)(
        "endSize", &ParticleSystem::endSize)("sprite", &ParticleSystem::sprite)("additive", &ParticleSystem::additive)(
        "spreadDegrees", &ParticleSystem::spreadDegrees)("gravityModifier", &ParticleSystem::gravityModifier)(
        "maxParticles", &ParticleSystem::maxParticles)("looping", &ParticleSystem::looping)(
        "playOnAwake", &ParticleSystem::playOnAwake);
}

void ParticleSystem::Awake() {
    // Emitters differ from one another, in the same way at every run of the program.
    static std::uint64_t emitters = 0;
    // Seeds run 1, 2, 3 in the order emitters wake, so a changed wake order changes which pattern
    // each one gets.
    random_.Seed(++emitters);
    particles_.reserve(size_t(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    burstDue_ = emission.burstCount;
    // Recurses through active children that have a system themselves; a child without one ends the
    // descent on its branch.
    for (Transform* child : transform().children())
        if (child->gameObject()->activeInHierarchy())
            if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
}
void ParticleSystem::Stop() {
    playing_ = false;
    emitDebt_ = 0;
    burstDue_ = 0;
}
void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::SizeOf(const Particle& p) const { return p.size * Lerp(1.0f, endSize, 1 - FadeOf(p)); }

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= 9.81f * gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under maxParticles are free in the
    // same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    // The fraction carries over between steps: at rate 10 and dt 0.04 the debt grows by 0.4, so
    // the third step reaches 1.2, emits one and keeps 0.2.
    emitDebt_ += emission.rateOverTime * dt;
    Vec2 origin = transform().position().xy();
    Vec2 up = transform().up();
    auto emit = [&] {
        Vec2 dir = up.Rotated(random_.Range(-spreadDegrees, spreadDegrees));
        float speed = speedSpread > 0 ? startSpeed * random_.Range(1 - speedSpread, 1.0f) : startSpeed;
        float size = sizeSpread > 0 ? startSize * random_.Range(1 - sizeSpread, 1.0f) : startSize;
        particles_.push_back({origin, dir * speed, 0, startLifetime, size});
    };
    // The burst goes first and is not carried over: what does not fit under maxParticles is dropped.
    for (; burstDue_ > 0; --burstDue_)
        if (int(particles_.size()) < maxParticles) emit();
    while (emitDebt_ >= 1 && int(particles_.size()) < maxParticles) {
        emitDebt_ -= 1;
        emit();
    }
    // Whole particles still owed were held back by the cap; dropping them prevents a sudden rush
    // once room appears.
    if (emitDebt_ >= 1) emitDebt_ = 0;
}

bool ParticleSystem::WorldBounds(Bounds& out) const {
    Vec2 p = transform().position().xy();
    // Starting from the emitter's position gives bounds even with no particles alive.
    Vec2 mn = p, mx = p;
    for (auto& q : particles_) {
        mn = {std::min(mn.x, q.position.x), std::min(mn.y, q.position.y)};
        mx = {std::max(mx.x, q.position.x), std::max(mx.y, q.position.y)};
    }
    const float r = largestSize();
    out = Bounds::FromMinMax(mn - Vec2{r, r}, mx + Vec2{r, r});
    return true;
}

bool FieldTraits<ParticleSystem::EmissionModule>::Read(ParticleSystem::EmissionModule& out, const nlohmann::json& j,
                                                       ReadContext& ctx) {
    // All checks come before the first write, so a refused value leaves out untouched; a missing
    // burstCount keeps the one already there.
    if (!j.is_object() || !j.contains("rateOverTime") || !j["rateOverTime"].is_number() ||
        (j.contains("burstCount") && !j["burstCount"].is_number_integer())) {
        ctx.Fail("expected {\"rateOverTime\": number, \"burstCount\": whole number (optional)}");
        return false;
    }
    out.rateOverTime = j["rateOverTime"].get<float>();
    if (j.contains("burstCount")) out.burstCount = j["burstCount"].get<int>();
    return true;
}

}  // namespace hw
