// Every reader of a file from outside the program meets the same damage: a folder where the file
// should be, a file too long to be one of ours, nesting deeper than any real file, values of the
// wrong kind. None of them may end the game; each says which file is wrong and goes on with a
// safe default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Script.h"
#include "localization/LocalizationManager.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/SceneFile.h"
#include "platform/host/HostSettings.h"
#include "platform/physics/Physics2D.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"
#include "state/UnlockedUpdateLevels.h"
#include "support/GameTest.h"

namespace {
namespace fs = std::filesystem;

std::string AllLogged() {
    std::string all;
    for (const std::string& line : hw::Log::Captured()) all += line + "\n";
    return all;
}

struct Reader {
    const char* name;
    const char* file;  // below the resource folder
    // Reads the file as the game does; returns what it reported (its error and its log lines)
    // and whether it fell back on its default.
    std::function<bool(std::string& said)> read;
    std::string wrongKind;  // sound JSON that holds a value of the wrong kind
    bool namesFile = true;
};

bool SceneFails(const std::string& name, std::string& said) {
    hw::SceneReadResult r = hw::ReadSceneFile(name, -1);
    said = r.error;
    return r.scene == nullptr;
}

const Reader kReaders[] = {
    {"scene", "scenes/bad.json", [](std::string& said) { return SceneFails("bad", said); },
     R"({"objects": [{"name": "a", "children": 5}]})"},
    {"prefab", "prefabs/bad.json",
     [](std::string& said) {
         std::ofstream(hw::Paths::Resource("scenes/uses.json")) << R"({"objects": [{"prefab": "prefabs/bad.json"}]})";
         return SceneFails("uses", said);
     },
     R"({"name": 5})"},
    {"skeleton", "skeletons/bad.json",
     [](std::string& said) { return hw::LoadSkeletonData("skeletons/bad.json", said) == nullptr; },
     R"({"bones": [{"name": "root", "length": "long"}]})"},
    {"build order", "scenes/build.json",
     [](std::string& said) {
         hw::SceneManager scenes;
         bool empty = scenes.buildOrder().empty();
         said = AllLogged();
         return empty;
     },
     R"({"scenes": "menu"})"},
    {"physics settings", "physics.json",
     [](std::string& said) {
         bool loaded = hw::Physics2D::LoadSettings(hw::Paths::Resource("physics.json"));
         said = AllLogged();
         // The default: every layer collides with every other.
         return !loaded && hw::Physics2D::LayersCollide(3, 9);
     },
     R"({"layers": {"0": 5}})"},
    {"host settings", "host.json",
     [](std::string& said) {
         hw::HostSettings::Reload();
         bool hidden = !hw::HostSettings::Get().Shows("email");
         said = AllLogged();
         return hidden;
     },
     R"({"panels": {"email": "yes"}, "mailUser": "x"})"},
    {"text resource", "localized_texts/text.xml",
     [](std::string& said) {
         LocalizationManager::i().initStrings();
         said = AllLogged();
         return true;
     },
     ""},
    {"script", "script.json",
     [](std::string& said) {
         hw::ScriptReadResult r = hw::ReadScript(hw::Paths::Resource("script.json").string());
         said = r.error;
         return r.steps.empty() && !r.error.empty();
     },
     R"([[0.5, "key", 5, "tap"]])"},
    // Its caller names the file; the reader says what is wrong.
    {"old upgrade file", "unlockedUpdates.data",
     [](std::string& said) {
         UnlockedUpdateLevelsRead r = UnlockedUpdateLevels::ReadFile(hw::Paths::Resource("unlockedUpdates.data"));
         said = r.error;
         return !r.levels && !r.error.empty();
     },
     "", false},
};

enum class Damage { Folder, TooLong, TooDeep, WrongKind };
const char* Named(Damage d) {
    switch (d) {
        case Damage::Folder: return "a folder in its place";
        case Damage::TooLong: return "too long";
        case Damage::TooDeep: return "nested too deep";
        case Damage::WrongKind: return "a value of the wrong kind";
    }
    return "";
}

class DamagedFiles : public hwtest::GameTest {
protected:
    void SetUp() override {
        for (const char* sub : {"scenes", "prefabs", "skeletons", "localized_texts"}) fs::create_directories(root / sub);
        hw::Paths::SetResourceDir(root);
        hw::Log::Capture(true);
    }
    void TearDown() override {
        // Put the settings read from the damaged files back for the tests after this one.
        hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
        hw::Physics2D::LoadSettings(hw::Paths::Resource("physics.json"));
        hw::HostSettings::Reload();
    }
    const fs::path root = hwtest::TestDir() / "resources";
};

TEST_F(DamagedFiles, NoneEndsTheGameEachIsNamedAndTheDefaultHolds) {
    for (const Reader& r : kReaders) {
        for (Damage d : {Damage::Folder, Damage::TooLong, Damage::TooDeep, Damage::WrongKind}) {
            if (d == Damage::WrongKind && r.wrongKind.empty()) continue;
            SCOPED_TRACE(std::string(r.name) + ", " + Named(d));
            const fs::path file = root / r.file;
            fs::remove_all(file);
            if (d == Damage::Folder) {
                fs::create_directory(file);
            } else if (d == Damage::TooLong) {
                // A hole of a file: long, but it costs no disk.
                std::ofstream(file) << "[";
                ASSERT_EQ(::truncate(file.c_str(), off_t(hw::kMostFileBytes) + 1), 0);
            } else if (d == Damage::TooDeep) {
                std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']');
            } else {
                std::ofstream(file) << r.wrongKind;
            }
            hw::Log::ClearCaptured();
            std::string said;
            EXPECT_TRUE(r.read(said)) << "the default holds";
            if (r.namesFile) {
                EXPECT_NE(said.find(r.file), std::string::npos) << said;
            }
            if (d == Damage::Folder) {
                EXPECT_NE(said.find("is a folder, not a file"), std::string::npos) << said;
            } else if (d == Damage::TooLong) {
                EXPECT_NE(said.find("bytes long, more than"), std::string::npos) << said;
            }
        }
    }
}

// Children inside children, deeper than any scene is made, are refused before they are walked.
TEST_F(DamagedFiles, ASceneNestedThousandsDeepIsRefusedWithoutRecursion) {
    std::string objects = "{\"name\": \"x\"}";
    for (int i = 0; i < 5000; ++i) objects = "{\"name\": \"x\", \"children\": [" + objects + "]}";
    std::ofstream(root / "scenes" / "deep.json") << "{\"objects\": [" << objects << "]}";
    std::string said;
    EXPECT_TRUE(SceneFails("deep", said));
    EXPECT_NE(said.find("deep.json: nested deeper than"), std::string::npos) << said;
}

// Sprites and sounds named by a scene stay below the resource folder, as prefabs and skeletons do.
TEST_F(DamagedFiles, APictureNamedOutsideTheResourcesIsRefused) {
    std::ofstream(root / "scenes" / "out.json")
        << R"({"objects": [{"name": "x", "components": [{"type": "SpriteRenderer", "sprite": "../../x.svg"}]}]})";
    std::string said;
    EXPECT_TRUE(SceneFails("out", said));
    EXPECT_NE(said.find("\"../../x.svg\" must be a path below resources/"), std::string::npos) << said;
}

}  // namespace
