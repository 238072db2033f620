#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/host/HostOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/SdlInput.h"
#include "services/AD.h"
#include "support/HostTest.h"
#include "support/SectionTest.h"

namespace {

// A section as a player meets it with the desktop host's card: an engine that is not headless
// (with no window to draw in), so the card shows, and keys that come as SDL's events through
// the one translation the window uses.
class CardOverLevel : public hwtest::SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        engine_.reset();
        engine_ = std::make_unique<hw::Engine>(
            hw::EngineOptions{.headless = false, .audio = hw::EngineOptions::Audio::Silent});
        scene_ = engine_->scenes().CreateScene("test");
        host = hwtest::UseDesktopHost(hw::HostAnswer::Interactive, nullptr, hw::AdvertLimits::None());
        hw::GameObject* ad = Make("AD");
        ad->AddComponent<AD>();
        hw::DontDestroyOnLoad(ad);
        LoadSection(1, 1);
        Seconds(2);
    }
    // A key, or a controller's button when `pad` is one.
    struct Control {
        const char* name;
        SDL_Keycode key;
        int pad = -1;
        bool back = false;  // Esc's kind (else Enter's)
    };
    void Press(const Control& c) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            if (c.pad >= 0) {
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.button = Uint8(c.pad);
            } else {
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = c.key;
            }
            sdl.Handle(e, engine());
            Frames(1);
        }
    }
    void Press(SDL_Keycode key) { Press(Control{"", key}); }
    bool CardUp() {
        hw::GameObject* card = hw::GameObject::Find("HostOverlay/Card");
        return card && card->activeInHierarchy();
    }
    bool Closable() { return hw::GameObject::Find("HostOverlay/Card/Close") != nullptr; }
    void RealSeconds(double s) { Frames(int(s * 30 + 0.5)); }

    std::shared_ptr<hw::DesktopHost> host;
    hw::SdlInput sdl;
};

// Esc opens the pause window, whose advert request brings the card over it: until the card can
// be closed no key reaches the window below; then Esc or Enter (a controller's B or A) closes
// the card alone, and the pause window, still open, is the next to hear Esc.
TEST_F(CardOverLevel, EscAndEnterCloseTheCardAndNothingBelowActs) {
    const Control controls[] = {{"Esc", SDLK_ESCAPE, -1, true},
                                {"Enter", SDLK_RETURN},
                                {"B", 0, SDL_CONTROLLER_BUTTON_B, true},
                                {"A", 0, SDL_CONTROLLER_BUTTON_A}};
    for (const Control& close : controls) {
        SCOPED_TRACE(close.name);
        Press(SDLK_ESCAPE);
        ASSERT_TRUE(ui().isPaused);
        ASSERT_TRUE(CardUp()) << "the pause advert";
        const int pauseRequests = hwtest::CountCalls(*host, "ShowPauseAD");

        RealSeconds(1);
        ASSERT_FALSE(Closable());
        for (const Control& c : controls) Press(c);
        EXPECT_TRUE(CardUp());
        EXPECT_TRUE(ui().isPaused) << "neither Esc nor the hidden Resume closed the pause window";

        RealSeconds(1.2);
        ASSERT_TRUE(Closable());
        if (!close.back) {
            // A click beside the card's button takes the keyboard's focus away from it: Enter
            // and A close the card all the same.
            engine().input().PostPointer({20, 20}, true);
            Frames(1);
            engine().input().PostPointer({20, 20}, false);
            Frames(1);
            ASSERT_EQ(engine().ui().selected(), nullptr);
        }
        Press(close);
        EXPECT_FALSE(CardUp());
        if (close.back) {
            EXPECT_EQ(engine().ui().selected(), ui().resumeButton) << "the focus is back on the window below";
        }
        RealSeconds(1);
        EXPECT_TRUE(ui().isPaused) << "the pause window stays";
        EXPECT_EQ(hw::Time::timeScale(), 0.0f);
        EXPECT_EQ(hwtest::CountCalls(*host, "ShowPauseAD"), pauseRequests) << "nor did it close and open again";

        Press(SDLK_ESCAPE);
        RealSeconds(0.5);
        EXPECT_FALSE(ui().isPaused) << "Esc is the pause window's again";
        EXPECT_EQ(hw::Time::timeScale(), 1.0f);
        EXPECT_FALSE(CardUp());
    }
}

// The periodic advert during a run: the card's focus loss pauses the run under it; the gas key
// moves nothing while the card shows.
TEST_F(CardOverLevel, TheGasKeyDoesNothingUnderTheCard) {
    car().GasDown();
    Seconds(0.5);
    car().GasUp();
    Seconds(2);
    hw::HostBridge::host().Call("Show30AD");
    Frames(2);
    ASSERT_TRUE(CardUp());
    EXPECT_TRUE(ui().isPaused);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RIGHT;
    sdl.Handle(e, engine());
    Frames(2);
    EXPECT_FALSE(ui().gasButton->isPressed());
    e.type = SDL_KEYUP;
    sdl.Handle(e, engine());
    RealSeconds(2.1);
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(CardUp());
    EXPECT_TRUE(ui().isPaused);
}

}  // namespace
