#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/LevelController.h"
#include "localization/TextManager.h"
#include "menu/MenuTextController.h"
#include "menu/ShopController.h"
#include "menu/TutorialArrowAnimation.h"
#include "menu/TypeWriterEffect.h"
#include "platform/host/Application.h"
#include "platform/tween/TweenService.h"
#include "platform/window/SdlInput.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/MenuTest.h"
#include "support/ScreenShapes.h"

namespace {

using hw::Vec2;

constexpr const char* kSettings = "Canvas/SettingsWindow";
constexpr const char* kQuit = "Canvas/QuitWindow";
constexpr const char* kFinished = "Canvas/GameFinishedWindow";
constexpr const char* kIntroSkip = "Canvas/Intro/SkipButton";
constexpr const char* kOutroSkip = "Canvas/Outro/SkipButton";
// A window moves in or out in 0.4 s.
constexpr float kWindowMove = 0.5f;

class MenuWindows : public hwtest::MenuTest {
protected:
    // An object by its path, shown or not.
    hw::GameObject* Any(const std::string& path) {
        const size_t slash = path.find('/');
        hw::GameObject* root = hw::GameObject::Find(path.substr(0, slash));
        hw::Transform* t = root && slash != std::string::npos ? root->transform().Find(path.substr(slash + 1)) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : root;
    }
    hw::RectTransform* Rect(const std::string& path) { return Any(path)->GetComponent<hw::RectTransform>(); }
    Vec2 At(const std::string& path) { return Rect(path)->anchoredPosition; }
    float Alpha(hw::RectTransform* fader) { return fader->GetComponent<hw::Image>()->color.a; }
    std::string File(const hw::SpriteRef& s) { return s ? s->file : ""; }
    int StoredInt(std::string_view key) { return hw::PrefsStore::GetInt(key, -1); }
    hw::Button* ButtonAt(const std::string& path) { return Any(path)->GetComponent<hw::Button>(); }
    bool Moving(const std::string& path) { return engine().tweens().IsTweening(Any(path)); }

    void OpenSettings() {
        Tap("Canvas/Garage/SettingsButton");
        Wait(kWindowMove);
        ASSERT_TRUE(Active(kSettings));
    }

    // The menu as the scene starts, before anything has lifted.
    MenuController& OpenMenu() {
        EXPECT_TRUE(engine().scenes().LoadSceneNow("menu")) << engine().scenes().lastError();
        menu_ = hw::GameObject::FindWithTag("MenuController")->GetComponent<MenuController>();
        engine().RunFrame();
        return *menu_;
    }
    // Runs short frames until the cover over a story page has lifted and the typing begins.
    void UntilTypingStarts(float limit = 6) {
        for (float t = 0; t < limit && menu_->topFader->gameObject()->activeSelf(); t += 0.005f)
            engine().RunFrame(0.005f);
        ASSERT_FALSE(menu_->topFader->gameObject()->activeSelf()) << "the cover lifted";
    }
    // Plays the last section to its finish, as the run controller ends it.
    void FinishTheGame() {
        Returning(0, 4, 3);
        ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_4_3")) << engine().scenes().lastError();
        engine().RunFrames(2);
        LevelController::Instance->SectionFinished();
    }
};

// Sounds: off plays no click, on plays one; music: off fades out in 0.6 s and stops, on fades in
// to 0.7; both are stored at once and the window shows them as the next start finds them.
TEST_F(MenuWindows, TheSwitchesStoreSoundAndMusicAndOnlyASwitchedOnSoundClicks) {
    Returning(0);
    GameData::EnableMusic(false);
    LoadMenu();
    OpenSettings();
    hw::AudioSource* music = menu().musicController->musicSource;
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(menu().musicDisGO->activeSelf());
    EXPECT_FALSE(menu().soundDisGO->activeSelf());
    EXPECT_EQ(File(menu().musicBtnBg->sprite), "sprites/menu/switch_off.svg");
    EXPECT_EQ(File(menu().soundBtnBg->sprite), "sprites/menu/switch_on.svg");
    EXPECT_EQ(menu().gameNameText->text, "Hillwreck");
    EXPECT_EQ(menu().versionText->text, hw::Application::version());
    EXPECT_EQ(menu().versionText->text, HILLWRECK_VERSION);
    EXPECT_NEAR(Alpha(menu().windowFader), 0.85f, 1e-4);
    EXPECT_TRUE(Near(At(kSettings), {0, 0}));

    int clicks = SoundsPlayed();
    Tap("Canvas/SettingsWindow/SoundButton");
    EXPECT_EQ(SoundsPlayed(), clicks) << "switched off: no click";
    EXPECT_EQ(StoredInt(PrefKeys::isSoundsEnabled), 0);
    EXPECT_TRUE(menu().soundDisGO->activeSelf());
    EXPECT_EQ(File(menu().soundBtnBg->sprite), "sprites/menu/switch_off.svg");
    Tap("Canvas/SettingsWindow/MusicButton");
    EXPECT_EQ(SoundsPlayed(), clicks) << "the music switch clicks as the sounds are";
    Tap("Canvas/SettingsWindow/SoundButton");
    EXPECT_EQ(SoundsPlayed(), clicks + 1) << "switched on: one click";
    EXPECT_EQ(StoredInt(PrefKeys::isSoundsEnabled), 1);
    EXPECT_FALSE(menu().soundDisGO->activeSelf());

    // The music came on with the tap before: it fades in to 0.7.
    EXPECT_EQ(StoredInt(PrefKeys::isMusicEnabled), 1);
    EXPECT_FALSE(menu().musicDisGO->activeSelf());
    EXPECT_EQ(File(menu().musicBtnBg->sprite), "sprites/menu/switch_on.svg");
    EXPECT_TRUE(music->isPlaying());
    Wait(0.7f);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    Tap("Canvas/SettingsWindow/MusicButton");
    EXPECT_EQ(SoundsPlayed(), clicks + 2);
    EXPECT_EQ(StoredInt(PrefKeys::isMusicEnabled), 0);
    Wait(0.3f);
    EXPECT_GT(music->volume, 0.05f);
    EXPECT_LT(music->volume, 0.65f);
    EXPECT_TRUE(music->isPlaying());
    Wait(0.4f);
    EXPECT_FLOAT_EQ(music->volume, 0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(menu().musicDisGO->activeSelf());

    Tap("Canvas/SettingsWindow/CloseButton");
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kSettings));
    EXPECT_TRUE(Near(At(kSettings), {0, 900}));
    EXPECT_FALSE(menu().windowFader->gameObject()->activeSelf());
}

// Left from the first language gives the last, right from the last the first; the flag, the
// stored index and every label of the menu change at once.
TEST_F(MenuWindows, TheLanguageRollsRoundAndRelabelsTheWholeMenuAtOnce) {
    struct Case {
        int from;
        const char* arrow;
        int to;
    } cases[] = {{0, "LanguageLeft", 6}, {6, "LanguageRight", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow + std::string(" from ") + std::to_string(c.from));
        hw::PrefsStore::SetInt(PrefKeys::languageIdx, c.from);
        TextManager::InitLanguage();
        Returning(0, 2, 3);
        LoadMenu();
        MenuTextController* texts = menu().menuTextController;
        ASSERT_NE(texts, nullptr);
        const std::vector<hw::Label*> labels = {
            texts->playText,           texts->mapText,         texts->stageText,         texts->quitHeaderText,
            texts->quitQuestionText,   texts->settingsHeaderText, texts->mapGarageText,  texts->rateUsHeaderText,
            texts->rateUsLikeItText,   texts->rateUsGiveUs5Text, texts->rateUsButtonText, texts->introText,
            texts->introSkipButtonText, texts->outroText,      texts->outroSkipButtonText, texts->endGameText};
        std::vector<std::string> before;
        for (hw::Label* l : labels) {
            ASSERT_NE(l, nullptr);
            before.push_back(l->text);
        }
        OpenSettings();
        EXPECT_EQ(File(menu().languageImg->sprite), File(menu().languageSprites[size_t(c.from)]));
        const int clicks = SoundsPlayed();
        Tap(std::string(kSettings) + "/" + c.arrow);
        EXPECT_EQ(SoundsPlayed(), clicks + 1);
        EXPECT_EQ(TextManager::languageIdx, c.to);
        EXPECT_EQ(StoredInt(PrefKeys::languageIdx), c.to);
        EXPECT_EQ(File(menu().languageImg->sprite), File(menu().languageSprites[size_t(c.to)]));
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_NE(labels[i]->text, before[i]) << labels[i]->gameObject()->Path() << " still reads " << before[i];
        EXPECT_EQ(texts->stageText->text, TextManager::stageText + " 2-3");
        EXPECT_EQ(texts->settingsHeaderText->text, TextManager::settingsText);
        EXPECT_EQ(texts->quitYesButtonText->text, "YES");
    }
}

// Two windows open: the close action closes the first of its order only, never a moving one;
// Esc is the close action while one is open, and in the bare garage it offers to quit.
TEST_F(MenuWindows, TheCloseActionClosesOneStillWindowInItsOrderAndEscOffersToQuit) {
    Returning(0);
    LoadMenu();
    menu().SettingsWindowIn();
    menu().QuitWindowIn();
    int clicks = SoundsPlayed();
    menu().CloseActualWindow();
    Wait(kWindowMove);
    EXPECT_EQ(SoundsPlayed(), clicks + 1) << "the click, and nothing closed while both moved";
    EXPECT_TRUE(Active(kSettings));
    EXPECT_TRUE(Active(kQuit));

    Key(hw::Key::Escape);
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kSettings)) << "settings first";
    EXPECT_TRUE(Active(kQuit)) << "and nothing more";
    EXPECT_TRUE(Near(At(kQuit), {0, 0}));
    Key(hw::Key::Escape);
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kQuit));
    EXPECT_TRUE(Near(At(kQuit), {0, 900}));
    EXPECT_FALSE(menu().windowFader->gameObject()->activeSelf());

    // The garage's quit button, and Esc in the garage, open the quit window; its "no" closes it,
    // its "yes" ends the game.
    Tap("Canvas/Garage/QuitButton");
    Wait(kWindowMove);
    EXPECT_TRUE(Active(kQuit));
    Tap("Canvas/QuitWindow/NoButton");
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kQuit));
    EXPECT_FALSE(engine().quitRequested());
    Key(hw::Key::Escape);
    Wait(kWindowMove);
    EXPECT_TRUE(Active(kQuit));
    Key(hw::Key::Escape);
    Wait(kWindowMove);
    EXPECT_EQ(engine().ui().selected(), menu().quitButton) << "the focus goes back to what opened the window";
    Key(hw::Key::Return);
    Wait(kWindowMove);
    EXPECT_TRUE(Active(kQuit));
    Key(hw::Key::Return);
    EXPECT_TRUE(engine().quitRequested()) << "Enter answers the window's yes";
}

// At every window shape a window, the upgrade window and the play and map buttons wait wholly out
// of sight: at the places designed for 16:9, and beyond the top of the taller canvas of a narrower
// window (a 4:3 one). They come in from there and go back there.
TEST_F(MenuWindows, HiddenWindowsWaitOutOfSightAtEveryWindowShape) {
    const std::vector<std::string> moving = {kSettings, kQuit, "Canvas/Garage/UpgradeWindow",
                                             "Canvas/Garage/Buttons/PlayButton", "Canvas/Garage/Buttons/MapButton"};
    for (const hwtest::ScreenShape& shape : hwtest::kScreenShapes) {
        SCOPED_TRACE(hwtest::ShapeName(shape));
        Returning(1000);
        engine().SetScreenSize(shape.width, shape.height);
        LoadMenu();
        auto outOfSight = [&](const std::string& path) {
            hw::RectTransform* rt = Rect(path);
            Vec2 c[4];
            rt->GetCanvasCorners(c);
            const float low = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
            return low >= rt->canvas()->size().y - 0.5f;
        };
        EXPECT_TRUE(outOfSight(kSettings) || shape.width * 9 < shape.height * 16) << "as designed, wider than 4:3";
        OpenSettings();
        EXPECT_TRUE(Near(At(kSettings), {0, 0}));
        menu().CloseActualWindow();
        Wait(kWindowMove);
        Tap("Canvas/Garage/QuitButton");
        Wait(kWindowMove);
        ASSERT_TRUE(Active(kQuit));
        menu().CloseActualWindow();
        Wait(kWindowMove);
        Tap(CardPath(2));
        Wait(kWindowMove * 2);
        ASSERT_TRUE(WindowOpen());
        Tap(CardPath(2));
        Wait(kWindowMove * 2);
        for (const std::string& path : {moving[0], moving[1], moving[2]}) {
            EXPECT_FALSE(Active(path)) << path;
            EXPECT_TRUE(outOfSight(path)) << path << " waits at " << At(path).y;
        }
        // The buttons are out of sight while the upgrade window is open.
        Tap(CardPath(2));
        Wait(kWindowMove * 2);
        for (const std::string& path : {moving[3], moving[4]}) EXPECT_TRUE(outOfSight(path)) << path;
        Tap(CardPath(2));
        Wait(kWindowMove * 2);
        EXPECT_TRUE(Near(At(moving[3]), {At(moving[3]).x, 117})) << "the buttons are back";
        if (shape.width * 9 >= shape.height * 16) {
            EXPECT_TRUE(Near(At(kSettings), {0, 900})) << "16:9 and wider keep the designed place";
        }
    }
}

// No menu operation opens the rate-us window; shown by the scene, its button clicks and sends it
// up to (0, 950), and the menu fader behind it goes.
// The garage takes input from the moment it shows: nothing under the black start cover, every
// press and key while it lifts (after 1 s, for 0.4 s).
TEST_F(MenuWindows, TheGarageTakesInputFromTheMomentItsCoverStartsToLift) {
    Returning(500);
    OpenMenu();
    hwtest::RunGameSeconds(engine(), 0.8);
    Tap("Canvas/Garage/SettingsButton");
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kSettings)) << "under the black cover";
    ASSERT_FLOAT_EQ(Alpha(menu().topFader), 0) << "the cover has lifted meanwhile";

    struct Case {
        const char* what;
        std::function<void()> press;
        const char* opens;
    };
    const Case cases[] = {
        {"a tap", [&] { Tap("Canvas/Garage/SettingsButton"); }, kSettings},
        {"Esc", [&] { Key(hw::Key::Escape); }, kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMenu();
        hwtest::RunGameSeconds(engine(), 1.1);
        const float alpha = Alpha(menu().topFader);
        ASSERT_GT(alpha, 0.1f);
        ASSERT_LT(alpha, 0.9f) << "lifting";
        c.press();
        Wait(kWindowMove);
        EXPECT_TRUE(Active(c.opens));
        EXPECT_FALSE(menu().topFader->gameObject()->activeSelf()) << "lifted and put away";
        EXPECT_TRUE(menu().topFader->GetComponent<hw::Image>()->raycastTarget)
            << "it catches the pointer when used again";
    }

    // Play as it lifts: the cover comes back down from where it got and the level loads.
    OpenMenu();
    hwtest::RunGameSeconds(engine(), 1.1);
    Tap("Canvas/Garage/Buttons/PlayButton");
    const float pressed = Alpha(menu().topFader);
    EXPECT_GT(pressed, 0.5f) << "not dropped to nothing first";
    engine().RunFrame();
    EXPECT_GT(Alpha(menu().topFader), pressed);
    Wait(0.33f);
    EXPECT_GT(Alpha(menu().topFader), 0.95f);
    EXPECT_TRUE(menu().topFader->gameObject()->activeSelf()) << "the lift's end does not put it away";
    Wait(0.2f);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "menuToGameLoadingScene");
}

TEST_F(MenuWindows, TheRateUsButtonClosesItsWindow) {
    Returning(0);
    LoadMenu();
    menu().rateUsWindow->anchoredPosition = {0, 0};
    menu().rateUsWindow->gameObject()->SetActive(true);
    menu().menuFader->gameObject()->SetActive(true);
    const int clicks = SoundsPlayed();
    Tap("Canvas/RateUsWindow/RateButton");
    EXPECT_EQ(SoundsPlayed(), clicks + 1);
    Wait(kWindowMove);
    EXPECT_FALSE(Active("Canvas/RateUsWindow"));
    EXPECT_TRUE(Near(At("Canvas/RateUsWindow"), {0, 950}));
    EXPECT_FALSE(menu().menuFader->gameObject()->activeSelf());
}

// A story with n characters stays empty for a second, then shows 0, 1, 2 ... n characters at
// steps 0.02 to 0.07 s apart, holds the whole text 1.5 s, and fades away for good.
TEST_F(MenuWindows, TheIntroTypesItsStoryHoldsItAndIsShownOnce) {
    hw::PrefsStore::SetInt(PrefKeys::languageIdx, 6);  // the shortest of the seven
    TextManager::InitLanguage();
    OpenMenu();
    ASSERT_TRUE(GameData::showIntro);
    ASSERT_TRUE(Active("Canvas/Intro"));
    hw::Label* text = menu().menuTextController->introText;
    EXPECT_EQ(text->text, TextManager::introText);
    engine().RunFrame();  // the page's first frame
    EXPECT_EQ(text->maxVisibleCharacters, 0);
    UntilTypingStarts();
    EXPECT_GE(engine().clock().unscaledTime(), 3.4 - 0.05) << "the cover waited 3 s and lifted in 0.4 s";
    const int n = text->characterCount();
    ASSERT_GT(n, 10);

    // Every change of the visible count, with the time since the typing began.
    std::vector<std::pair<float, int>> changes;
    float t = 0;
    int last = 0;
    for (; t < 12 && !menu().topFader->gameObject()->activeSelf(); t += 0.005f) {
        engine().RunFrame(0.005f);
        if (text->maxVisibleCharacters != last) changes.emplace_back(t, last = text->maxVisibleCharacters);
    }
    ASSERT_EQ(int(changes.size()), n) << "1 to n, each once";
    EXPECT_GE(changes[0].first, 1.0f + 0.02f - 0.006f);
    EXPECT_LE(changes[0].first, 1.0f + 0.07f + 0.011f);
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, int(i) + 1);
        if (i == 0) continue;
        const float step = changes[i].first - changes[i - 1].first;
        EXPECT_GE(step, 0.02f - 0.006f) << i;
        EXPECT_LE(step, 0.07f + 0.011f) << i;
    }
    // The full text held for one more step and 1.5 s, then the cover comes down.
    const float held = t - changes.back().first;
    EXPECT_GE(held, 1.5f + 0.02f - 0.01f);
    EXPECT_LE(held, 1.5f + 0.07f + 0.02f);
    EXPECT_TRUE(menu().topFader->gameObject()->activeSelf());
    EXPECT_EQ(StoredInt(PrefKeys::showIntro), 0);
    Wait(0.5f);
    EXPECT_FALSE(Active("Canvas/Intro"));
    Wait(1);
    EXPECT_FALSE(menu().topFader->gameObject()->activeSelf()) << "the garage shows";

    OpenMenu();
    Wait(3);
    EXPECT_FALSE(Active("Canvas/Intro")) << "shown once";
    EXPECT_FALSE(menu().topFader->gameObject()->activeSelf());
}

// The story skips by the keys and the controller as its button does, whatever has the focus;
// Esc goes to the page, not to the menu's offer to quit.
TEST_F(MenuWindows, EnterSpaceEscAndTheControllersAOrBSkipTheIntro) {
    hw::SdlInput sdl;
    auto event = [&](SDL_Event e, bool down) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        else
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        sdl.Handle(e, engine());
        engine().RunFrame();
    };
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    };
    auto pad = [](Uint8 b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = b;
        return e;
    };
    const std::pair<const char*, SDL_Event> presses[] = {{"Esc", key(SDLK_ESCAPE)},
                                                         {"Enter", key(SDLK_RETURN)},
                                                         {"Space", key(SDLK_SPACE)},
                                                         {"A", pad(SDL_CONTROLLER_BUTTON_A)},
                                                         {"B", pad(SDL_CONTROLLER_BUTTON_B)}};
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        OpenMenu();
        TypeWriterEffect* typewriter = menu().typeWriterEffectIntro;
        UntilTypingStarts();
        Wait(1.3f);
        ASSERT_TRUE(typewriter->isTyping());
        event(press, true);
        event(press, false);
        EXPECT_FALSE(typewriter->isTyping());
        EXPECT_EQ(typewriter->textLabel->visibleCharacters(), typewriter->textLabel->characterCount());
        EXPECT_FALSE(ButtonAt(kIntroSkip)->interactable);
        Wait(kWindowMove);
        EXPECT_FALSE(Active(kQuit));
        EXPECT_TRUE(Active("Canvas/Intro")) << "held for its 1.5 s, then it leaves";
    }
}

// A fresh install: the intro, skipped, and then the tutorial in the garage, step by step.
TEST_F(MenuWindows, AFreshInstallShowsTheIntroAndThenLeadsThroughTheTutorial) {
    OpenMenu();
    TypeWriterEffect* typewriter = menu().typeWriterEffectIntro;
    hw::Label* text = typewriter->textLabel;
    UntilTypingStarts();
    Wait(1.3f);
    ASSERT_TRUE(typewriter->isTyping());
    ASSERT_LT(text->visibleCharacters(), text->characterCount());
    int clicks = SoundsPlayed();
    Tap(kIntroSkip);
    EXPECT_EQ(SoundsPlayed(), clicks + 1);
    EXPECT_FALSE(ButtonAt(kIntroSkip)->interactable);
    EXPECT_EQ(text->visibleCharacters(), text->characterCount()) << "the whole story at once";
    EXPECT_FALSE(typewriter->isTyping());
    Wait(1.35f);
    EXPECT_FALSE(menu().topFader->gameObject()->activeSelf()) << "held for 1.5 s after the step's wait";
    EXPECT_TRUE(GameData::showIntro);
    Wait(0.3f);
    EXPECT_TRUE(menu().topFader->gameObject()->activeSelf()) << "then it fades";
    EXPECT_FALSE(GameData::showIntro);
    EXPECT_EQ(StoredInt(PrefKeys::showIntro), 0);
    Wait(2);
    EXPECT_FALSE(Active("Canvas/Intro"));
    EXPECT_FALSE(menu().topFader->gameObject()->activeSelf());
    EXPECT_EQ(text->visibleCharacters(), text->characterCount()) << "the skipped story did not start again";

    // The card arrows swing about where they stand, and stop when the fuel card is tapped.
    const std::string cardArrow = "Canvas/Garage/Cards/Arrows/Arrow";
    ASSERT_TRUE(Active(cardArrow));
    auto* swing = Any("Canvas/Garage/Cards/Arrows")->GetComponent<TutorialArrowAnimation>();
    ASSERT_NE(swing, nullptr);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 30; ++i) {
        engine().RunFrame(0.02f);
        lowest = std::min(lowest, At(cardArrow).y), highest = std::max(highest, At(cardArrow).y);
    }
    EXPECT_NEAR(highest - lowest, std::abs(swing->distance.y), 1.5f) << "back and forth over its distance";

    Tap(CardPath(0));
    EXPECT_FALSE(Card(0)->selected()) << "only the fuel card reacts";
    EXPECT_FALSE(WindowOpen());
    Tap(kMap);
    Wait(1);
    EXPECT_FALSE(Active("Canvas/Map"));
    Tap(kPlay);
    Wait(0.5f);
    EXPECT_FALSE(Active("Canvas/TopFader")) << "play is locked";

    Tap(CardPath(4));
    EXPECT_FALSE(Active(cardArrow));
    EXPECT_FALSE(Moving(cardArrow)) << "hidden arrows stop";
    const Vec2 stopped = At(cardArrow);
    Wait(0.9f);
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(Near(At(cardArrow), stopped));
    EXPECT_TRUE(Active("Canvas/Garage/UpgradeWindow/BuyButton/Arrows"));
    EXPECT_TRUE(Moving("Canvas/Garage/UpgradeWindow/BuyButton/Arrows/Left"));
    EXPECT_TRUE(Moving("Canvas/Garage/UpgradeWindow/BuyButton/Arrows/Right"));
    Key(hw::Key::Escape);
    Wait(0.5f);
    EXPECT_TRUE(WindowOpen()) << "the close action leaves the tutorial's window open";
    EXPECT_FALSE(Active(kQuit));

    Tap(kBuy);
    Wait(1);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(Active("Canvas/Garage/UpgradeWindow/BuyButton/Arrows"));
    EXPECT_TRUE(Active("Canvas/Garage/Buttons/PlayButton/Arrows"));
    EXPECT_TRUE(Moving("Canvas/Garage/Buttons/PlayButton/Arrows/Arrow"));
    Tap(kPlay);
    EXPECT_FALSE(GameData::showTutorial);
    EXPECT_FALSE(Active("Canvas/Garage/Buttons/PlayButton/Arrows"));
}

// After the last section the outro plays once, then the game-finished window stands over the
// finished map, whose garage button comes free when the window closes.
TEST_F(MenuWindows, AFinishedGameShowsTheOutroOnceThenTheGameFinishedWindow) {
    FinishTheGame();
    OpenMenu();
    EXPECT_FALSE(Active("Canvas/Outro"));
    // The cover lifts, the road grows to the finish, the cover comes down and the outro is there.
    Wait(4.4f);
    ASSERT_TRUE(Active("Canvas/Outro"));
    EXPECT_EQ(menu().mapActualPositionText->text, "END");
    EXPECT_EQ(menu().typeWriterEffectOutro->textLabel->text, TextManager::outroText);
    UntilTypingStarts();
    Wait(1.2f);
    Tap(kOutroSkip);
    EXPECT_FALSE(ButtonAt(kOutroSkip)->interactable);
    Wait(1.6f + 0.4f);
    EXPECT_FALSE(Active("Canvas/Outro"));
    EXPECT_FALSE(GameData::ShowOutro());
    EXPECT_EQ(StoredInt(PrefKeys::showOutro), 0);
    EXPECT_FALSE(GameController::isLevelUp);
    EXPECT_EQ(menu().mapRoadLR->positionCount(), 13) << "the finished map";
    EXPECT_EQ(menu().mapActualPositionText->text, "S-4-3");
    ASSERT_TRUE(Active(kFinished));
    EXPECT_TRUE(Near(At(kFinished), {0, 0})) << "shown where it stands";
    EXPECT_EQ(menu().menuTextController->endGameText->text, TextManager::endGameText);
    EXPECT_TRUE(menu().menuFader->gameObject()->activeSelf());
    EXPECT_NEAR(Alpha(menu().menuFader), 0.85f, 1e-4);
    EXPECT_FALSE(menu().mapGarageBtn->interactable);

    Wait(1);
    Tap("Canvas/GameFinishedWindow/CloseButton");
    EXPECT_FALSE(menu().mapGarageBtn->interactable) << "only once the fader has lifted";
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kFinished));
    EXPECT_TRUE(Near(At(kFinished), {0, 1000}));
    EXPECT_FALSE(menu().menuFader->gameObject()->activeSelf());
    EXPECT_TRUE(menu().mapGarageBtn->interactable);
    Tap(kMapGarage);
    Wait(1.3f);
    EXPECT_FALSE(Active("Canvas/Map"));

    OpenMenu();
    Wait(6);
    EXPECT_FALSE(Active("Canvas/Outro")) << "shown once";
    EXPECT_FALSE(Active(kFinished));
    EXPECT_FALSE(Active("Canvas/Map"));
}

// The words before the shop's countdown keep their colon through a change of language, the
// relabelling the shop's own start does not see.
TEST_F(MenuWindows, TheShopsNextInKeepsItsColonAfterALanguageRoll) {
    for (const char* arrow : {"LanguageRight", "LanguageLeft"}) {
        SCOPED_TRACE(arrow);
        hw::PrefsStore::SetInt(PrefKeys::languageIdx, 0);
        TextManager::InitLanguage();
        Returning(0);
        LoadMenu();
        hw::Label* nextIn = menu().shopController->nextInText;
        ASSERT_NE(nextIn, nullptr);
        EXPECT_EQ(nextIn->text, TextManager::nextinText + ":");
        const std::string english = nextIn->text;
        OpenSettings();
        Tap(std::string(kSettings) + "/" + arrow);
        ASSERT_NE(TextManager::languageIdx, 0);
        EXPECT_NE(nextIn->text, english) << "relabelled";
        EXPECT_EQ(nextIn->text, TextManager::nextinText + ":");
    }
}

}  // namespace
