#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "scenes/SceneFile.h"
#include "support/EngineTest.h"

namespace {

class Particles : public hwtest::EngineTest {};

// A blast's emitter: nothing over time, a burst at each Play, no more than maxParticles of it.
TEST_F(Particles, ABurstLeavesAtOnceAtEachPlayUpToTheLimit) {
    auto* o = Make("Blast");
    o->SetActive(false);
    auto* ps = o->AddComponent<hw::ParticleSystem>();
    ps->emission = {0, 30};
    ps->maxParticles = 20;
    ps->startLifetime = 0.5f;
    ps->playOnAwake = false;
    o->SetActive(true);
    engine().RunFrame();
    EXPECT_EQ(ps->particleCount(), 0) << "nothing before Play";

    ps->Play();
    engine().RunFrame();
    EXPECT_EQ(ps->particleCount(), 20);
    engine().RunSeconds(1);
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
