/*
 * Holds the layer numbers built into the code against the names in physics.json, then holds the
 * scenes' objects and the collision rules against those names. The names are reached through
 * static calls on Physics2D, so the first test checks the real file before it loads a deliberately
 * wrong one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/util/Paths.h"
#include "support/EngineTest.h"
#include "level/Layers.h"
#include "platform/physics/Physics2D.h"

namespace {

class GameLayers : public hwtest::EngineTest {};

TEST_F(GameLayers, TheCodesLayerNumbersAgreeWithTheSettingsFile) {
    ASSERT_TRUE(hw::Physics2D::LoadSettings(hw::Paths::Resource("physics.json")));
    for (const Layers::Named& n : Layers::kNamed) EXPECT_EQ(hw::Physics2D::NameToLayer(n.name), n.layer) << n.name;
    // Has to come before the second file is loaded, since that load logs this same phrase.
    EXPECT_FALSE(Logged("the code takes layer"));

    // A file whose car layer has moved is loaded, and the mismatch is logged.
    auto file = dir / "physics.json";
    std::ofstream(file) << R"({"layerNames": {"7": "Car", "8": "Truck"}})";
    EXPECT_TRUE(hw::Physics2D::LoadSettings(file));
    EXPECT_TRUE(Logged(file.string() + ": the code takes layer 8 to be \"Car\", but the file names it \"Truck\""));
    // The file gives layer 17 no name at all, which is reported like a wrong name, as an empty
    // one.
    EXPECT_TRUE(Logged("the code takes layer 17 to be \"Zombie\", but the file names it \"\""));
}

TEST_F(GameLayers, EveryLayerInUseHasAName) {
    std::vector<std::string> scenes = {"menu"};
    // Four stages of three sections make lvl_1_1 to lvl_4_3, 13 scenes with the menu.
    for (int stage = 1; stage <= 4; ++stage)
        for (int section = 1; section <= 3; ++section)
            scenes.push_back("lvl_" + std::to_string(stage) + "_" + std::to_string(section));
    for (auto& name : scenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine().scenes().LoadSceneNow(name)) << engine().scenes().lastError();
        for (auto& o : engine().scenes().GetActiveScene()->objects())
            EXPECT_NE(hw::Physics2D::LayerToName(o->layer()), "") << o->Path() << " on layer " << o->layer();
    }
    // The collision rules name their layers too.
    std::ifstream in(hw::Paths::Resource("physics.json"));
    auto settings = nlohmann::json::parse(in);
    std::vector<nlohmann::json> ruled;
    for (auto& pair : settings["ignore"]) ruled.insert(ruled.end(), pair.begin(), pair.end());
    for (auto& [layer, others] : settings["collidesOnlyWith"].items()) {
        ruled.push_back(layer);
        ruled.insert(ruled.end(), others.begin(), others.end());
    }
    // If a rule key were missing, the loops above would gather nothing and the check below could
    // not fail, so a minimum count is required.
    EXPECT_GT(ruled.size(), 8u);
    for (auto& l : ruled)
        EXPECT_TRUE(l.is_string() && hw::Physics2D::NameToLayer(l.get<std::string>()) >= 0) << l.dump();
}

}  // namespace
