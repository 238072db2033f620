#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/window/SdlInput.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;
using hwtest::Counts;

// A level's HUD under the pause window: a gas pedal at the bottom right, a full-screen fader,
// and the window's three buttons one above the other.
class UiFocus : public hwtest::UiTest {
protected:
    // The creation order matters: the pedal comes first and the fader after it, so the fader
    // covers it, while the window made last stays reachable.
    void SetUp() override {
        UiTest::SetUp();
        gas = MakeButton("Gas", {700, -350}, {200, 200}, gasCounts);
        // Anchored to opposite corners with no size of its own, the image stretches over the whole
        // canvas.
        Rect("Fader", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<hw::Image>();
        window = Box("PauseWindow", {0, 0}, {800, 700})->gameObject();
        resume = MakeButton("Resume", {0, 200}, {400, 120}, resumeCounts, window);
        restart = MakeButton("Restart", {0, 0}, {400, 120}, restartCounts, window);
        garage = MakeButton("Garage", {0, -200}, {400, 120}, garageCounts, window);
        mark = Make("Glow", &resume->transform());
        // The mark starts hidden, so finding it active later shows that the focus turned it on.
        mark->SetActive(false);
        resume->focusMark = mark;
    }
    hw::Button *gas, *resume, *restart, *garage;
    hw::GameObject *window, *mark;
    Counts gasCounts, resumeCounts, restartCounts, garageCounts;
};

TEST_F(UiFocus, ArrowsMoveAVisibleFocusAmongTheControlsThePointerCouldReach) {
    EXPECT_EQ(ui().selected(), nullptr) << "no focus shows until the keys are used";
    KeyTap(hw::Key::Down);
    EXPECT_EQ(ui().selected(), resume) << "the focus starts at the top";
    EXPECT_TRUE(mark->activeSelf());
    // The tints are read from the laid-out items, so the layout is brought up to date after the
    // focus moved.
    ui().Layout();
    EXPECT_EQ(ItemOf(resume->graphic())->tint, resume->selectedColor);
    EXPECT_EQ(ItemOf(restart->graphic())->tint, restart->normalColor);
    struct Step {
        hw::Key key;
        hw::Button* expected;
    } steps[] = {
        {hw::Key::Down, restart}, {hw::Key::PadDown, garage},
        {hw::Key::Down, garage},  // the gas pedal lies under the fader
        {hw::Key::Right, garage}, {hw::Key::Up, restart},
    };
    // The steps build on each other, starting from resume: each expected button is where the next
    // key starts.
    for (const Step& s : steps) {
        KeyTap(s.key);
        EXPECT_EQ(ui().selected(), s.expected) << int(s.key);
    }
    // The focus ended on restart, so the mark that belongs to resume has gone out.
    EXPECT_FALSE(mark->activeSelf());

    // Enter presses the focused button down and, let go, clicks it.
    Key(hw::Key::Return, true);
    EXPECT_TRUE(restart->isPressed());
    EXPECT_EQ(restartCounts.click, 0);
    Key(hw::Key::Return, false);
    EXPECT_EQ(restartCounts.click, 1);
    KeyTap(hw::Key::PadA);
    EXPECT_EQ(restartCounts.click, 2);
    EXPECT_EQ(gasCounts.down, 0);

    // The mouse hides the focus; a focused button that goes away takes it along.
    Tap(Middle() + Vec2{0, 200});
    EXPECT_EQ(resumeCounts.click, 1);
    EXPECT_EQ(ui().selected(), nullptr);
    KeyTap(hw::Key::Down);
    garage->Select();
    window->SetActive(false);
    // The selection is checked after a frame, in which the UI can notice that the focused button
    // is no longer active.
    engine().RunFrame();
    EXPECT_EQ(ui().selected(), nullptr);
    hw::GameObject::Find("Fader")->SetActive(false);
    KeyTap(hw::Key::Down);
    EXPECT_EQ(ui().selected(), gas) << "with the window and the fader gone, the pedal can be reached";
}

TEST_F(UiFocus, NamedNeighboursAndControlsOutOfNavigation) {
    resume->navigation = hw::Navigation::Explicit;
    resume->selectOnUp = garage;
    // In Explicit mode a null neighbour means the key does nothing, rather than falling back to
    // the automatic search.
    resume->selectOnDown = nullptr;
    restart->navigation = hw::Navigation::None;
    resume->Select();
    KeyTap(hw::Key::Down);
    EXPECT_EQ(ui().selected(), resume) << "no neighbour named below";
    KeyTap(hw::Key::Up);
    EXPECT_EQ(ui().selected(), garage) << "the named neighbour, far or not";
    // garage is still Automatic, so this searches upwards, passes restart and lands on resume.
    KeyTap(hw::Key::Up);
    EXPECT_EQ(ui().selected(), resume) << "the automatic search passes a control out of navigation";
    restart->interactable = false;
    // Back in navigation but not interactable, so from here on restart can be passed over for that
    // reason alone.
    restart->navigation = hw::Navigation::Automatic;
    // resume is still Explicit with nothing named below, so the focus stays until its mode changes
    // too.
    KeyTap(hw::Key::Down);
    EXPECT_EQ(ui().selected(), resume);
    resume->navigation = hw::Navigation::Automatic;
    KeyTap(hw::Key::Down);
    EXPECT_EQ(ui().selected(), garage) << "and one that is not interactable";
}

TEST_F(UiFocus, BackGoesToTheNewestOpenWindow) {
    std::vector<std::string> heard;
    auto* settings = Box("Settings", {0, 0}, {200, 200})->gameObject();
    ui().PushBackHandler(window->GetComponent<hw::Image>(), [&] { heard.push_back("pause"); });
    // Pushed after the pause window's handler, so this one is asked first while its window is
    // active.
    int id = ui().PushBackHandler(settings->GetComponent<hw::Image>(), [&] { heard.push_back("settings"); });
    KeyTap(hw::Key::Escape);
    EXPECT_TRUE(heard == std::vector<std::string>{"settings"});
    settings->SetActive(false);
    KeyTap(hw::Key::PadB);
    EXPECT_TRUE(heard == (std::vector<std::string>{"settings", "pause"})) << "a closed window hears nothing";
    // Settings is open again, so it is the removal by id, not a closed window, that lets pause
    // hear the next Escape.
    settings->SetActive(true);
    ui().RemoveBackHandler(id);
    // The key is held rather than tapped, because backHandled is true for the press and false
    // again after the release.
    Key(hw::Key::Escape, true);
    EXPECT_TRUE(ui().backHandled());
    EXPECT_EQ(heard.back(), "pause");
    Key(hw::Key::Escape, false);
    EXPECT_FALSE(ui().backHandled());
    window->SetActive(false);
    Key(hw::Key::Escape, true);
    EXPECT_FALSE(ui().backHandled()) << "with no window open, Esc is the app's again";
    // One from settings and two from pause; the last Escape added none.
    EXPECT_EQ(heard.size(), 3u);
}

// Keys as SDL reports them, through the one translation the window and scripted runs use;
// several events may come before a frame takes them.
class UiFocusKeys : public UiFocus {
protected:
    void Sdl(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        sdl.Handle(e, engine());
    }
    hw::SdlInput sdl;
};

TEST_F(UiFocusKeys, EveryQuickTapAndEveryRepeatOfAHeldArrowMovesTheFocus) {
    resume->Select();
    // Two taps of Down within one frame (12 ms apart at 30 frames a second).
    Sdl(SDLK_DOWN, true), Sdl(SDLK_DOWN, false), Sdl(SDLK_DOWN, true), Sdl(SDLK_DOWN, false);
    engine().RunFrame();
    EXPECT_EQ(ui().selected(), garage);
    // Up held: its press, then the keyboard's repeats, one step each.
    Sdl(SDLK_UP, true);
    engine().RunFrame();
    EXPECT_EQ(ui().selected(), restart);
    Sdl(SDLK_UP, true, true);
    engine().RunFrame();
    EXPECT_EQ(ui().selected(), resume);
    Sdl(SDLK_UP, false);
    Sdl(SDLK_DOWN, true), Sdl(SDLK_DOWN, true, true);
    engine().RunFrame();
    EXPECT_EQ(ui().selected(), garage) << "a press and a repeat in one frame";
    // A repeat is no new press: Enter held down clicks once.
    Sdl(SDLK_RETURN, true), Sdl(SDLK_RETURN, true, true), Sdl(SDLK_RETURN, true, true);
    engine().RunFrame();
    Sdl(SDLK_RETURN, false);
    engine().RunFrame();
    EXPECT_EQ(garageCounts.click, 1);
}

TEST_F(UiFocusKeys, ARepeatOfAKeyThatHoldsAButtonMovesNoFocus) {
    hw::GameObject::Find("Fader")->SetActive(false);
    window->SetActive(false);
    Counts tiltCounts;
    hw::Button* tilt = MakeButton("Tilt", {-700, -350}, {200, 200}, tiltCounts);
    tilt->BindKey(hw::Key::Left);
    gas->Select();
    Sdl(SDLK_LEFT, true);
    engine().RunFrame();
    Sdl(SDLK_LEFT, true, true), Sdl(SDLK_LEFT, true, true);
    engine().RunFrame();
    EXPECT_TRUE(tilt->isPressed());
    EXPECT_EQ(tiltCounts.down, 1);
    EXPECT_EQ(ui().selected(), gas) << "the held pedal's key is the pedal's";
}

// A card of the host drawn over everything, in a canvas of its own above the game's.
class UiFocusUnderACard : public UiFocus {
protected:
    void SetUp() override {
        UiFocus::SetUp();
        auto* o = Make("Card");
        auto* c = o->AddComponent<hw::Canvas>();
        c->sortingOrder = 100;
        card = o;
        auto* rt = Rect("Cover", o, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        rt->gameObject()->AddComponent<hw::Image>();
    }
    hw::GameObject* card = nullptr;
};

TEST_F(UiFocusUnderACard, TheCardOnTopTakesBackAndEnterBeforeTheWindowBelow) {
    std::vector<std::string> heard;
    // The card asked first, the window it covers after it (a pause that the card's focus loss
    // opened): the card is on top, so it goes first all the same.
    ui().PushBackHandler(card->GetComponent<hw::Canvas>(), [&] { heard.push_back("card"); });
    ui().PushBackHandler(window->GetComponent<hw::Image>(), [&] { heard.push_back("pause"); });
    resume->Select();
    KeyTap(hw::Key::Escape);
    KeyTap(hw::Key::PadB);
    EXPECT_EQ(heard, (std::vector<std::string>{"card", "card"}));
    KeyTap(hw::Key::Return);
    KeyTap(hw::Key::PadA);
    EXPECT_EQ(resumeCounts.click, 0) << "the focused Resume lies under the card";
    KeyTap(hw::Key::Down);
    EXPECT_EQ(ui().selected(), resume) << "nothing under the card takes the focus";

    card->SetActive(false);
    KeyTap(hw::Key::Escape);
    KeyTap(hw::Key::Return);
    EXPECT_EQ(heard.back(), "pause");
    EXPECT_EQ(resumeCounts.click, 1);
}

}  // namespace
