/*
 * Runs scene changes on a headless engine and watches what comes up: splash to menu, menu to a
 * level section, level back to the menu, and the ways that fail. A test asks for a target, runs
 * frames, then looks at the active scene, the loader's bar and overlay, and the log.
 * SceneController::sceneToLoad carries the target across the loading scene. A scene asked for
 * through the router only arrives at a later load step, so a frame must run before it is looked
 * for. Fades and waits are measured in game time, reads held by a gate on the wall clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "level/LevelController.h"
#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/util/Paths.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/SceneController.h"
#include "state/SceneLoader.h"
#include "support/EngineTest.h"
#include "support/GatedReader.h"
#include "support/LocalizationTest.h"

namespace {

class Routing : public hwtest::EngineTest {
protected:
    // Gives an empty name when no scene is active, so a comparison fails in the test instead of
    // following a null pointer.
    std::string Active() {
        hw::Scene* s = engine().scenes().GetActiveScene();
        return s ? s->name() : "";
    }
    bool Loaded(const std::string& name) { return engine().scenes().GetSceneByName(name) != nullptr; }
    // Takes the first SceneLoader among the active scene's objects. It needs an active scene, and
    // the pointer it gives is only good while that scene is loaded.
    SceneLoader* Loader() {
        hw::Scene* s = engine().scenes().GetActiveScene();
        for (auto& o : s->objects())
            if (auto* l = o->GetComponent<SceneLoader>()) return l;
        return nullptr;
    }
    // Frames until the scene is active, at most the frames of `seconds`; the game time it took.
    double RunUntilActive(const std::string& name, double seconds) {
        // The limit is counted in frames but the result is read off the game clock, so frames run
        // at time scale 0 use up the limit and add nothing to the result. If the scene never
        // comes, FramesUntil fails the test and the time is still returned.
        const double start = engine().clock().time();
        FramesUntil([&] { return Active() == name; }, seconds, "the scene " + name);
        return engine().clock().time() - start;
    }
    // Frames a millisecond apart, while a read runs on its own thread, until the scene is active
    // (at most ten seconds of the clock on the wall).
    bool UntilActiveAfterRead(const std::string& name) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Active() != name && std::chrono::steady_clock::now() < end) {
            engine().RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Active() == name;
    }
    // The expected times below are built on a headless frame of a thirtieth of a second. FramesIn
    // asks the clock for its frame time instead, so a change there has to be matched here.
    static constexpr double kFrame = 1.0 / 30;
};

TEST_F(Routing, TheSplashChoosesTheLanguageShowsItsLogoAndShowsTheMenuReadBehindItAtSixSeconds) {
    loctest::LocaleEnv env;
    // The locale has to stand before the splash is loaded, because the language is already checked
    // straight after the load, with no frame run.
    env.Set(nullptr, nullptr, "de_DE.UTF-8");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("splash")) << engine().scenes().lastError();
    EXPECT_EQ(TextManager::languageIdx, 1) << "chosen as the splash is made";
    auto* logo = hw::GameObject::Find("Canvas/Logo")->GetComponent<hw::Image>();
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->color.a, 0);
    EXPECT_LT(logo->transform().localScale().x, 1);

    // The logo fades in over the second from 2 s to 3 s, so 2.5 s is half way and alpha is 0.5. A
    // frame moves alpha by about 0.033, and the tolerance of 0.05 allows one and a half frames.
    hwtest::RunGameSeconds(engine(), 2.5);
    EXPECT_NEAR(logo->color.a, 0.5f, 0.05f) << "showing from 2 s to 3 s";
    // This reaches about 3.05 s, just past the end of the fade, while the logo is still short of
    // its full size.
    hwtest::RunGameSeconds(engine(), 0.55);
    EXPECT_FLOAT_EQ(logo->color.a, 1) << "fully visible 3 s after the start";
    EXPECT_LT(logo->transform().localScale().x, 1) << "still growing";
    hwtest::RunGameSeconds(engine(), 0.5);
    EXPECT_FLOAT_EQ(logo->transform().localScale().x, 1);
    // Runs to an absolute time by subtracting the clock, so what the earlier runs overshot does
    // not add up.
    hwtest::RunGameSeconds(engine(), 5.5 - engine().clock().time());
    EXPECT_NEAR(logo->color.a, 0.5f, 0.05f) << "going from 5 s to 6 s";
    EXPECT_EQ(Active(), "splash");
    // The menu is read behind the logo and held back; its loader shows nothing of it.
    EXPECT_EQ(SceneController::sceneToLoad, "menu");
    SceneLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->loadOperation());
    EXPECT_GE(loader->loadOperation()->progress(), 0.9f);
    EXPECT_FALSE(loader->fadeOverlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(loader->progressBar->fillAmount, 0);

    // The desktop's language changes meanwhile: the menu keeps the splash's choice.
    env.Set(nullptr, nullptr, "fr_FR.UTF-8");
    // One frame past 6 s, so that the last step of the fade has been drawn before alpha is
    // compared with 0.
    hwtest::RunGameSeconds(engine(), 6.0 + kFrame - engine().clock().time());
    EXPECT_FLOAT_EQ(logo->color.a, 0);
    const double took = RunUntilActive("menu", 3);
    EXPECT_EQ(Active(), "menu");
    EXPECT_NEAR(took, 2 * kFrame, kFrame / 2)
        << "as the logo goes (the loader's frame and the load step's), without the bar or its fades";
    EXPECT_EQ(TextManager::languageIdx, 1);
    EXPECT_FALSE(Loaded("splash"));
    EXPECT_NE(hw::GameObject::Find("GameController"), nullptr);
}

TEST_F(Routing, PlayGameGoesThroughTheLoadingSceneWithItsBarHoldAndFades) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
    // Level 3 and section 2 give the name "lvl_3_2": the level comes first, then the section.
    GameData::SetActualLevelId(3);
    GameData::SetActualSectionId(2);
    GameController::PlayGame();
    EXPECT_EQ(SceneController::sceneToLoad, "lvl_3_2");
    EXPECT_EQ(Active(), "menu") << "the loading scene comes at the next load step";
    engine().RunFrame();
    ASSERT_EQ(Active(), "menuToGameLoadingScene");
    SceneLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->sceneToLoad, "lvl_3_2");
    EXPECT_EQ(loader->loadingScene(), engine().scenes().GetActiveScene());
    ASSERT_TRUE(loader->progressBar && loader->fadeOverlay);
    EXPECT_FLOAT_EQ(loader->progressBar->fillAmount, 0);
    EXPECT_FLOAT_EQ(loader->fadeOverlay->color.a, 1);

    // Frame by frame: the bar never shows more than the held 0.9 until it fills at the end of the
    // read, then stays full; the overlay clears, and closes again before the section comes.
    float barBeforeFull = 0, fullAt = -1, clearAt = -1, closedAt = -1;
    // Times in the loop count from here, where the loading scene has just become active. A mark of
    // -1 means that its event has not been seen yet.
    const double start = engine().clock().time();
    // The frame count bounds the loop at five seconds' worth of frames, in case the loading scene
    // never leaves.
    for (int frames = FramesIn(5); Loaded("menuToGameLoadingScene") && frames > 0; --frames) {
        engine().RunFrame();
        // The frame just run may have removed the loading scene and the loader with it, so this
        // has to come before the loader is read again.
        if (!Loaded("menuToGameLoadingScene")) break;
        const float t = float(engine().clock().time() - start);
        const float bar = loader->progressBar->fillAmount, alpha = loader->fadeOverlay->color.a;
        if (bar < 1) barBeforeFull = std::max(barBeforeFull, bar);
        // Only the first full frame is stored. The operation still reports 0.9 then, so the bar's
        // last tenth comes from the loader and not from the read.
        if (bar == 1 && fullAt < 0) {
            fullAt = t;
            ASSERT_TRUE(loader->loadOperation());
            EXPECT_FLOAT_EQ(loader->loadOperation()->progress(), 0.9f);
            EXPECT_FALSE(Loaded("lvl_3_2")) << "the activation is held";
        }
        if (fullAt >= 0) {
            EXPECT_FLOAT_EQ(bar, 1);
        }
        if (alpha == 0 && clearAt < 0) clearAt = t;
        // The overlay starts at alpha 1, so a closed overlay only counts after it has been seen
        // clear. Without that condition the first frame would pass for the closing fade.
        if (clearAt >= 0 && alpha == 1 && closedAt < 0) closedAt = t;
        EXPECT_FALSE(Loaded("lvl_3_2")) << "at " << t << " s";
    }
    const float goneAt = float(engine().clock().time() - start);
    EXPECT_LE(barBeforeFull, 0.9f);
    // The expected time is 0.25 + 0.033 = 0.283 s, give or take 0.05 s.
    EXPECT_NEAR(clearAt, 0.25f + kFrame, 1.5 * kFrame) << "the fade in, a frame after the start";
    EXPECT_GE(closedAt, fullAt + 0.5f - kFrame) << "the full bar held 0.25 s, then a fade of 0.25 s";
    // Each wait ends on the first frame past it; the activation comes at the next load step.
    EXPECT_GE(goneAt - fullAt, 0.5f);
    // Three frames are a tenth of a second, so the scene has to go between 0.5 s and 0.6 s after
    // the bar filled.
    EXPECT_LE(goneAt - fullAt, 0.5f + 3 * kFrame);

    EXPECT_EQ(Active(), "lvl_3_2");
    EXPECT_EQ(engine().scenes().sceneCount(), 1) << "the loading scene went with the activation";
    // The section gets one frame of its own before its controller is looked up.
    engine().RunFrame();
    EXPECT_TRUE(LevelController::Instance.get());
}

TEST_F(Routing, LeavingAPausedLevelRunsTheClockAgainBeforeTheMenuLoads) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_1"));
    engine().RunFrame();
    // Stops the game clock as a pause does. The waiting below counts frames, so a clock left at 0
    // would fail the test and not hang it.
    hw::Time::SetTimeScale(0);
    SceneController::LoadScene("menu", SceneController::LoadingScene::GameToMenu);
    // The priority is checked before a frame runs, so the call itself has to set it.
    EXPECT_EQ(engine().scenes().backgroundLoadingPriority, hw::ThreadPriority::High);
    engine().RunFrame();
    EXPECT_EQ(Active(), "gameToMenuLoadingScene");
    EXPECT_FLOAT_EQ(hw::Time::timeScale(), 1);
    RunUntilActive("menu", 3);
    EXPECT_EQ(Active(), "menu");
    EXPECT_FLOAT_EQ(hw::Time::timeScale(), 1);
}

TEST_F(Routing, TheRouterOpensTheLoadingSceneOfTheWayAndNothingForAnUnknownWay) {
    struct Case {
        SceneController::LoadingScene way;
        const char* target;
        const char* opens;
    };
    // The field opens holds the scene expected after one frame. The value 7 is neither of the two
    // ways above it: no loading scene comes up, and the active scene is called "menu".
    for (const Case& c : {Case{SceneController::LoadingScene::MenuToGame, "lvl_4_1", "menuToGameLoadingScene"},
                          Case{SceneController::LoadingScene::GameToMenu, "menu", "gameToMenuLoadingScene"},
                          Case{static_cast<SceneController::LoadingScene>(7), "menu", "menu"}}) {
        // Each case starts from the menu, so the loading scene of the case before cannot be taken
        // for its own.
        ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
        SceneController::LoadScene(c.target, c.way);
        // The target is recorded in all three cases, the unknown way included.
        EXPECT_EQ(SceneController::sceneToLoad, c.target);
        engine().RunFrame();
        EXPECT_EQ(Active(), c.opens) << c.target;
    }
}

TEST_F(Routing, AnUnknownTargetIsNamedAndTheLoadingSceneGoesToTheMenu) {
    SceneController::LoadScene("lvl_9_9", SceneController::LoadingScene::MenuToGame);
    RunUntilActive("menu", 3);
    EXPECT_EQ(Active(), "menu");
    EXPECT_TRUE(Logged("unknown scene 'lvl_9_9'"));
    EXPECT_TRUE(Logged("cannot load the scene 'lvl_9_9'"));
    // The fallback also replaces the shared target, so the name that failed does not stay behind.
    EXPECT_EQ(SceneController::sceneToLoad, "menu");
}

TEST_F(Routing, ATargetThatFailsToReadIsNamedAndTheLoadingSceneGoesToTheMenu) {
    // Only the section's read fails. The other names go to the real reader, because the loading
    // scene and the menu still have to come up.
    hw::SceneManager::SetReader([](const std::string& name, int index, const hw::ReadProgress& progress) {
        if (name == "lvl_2_2") return hw::SceneReadResult{nullptr, "lvl_2_2.json: broken for the test", nullptr};
        return hw::ReadSceneFile(name, index, progress);
    });
    SceneController::LoadScene("lvl_2_2", SceneController::LoadingScene::MenuToGame);
    RunUntilActive("menu", 3);
    // The reader is set on the class and not on this engine, so the real one is put back before
    // the checks.
    hw::SceneManager::SetReader(
        [](const std::string& n, int i, const hw::ReadProgress& p) { return hw::ReadSceneFile(n, i, p); });
    EXPECT_EQ(Active(), "menu");
    EXPECT_TRUE(Logged("lvl_2_2.json: broken for the test"));
    EXPECT_TRUE(Logged("the scene 'lvl_2_2' did not load; loading 'menu' instead"));
}

TEST_F(Routing, TheBarFollowsTheReadWhileTheFramesRun) {
    hwtest::GatedReader reader;
    // Lets frames go on while a read is still under way; the bar could not be watched part way
    // otherwise.
    engine().scenes().waitsForReads = false;
    SceneController::LoadScene("lvl_1_1", SceneController::LoadingScene::MenuToGame);
    reader.Open();  // the loading scene itself is read at once
    engine().RunFrame();
    ASSERT_EQ(Active(), "menuToGameLoadingScene");
    // The read gets its own gate from now on.
    hwtest::GatedReader section;
    SceneLoader* loader = Loader();
    // Gives the loader frames to start reading the section before the gate lets a part of it
    // through.
    engine().RunFrames(2);
    for (float share : {0.25f, 0.5f, 0.75f}) {
        section.Let(share);
        engine().RunFrames(3);
        // The bar shows the share scaled to the held 0.9: 0.25 gives 0.225, 0.5 gives 0.45 and
        // 0.75 gives 0.675.
        EXPECT_NEAR(loader->progressBar->fillAmount, 0.9f * share, 1e-4);
        EXPECT_EQ(Active(), "menuToGameLoadingScene");
    }
    section.Open();
    // The rest of the read takes real time, so this waits on the wall clock and not for a number
    // of frames.
    EXPECT_TRUE(UntilActiveAfterRead("lvl_1_1"));
}

TEST_F(Routing, AMenuNotReadByTheEndOfTheLogoShowsTheBarAndItsFades) {
    hwtest::GatedReader reader;
    engine().scenes().waitsForReads = false;
    reader.Open();  // the splash itself is read at once
    ASSERT_TRUE(engine().scenes().LoadSceneNow("splash"));
    hwtest::GatedReader menu;  // the menu's read waits for the test
    // The gate stays shut past the end of the logo at 6 s, which is what brings up the bar here.
    // In the first test the read was done by then and the overlay stayed inactive.
    hwtest::RunGameSeconds(engine(), 6.0 + kFrame);
    SceneLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->fadeOverlay->gameObject()->activeSelf()) << "the bar shows";
    menu.Let(0.5f);
    engine().RunFrames(3);
    // Half of the read gives 0.9 * 0.5 = 0.45. A read begun anew at this point would not be half
    // done.
    EXPECT_NEAR(loader->progressBar->fillAmount, 0.45f, 1e-4) << "and follows the read it did not start again";
    EXPECT_EQ(Active(), "splash");
    menu.Open();
    EXPECT_TRUE(UntilActiveAfterRead("menu"));
}

TEST_F(Routing, TheBuildOrderStartsWithTheSplashAndHoldsEveryScene) {
    auto& scenes = engine().scenes();
    const auto& order = scenes.buildOrder();
    // The splash, the menu, two loading scenes and 4 * 3 sections make 16.
    ASSERT_EQ(order.size(), 16u);
    EXPECT_EQ(order[0], "splash");
    EXPECT_EQ(order[1], "menu") << "the advert bridge's start loads position 1";
    EXPECT_EQ(scenes.BuildIndexOf("menuToGameLoadingScene"), 2);
    EXPECT_EQ(scenes.BuildIndexOf("gameToMenuLoadingScene"), 3);
    for (int stage = 1; stage <= 4; ++stage)
        for (int section = 1; section <= 3; ++section) {
            const std::string name = "lvl_" + std::to_string(stage) + "_" + std::to_string(section);
            // Sections follow the four fixed scenes, three to a stage: lvl_1_1 is at 4, lvl_3_2 at
            // 4 + 2 * 3 + 1 = 11 and lvl_4_3 at 15.
            EXPECT_EQ(scenes.BuildIndexOf(name), 4 + (stage - 1) * 3 + (section - 1)) << name;
        }
    EXPECT_FALSE(Logged("build.json")) << "every entry names a scene file";
    for (int i = 0; i < int(order.size()); ++i) {
        // Loading by position ties the list to the scenes themselves: the scene that comes must
        // have both the name and the index of its place.
        ASSERT_TRUE(scenes.LoadScene(i));
        engine().RunFrame();
        ASSERT_EQ(Active(), order[size_t(i)]) << scenes.lastError();
        EXPECT_EQ(scenes.GetActiveScene()->buildIndex(), i);
    }
}

}  // namespace
