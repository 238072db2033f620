#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "scenes/SceneFile.h"
#include "support/EngineTest.h"

namespace {

class Particles : public hwtest::EngineTest {
protected:
    // A blast's emitter: nothing over time, a burst at each Play.
    hw::ParticleSystem* Burst(int count, int maxParticles, float speedSpread = 0) {
        auto* o = Make("Blast");
        o->SetActive(false);
        auto* ps = o->AddComponent<hw::ParticleSystem>();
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
    hw::ParticleSystem* ps = Burst(50, 50, 0.75f);
    ps->Play();
    engine().RunFrame();
    ASSERT_EQ(ps->particleCount(), 50);
    float slowest = 10, fastest = 0;
    for (const auto& p : ps->particles()) {
        slowest = std::min(slowest, p.velocity.Length());
        fastest = std::max(fastest, p.velocity.Length());
    }
    EXPECT_GE(slowest, 2.5f - 1e-4f);
    EXPECT_LE(fastest, 10 + 1e-4f);
    EXPECT_GT(fastest - slowest, 3) << "not one ring";
}

TEST_F(Particles, TheBurstIsReadFromSceneFilesAndMayBeLeftOut) {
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

    r = hw::ReadSceneDocument(doc(R"({"rateOverTime": 4, "burstCount": 2.5})"), "c", "c", 0);
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("ParticleSystem.emission"), std::string::npos) << r.error;
}

}  // namespace
