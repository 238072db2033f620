#include <gtest/gtest.h>

#include "platform/engine/SceneFile.h"
#include "platform/render/ParticleSystem.h"
#include "platform/util/Random.h"
#include "support/EngineTest.h"

namespace {

class Particles : public hwtest::EngineTest {
protected:
    // A blast's emitter: nothing over time, a burst at each Play.
    hw::ParticleSystem* Burst(int count, int maxParticles, float speedSpread = 0) {
        auto* o = Make("Blast");
        // Kept inactive while the fields are set, so the component wakes with its final settings,
        // playOnAwake = false among them.
        o->SetActive(false);
        auto* ps = o->AddComponent<hw::ParticleSystem>();
        // A rate of 0 leaves the burst as the sole source of particles, so the counts in the tests
        // are exact.
        ps->emission = {0, count};
        ps->maxParticles = maxParticles;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 10;
        ps->speedSpread = speedSpread;
        ps->playOnAwake = false;
        o->SetActive(true);
        return ps;
    }
};

// No more than maxParticles of a burst leave, once at each Play.
TEST_F(Particles, ABurstLeavesAtOnceAtEachPlayUpToTheLimit) {
    hw::ParticleSystem* ps = Burst(30, 20);
    engine().RunFrame();
    EXPECT_EQ(ps->particleCount(), 0) << "nothing before Play";

    ps->Play();
    engine().RunFrame();
    EXPECT_EQ(ps->particleCount(), 20);
    hwtest::RunGameSeconds(engine(), 1);
    EXPECT_EQ(ps->particleCount(), 0) << "the burst lived out its life and none followed";

    ps->Play();
    engine().RunFrame();
    EXPECT_EQ(ps->particleCount(), 20) << "each Play bursts again";
    ps->Stop();
    ps->Clear();
    ps->Play();
    ps->Stop();
    engine().RunFrame();
    EXPECT_EQ(ps->particleCount(), 0) << "a burst that was stopped before it left does not leave";
}

// With a speed spread the burst fills a disc: speeds from the given share of startSpeed up to it.
TEST_F(Particles, ASpeedSpreadDrawsEachParticlesSpeedBelowTheStartSpeed) {
    // A spread of 0.75 on a start speed of 10 gives a lowest speed of 10 * (1 - 0.75) = 2.5.
    hw::ParticleSystem* ps = Burst(50, 50, 0.75f);
    ps->Play();
    engine().RunFrame();
    ASSERT_EQ(ps->particleCount(), 50);
    // Each extreme starts at the opposite end of the range, so the first particles pull both
    // inwards.
    float slowest = 10, fastest = 0;
    for (const auto& p : ps->particles()) {
        slowest = std::min(slowest, p.velocity.Length());
        fastest = std::max(fastest, p.velocity.Length());
    }
    EXPECT_GE(slowest, 2.5f - 1e-4f);
    EXPECT_LE(fastest, 10 + 1e-4f);
    EXPECT_GT(fastest - slowest, 3) << "not one ring";
}

// Sizes are drawn from the spread below startSize and grow (or shrink) to endSize over the life;
// playing an emitter plays the emitters below it (a blast's smoke goes with its fire).
TEST_F(Particles, SizesSpreadAndChangeOverTheLifeAndPlayReachesTheEmittersBelow) {
    hw::ParticleSystem* fire = Burst(40, 40);
    fire->startSize = 2;
    fire->sizeSpread = 0.5f;
    fire->endSize = 3;
    hw::ParticleSystem* smoke = Burst(10, 10);
    smoke->gameObject()->transform().SetParent(&fire->transform());
    fire->Play();
    engine().RunFrame();
    ASSERT_EQ(fire->particleCount(), 40);
    EXPECT_EQ(smoke->particleCount(), 10) << "the smoke left with the fire";
    float smallest = 2, largest = 0;
    for (const auto& p : fire->particles()) smallest = std::min(smallest, p.size), largest = std::max(largest, p.size);
    EXPECT_GE(smallest, 1 - 1e-4f);
    EXPECT_LE(largest, 2 + 1e-4f);
    EXPECT_GT(largest - smallest, 0.3f);
    const hw::ParticleSystem::Particle first = fire->particles()[0];
    EXPECT_NEAR(fire->SizeOf(first), first.size * (1 + 2 * first.age / 0.5f), 1e-4f);
    hwtest::RunGameSeconds(engine(), 0.3f);
    const hw::ParticleSystem::Particle later = fire->particles()[0];
    EXPECT_NEAR(fire->SizeOf(later), later.size * (1 + 2 * later.age / 0.5f), 1e-4f);
    EXPECT_NEAR(hw::ParticleSystem::FadeOf(later), 1 - later.age / 0.5f, 1e-5f);
}

TEST_F(Particles, TheBurstIsReadFromSceneFilesAndMayBeLeftOut) {
    // Splices the emission object into an otherwise fixed document, so the three cases differ in
    // nothing else.
    auto doc = [](const char* emission) {
        return nlohmann::json::parse(std::string(R"({"objects": [{"name": "Blast", "components": [
            {"type": "ParticleSystem", "emission": )") + emission + "}]}]}");
    };
    hw::SceneReadResult r = hw::ReadSceneDocument(doc(R"({"rateOverTime": 4, "burstCount": 60})"), "a", "a", 0);
    ASSERT_TRUE(r.scene) << r.error;
    auto* ps = r.scene->GetRootGameObjects()[0]->GetComponent<hw::ParticleSystem>();
    EXPECT_EQ(ps->emission.rateOverTime, 4);
    EXPECT_EQ(ps->emission.burstCount, 60);

    r = hw::ReadSceneDocument(doc(R"({"rateOverTime": 4})"), "b", "b", 0);
    ASSERT_TRUE(r.scene) << r.error;
    EXPECT_EQ(r.scene->GetRootGameObjects()[0]->GetComponent<hw::ParticleSystem>()->emission.burstCount, 0);

    // A fractional count is refused rather than rounded: no scene comes back, and the error names
    // the field.
    r = hw::ReadSceneDocument(doc(R"({"rateOverTime": 4, "burstCount": 2.5})"), "c", "c", 0);
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("ParticleSystem.emission"), std::string::npos) << r.error;
}

// Smoke and dust are for the eye: however they spread, the draws that decide a run stay the same.
TEST_F(Particles, EmittersLeaveTheGamesRandomDrawsAlone) {
    hw::Random::Seed(11);
    hw::RandomStream alone;
    alone.Seed(11);
    hw::ParticleSystem* ps = Burst(20, 40, 0.5f);
    ps->spreadDegrees = 30;
    ps->sizeSpread = 0.5f;
    ps->emission = {60, 20};
    ps->Play();
    engine().RunFrames(30);
    ASSERT_GT(ps->particles().size(), 20u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hw::Random::NextU32(), alone.NextU32());
}

}  // namespace
