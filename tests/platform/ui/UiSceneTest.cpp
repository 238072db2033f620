/*
 * Loads a scene file with a UI in it and checks that the components take their settings from the
 * file, that scripted taps and presses reach its buttons, and that bad values are refused. Objects
 * are looked up by their path from the canvas down. Scripts go through a player that feeds SDL
 * events or direct presses to the engine frame by frame. The second test needs no scene file: it
 * builds small JSON documents and reads the error text.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "platform/engine/SceneFile.h"
#include "platform/ui/Label.h"
#include "platform/util/Paths.h"
#include "platform/window/SdlInput.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

class UiScene : public hwtest::FixtureResourcesTest {
protected:
    template <class T>
    T* Get(const char* path) {
        // Null when the path names no object, so callers assert the result before using it.
        hw::GameObject* o = hw::GameObject::Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Plays script steps into this engine as a headless run does.
    std::string Play(const std::string& steps) {
        auto read = hw::ParseScript(steps, "test script");
        EXPECT_EQ(read.error, "");
        hw::SdlInput input;
        hw::ScriptPlayer player(read.steps, [&](const SDL_Event& e) { input.Handle(e, engine()); });
        std::string error;
        // The frame budget ends a script that never finishes. Both ways of failing come back as
        // text, and an empty string means that every step was played.
        for (int frames = FramesIn(60); !player.done() && error.empty(); --frames) {
            if (frames <= 0) return "the script did not end within 60 s of frames";
            // Steps that are due go in before the frame runs, so that frame can already handle
            // their input.
            error = player.ApplyDue(engine().clock().unscaledTime(), engine());
            engine().RunFrame();
        }
        return error;
    }
};

TEST_F(UiScene, TheTestSceneBuildsItsUiFromTheFileAndScriptsPressIt) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow("ui_showcase")) << engine().scenes().lastError();
    auto* dial = Get<hw::Image>("Canvas/Dial");
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->imageType, hw::ImageType::Filled);
    EXPECT_EQ(dial->fillMethod, hw::FillMethod::Radial360);
    EXPECT_EQ(dial->fillOrigin, 2);
    auto* coins = Get<hw::Label>("Canvas/Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->alignment, hw::TextAlign::Right);
    EXPECT_EQ(coins->textLayout().glyphs.back().sprite, 0) << "the coin from the canvas's sprites";
    auto* resume = Get<hw::Button>("Canvas/Window/Resume");
    auto* locked = Get<hw::Button>("Canvas/Window/Locked");
    ASSERT_TRUE(resume && locked);
    EXPECT_FALSE(locked->interactable);
    EXPECT_EQ(Get<hw::RectTransform>("Canvas/Window/Resume")->size(), (Vec2{400, 140}));

    int resumed = 0;
    resume->onClick += [&] { ++resumed; };
    // The script's canvas points are 1080 high with the origin at the top left: the button's
    // middle is 310 up from the bottom, so 770 down from the top.
    EXPECT_EQ(Play(R"([[0.1, "pointer", 730, 770, "tap"], [0.3, "pointer", 1190, 770, "tap"]])"), "");
    // Resume is 400 wide and the tap at 730 hits it, so it cannot reach past 1130; the tap at 1190
    // misses and only one click counts.
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(Play(R"([[0, "press", "Canvas/Window/Resume"]])"), "");
    EXPECT_EQ(resumed, 2);
    // A scripted press obeys the same rule as a pointer: a button that is not interactable refuses
    // it, and the script ends with that error.
    std::string refused = Play(R"([[0, "press", "Canvas/Window/Locked"]])");
    EXPECT_NE(refused.find("cannot be pressed now"), std::string::npos) << refused;
    EXPECT_NE(Play(R"([[0, "press", "Canvas/Window/Title"]])").find("not a button"), std::string::npos);
}

TEST_F(UiScene, AnEnumerationTheFileMisspellsIsAnErrorThatListsTheChoices) {
    // A misspelt word, a number, a boolean and a reference to an object that does not exist; the
    // expected text need only occur somewhere in the error.
    struct Case {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({"type": "Image", "fillMethod": "Spiral"})", "expected one of Horizontal, Vertical, Radial360"},
        {R"({"type": "Label", "alignment": 9})", "TopLeft, Top, TopRight"},
        {R"({"type": "Button", "navigation": true})", "None, Automatic, Explicit"},
        {R"({"type": "Button", "selectOnUp": "Nowhere"})", "Nowhere"},
    };
    for (const Case& c : cases) {
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Thing", "components": [)") + c.component + "]}]}]}");
        auto read = hw::ReadSceneDocument(doc, "ui.json", "ui", 0);
        EXPECT_EQ(read.scene, nullptr);
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << read.error;
        // The path tells the scene's author which object holds the bad value.
        EXPECT_NE(read.error.find("Canvas/Thing"), std::string::npos) << read.error;
    }
}

}  // namespace
