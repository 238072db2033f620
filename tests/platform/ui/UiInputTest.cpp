#include <gtest/gtest.h>

#include <SDL_events.h>

#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/window/NullRenderBackend.h"
#include "platform/window/SdlInput.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;
using hwtest::Counts;

class UiInput : public hwtest::UiTest {
protected:
    // SDL's own events, through the translation the window uses.
    void Sdl(const SDL_Event& e) { translate_.Handle(e, engine()); }
    // Sends one touch the way SDL does: first the finger event, whose position is a share of the
    // window from 0 to 1, then a mouse event in whole pixels. In a 1280 x 720 window, pixel {960,
    // 540} becomes {0.75, 0.75} for the finger.
    void Finger(Vec2 canvasPoint, bool down, SDL_FingerID finger) {
        Vec2 px = canvas().CanvasToScreen(canvasPoint);
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.fingerId = finger;
        e.tfinger.x = px.x / float(engine().screenWidth());
        e.tfinger.y = px.y / float(engine().screenHeight());
        Sdl(e);
        // SDL reports the touch a second time as a mouse click.
        SDL_Event m{};
        // The SDL_TOUCH_MOUSEID mark is what tells this copy from a real mouse. If it were taken
        // for one, the button would count the same touch twice.
        m.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.which = SDL_TOUCH_MOUSEID;
        m.button.x = int(px.x), m.button.y = int(px.y);
        Sdl(m);
    }
    // One translator sees all of a test's events in order, as it would for a window.
    hw::SdlInput translate_;
};

TEST_F(UiInput, TheTopmostGraphicThatCatchesThePointerTakesThePress) {
    Counts under, over;
    Vec2 m = Middle();
    // Measured from the middle, the button spans -200 to 200 across and the cover 0 to 400, so
    // they share the right half. The icon ends at a height of 30, where Over begins.
    auto* button = MakeButton("Under", {0, 0}, {400, 200}, under);
    auto* cover = Box("Cover", {200, 0}, {400, 200});  // over the button's right half
    auto* icon = Box("Icon", {-150, 0}, {60, 60}, button->gameObject());
    MakeButton("Over", {-150, 60}, {60, 60}, over);

    Tap(m + Vec2{-150, 0});  // on the button's own icon: the press reaches the button
    EXPECT_EQ(under.click, 1);
    Tap(m + Vec2{100, 0});  // where the cover lies over the button
    EXPECT_EQ(under.click, 1) << "a plain image over a button keeps presses from it";
    Tap(m + Vec2{-150, 70});  // a later sibling over the icon
    EXPECT_EQ(over.click, 1);
    EXPECT_EQ(under.click, 1);

    cover->raycastTarget = false;
    Tap(m + Vec2{100, 0});
    EXPECT_EQ(under.click, 2) << "a graphic that is no raycast target lets presses through";
    // Made a target again first, so that the group alone can be what lets the next press through.
    cover->raycastTarget = true;
    cover->gameObject()->AddComponent<hw::CanvasGroup>()->blocksRaycasts = false;
    Tap(m + Vec2{100, 0});
    EXPECT_EQ(under.click, 3) << "nor does one in a group that blocks no raycasts";
    icon->SetEnabled(false);
    Tap(m + Vec2{300, 0});  // past the button's right edge, where only the cover is
    EXPECT_EQ(under.click, 3);

    // The hit names both the graphic that was struck and the control that answers for it. They are
    // separate because a press may strike a child, such as the icon above, and still belong to the
    // button.
    hw::UiHit hit = ui().HitTest(canvas().CanvasToScreen(m + Vec2{-100, 0}));
    EXPECT_EQ(hit.control, button);
    EXPECT_EQ(hit.item->graphic, button->graphic());
}

// A press belongs to the button it began on: it is let go there wherever the pointer ends, and
// it clicks only when let go over the button.
// A run of the world alone (simulate) asks nothing of the UI each frame; a press still finds
// its button, laid out when the press comes.
TEST_F(UiInput, AWorldOnlyRunLaysOutNothingButAPressStillFindsItsButton) {
    hw::EngineOptions options;
    options.drawQueries = false;
    Restart(options);
    Counts counts;
    MakeButton("Button", {0, 0}, {300, 200}, counts);
    engine().RunFrames(3);
    auto* null = dynamic_cast<hw::NullRenderBackend*>(engine().renderBackend());
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->lastUiDrawCount(), 0);
    EXPECT_TRUE(ui().drawItems().empty()) << "no layout while nothing asked";
    Tap(Middle());
    EXPECT_EQ(counts.click, 1);
}

// A press belongs to the button it began on: it is let go there wherever the pointer ends, and
// it clicks only when let go over the button.
TEST_F(UiInput, APressKeepsItsButtonAndClicksOnlyWhenReleasedOverIt) {
    Vec2 m = Middle();
    const Vec2 on = m, off = m + Vec2{0, 400}, onOther = m + Vec2{400, 0};
    struct Case {
        const char* what;
        Vec2 press, release;
        // Expected counts for B, then the downs of the other button. B's down count also tells
        // whether it should be held after the first frame.
        int down, up, click, otherDown;
    } cases[] = {
        {"press and release on it", on, on, 1, 1, 1, 0},
        {"slide off before letting go", on, off, 1, 1, 0, 0},
        {"slide on from outside", off, on, 0, 0, 0, 0},
        {"let go over another button", on, onOther, 1, 1, 0, 0},
        {"press the other, let go over this", onOther, on, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counts counts, other;
        // Both buttons are made anew for each case, so no hold or count carries over from the case
        // before.
        auto* b = MakeButton("B", {0, 0}, {200, 100}, counts);
        auto* o = MakeButton("Other", {400, 0}, {200, 100}, other);
        Pointer(c.press, true);
        engine().RunFrame();
        EXPECT_EQ(b->isPressed(), c.down == 1) << "held between the press and the release";
        Pointer(c.release, false);
        engine().RunFrame();
        EXPECT_EQ(counts.down, c.down);
        EXPECT_EQ(counts.up, c.up);
        EXPECT_EQ(counts.click, c.click);
        EXPECT_EQ(other.down, c.otherDown);
        EXPECT_EQ(other.click, 0);
        EXPECT_FALSE(b->isPressed());
        // Removed at once, before the counters they write to go out of scope and before the next
        // pair is made in the same place.
        hw::DestroyImmediate(b->gameObject());
        hw::DestroyImmediate(o->gameObject());
    }
}

// Two thumbs hold the gas and a tilt at once; each lets go of its own. A touch reaches the
// controls once, though SDL also reports it as a click.
TEST_F(UiInput, FingersHoldTheirOwnControlsLikeKeys) {
    Counts gas, tilt;
    Vec2 m = Middle();
    auto* gasButton = MakeButton("Gas", {600, -300}, {200, 200}, gas);
    auto* tiltButton = MakeButton("Tilt", {-600, -300}, {200, 200}, tilt);
    // Both fingers go down before the frame runs, so a single input step has to tell them apart by
    // their ids.
    Finger(m + Vec2{600, -300}, true, 0);
    Finger(m + Vec2{-600, -300}, true, 1);
    engine().RunFrame();
    EXPECT_TRUE(gasButton->isPressed());
    EXPECT_TRUE(tiltButton->isPressed());
    EXPECT_EQ(gas.down, 1);
    // The pedal reaches from -400 to -200, so -500 is below it. The release still finds its button
    // through the finger's id, as an up without a click.
    Finger(m + Vec2{600, -500}, false, 0);  // the thumb slid down off the pedal
    engine().RunFrame();
    EXPECT_EQ(gas.up, 1);
    EXPECT_EQ(gas.click, 0);
    EXPECT_TRUE(tiltButton->isPressed()) << "the other finger still holds its control";
    Finger(m + Vec2{-600, -300}, false, 1);
    engine().RunFrame();
    EXPECT_EQ(tilt.up, 1);
    EXPECT_EQ(tilt.click, 1);

    // The mouse takes the same path.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    Vec2 px = canvas().CanvasToScreen(m + Vec2{600, -300});
    e.button.x = int(px.x), e.button.y = int(px.y);
    Sdl(e);
    // Only the type changes, so the release has the press's place. Both wait for the same frame
    // and still make a full click.
    e.type = SDL_MOUSEBUTTONUP;
    Sdl(e);
    engine().RunFrame();
    EXPECT_EQ(gas.click, 1);
}

TEST_F(UiInput, ADisabledButtonTakesNoPressButStillCoversWhatLiesBelow) {
    Counts below, disabled;
    Vec2 m = Middle();
    MakeButton("Below", {0, 0}, {300, 300}, below);
    // Lies over the middle of the larger button, so a press that passed through it would show in
    // the counts of the one below.
    auto* b = MakeButton("Disabled", {0, 0}, {200, 200}, disabled);
    b->interactable = false;
    Tap(m);
    EXPECT_EQ(disabled.down + disabled.click, 0);
    EXPECT_EQ(below.down, 0);
    EXPECT_FALSE(b->CanBePressed()) << "a scripted press is refused too";
    // The tint is read from the draw item, so a layout has to run after the state changes and
    // before the item is read.
    ui().Layout();
    EXPECT_EQ(ItemOf(b->graphic())->tint, b->disabledColor);

    // A group that is not interactable disables every button in it the same way.
    b->interactable = true;
    auto* group = b->gameObject()->AddComponent<hw::CanvasGroup>();
    group->interactable = false;
    Tap(m);
    EXPECT_EQ(disabled.click, 0);
    EXPECT_FALSE(b->IsInteractable());
    ui().Layout();
    EXPECT_EQ(ItemOf(b->graphic())->tint, b->disabledColor);
    group->interactable = true;
    Pointer(m, true);
    engine().RunFrame();
    ui().Layout();
    EXPECT_EQ(ItemOf(b->graphic())->tint, b->pressedColor);
    Pointer(m, false);
    engine().RunFrame();
    EXPECT_EQ(disabled.click, 1);
}

TEST_F(UiInput, AHeldButtonThatGoesAwayOrLosesTheWindowReportsItsRelease) {
    Counts c;
    Vec2 m = Middle();
    auto* b = MakeButton("Gas", {0, 0}, {200, 200}, c);
    // The press is held while the button is switched off. The button hears an up in the next
    // frame's input step, and the real release that comes later adds neither an up nor a click.
    Pointer(m, true);
    engine().RunFrame();
    b->gameObject()->SetActive(false);
    EXPECT_EQ(c.up, 0) << "not in the middle of switching it off";
    engine().RunFrame();
    EXPECT_EQ(c.up, 1) << "but at the next input step";
    b->gameObject()->SetActive(true);
    Pointer(m, false);
    engine().RunFrame();
    EXPECT_EQ(c.up, 1) << "the release of a press that was given up reaches nothing";
    EXPECT_EQ(c.click, 0);

    // One that is destroyed while held hears nothing more.
    Counts gone;
    auto* doomed = MakeButton("Doomed", {0, 0}, {100, 100}, gone);
    Pointer(m, true);
    engine().RunFrame();
    ASSERT_EQ(gone.down, 1);
    hw::Destroy(doomed->gameObject());
    engine().RunFrame();
    EXPECT_EQ(gone.up, 0);
    // With the doomed button gone, this release lands over Gas. Gas did not take that press, so it
    // must not click; its click count is still expected to be 0 at the end.
    Pointer(m, false);
    engine().RunFrame();

    b->BindKey(hw::Key::Right);
    // Pointer and key hold the button together, which makes one more down, from 1 to 2. Losing the
    // focus drops both holds with a single up and no click, so the key's later release finds
    // nothing to let go.
    Pointer(m, true);
    Key(hw::Key::Right, true);
    EXPECT_EQ(c.down, 2);
    engine().PostFocusChange(false);
    engine().RunFrame();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(c.up, 2);
    EXPECT_EQ(c.click, 0);
    Key(hw::Key::Right, false);
    EXPECT_EQ(c.up, 2);
}

// The desktop's keys hold the HUD's pedals as the fingers do: down with the first key, up once
// every key and finger has let go. A key reaches only a button the pointer could reach.
TEST_F(UiInput, KeysBoundToAButtonPressItDownAndUp) {
    Counts c;
    auto* gas = MakeButton("Gas", {600, -300}, {200, 200}, c);
    gas->BindKey(hw::Key::Right);
    gas->BindKey(hw::Key::D);
    // Bound twice on purpose: D must still count as one key, or the clicks below would not come to
    // 2.
    gas->BindKey(hw::Key::D);
    // Right goes down (down 1), D joins it, Right lets go (first click, still held), D lets go (up
    // 1, second click).
    Key(hw::Key::Right, true);
    EXPECT_EQ(c.down, 1);
    Key(hw::Key::D, true);
    Key(hw::Key::Right, false);
    EXPECT_TRUE(gas->isPressed());
    EXPECT_EQ(c.up, 0);
    Key(hw::Key::D, false);
    EXPECT_EQ(c.up, 1);
    EXPECT_EQ(c.click, 2) << "each key's release counts";
    Key(hw::Key::Space, true);
    Key(hw::Key::Space, false);
    EXPECT_EQ(c.down, 1);

    // Each case puts one obstacle in the way and takes it away again, so the down count has to
    // stay at 1 throughout.
    struct Case {
        const char* what;
        std::function<void()> make, undo;
    } cases[] = {
        {"not interactable", [&] { gas->interactable = false; }, [&] { gas->interactable = true; }},
        {"hidden", [&] { gas->gameObject()->SetActive(false); }, [&] { gas->gameObject()->SetActive(true); }},
        {"under a full-screen fader",
         [&] { Rect("Fader", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<hw::Image>(); },
         [&] { hw::DestroyImmediate(hw::GameObject::Find("Fader")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.make();
        Key(hw::Key::Right, true);
        Key(hw::Key::Right, false);
        EXPECT_EQ(c.down, 1);
        k.undo();
    }
    // With the obstacles gone the key works again, which shows that the refused presses left no
    // hold behind.
    Key(hw::Key::Right, true);
    EXPECT_EQ(c.down, 2);
    gas->UnbindKey(hw::Key::Right);
    EXPECT_EQ(c.up, 2) << "unbinding a held key lets go";
}

TEST_F(UiInput, PressesAndReleasesReachTheirButtonsInTheFramesInputStep) {
    Counts c;
    auto* b = MakeButton("B", {0, 0}, {200, 200}, c);
    std::string phase;
    std::vector<std::string> heard;
    // Notes the latest phase the engine announced, so the handlers below can record the phase they
    // were called in.
    engine().SetPhaseTrace([&](const char* p) { phase = p; });
    b->onDown += [&] { heard.push_back("down in " + phase); };
    b->onClick += [&] { heard.push_back("click in " + phase); };
    Tap(Middle());
    // The trace writes to a local of this test, so it is taken off before that local is gone.
    engine().SetPhaseTrace(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"down in input", "click in input"}));
}

// Counts the presses that reach its object in the world.
class Pressed : public hw::Component {
public:
    void OnMouseDown() override { ++presses; }
    int presses = 0;
};

TEST_F(UiInput, APressWhereNoUiCatchesItReachesTheSpriteUnderIt) {
    auto* cam = Make("Camera")->AddComponent<hw::Camera>();
    cam->orthographicSize = 5;
    auto* marker = Make("Checkpoint");
    marker->transform().SetPosition({2, 1, 0});
    marker->AddComponent<hw::CircleCollider2D>()->radius = 0.5f;
    auto* pressed = marker->AddComponent<Pressed>();
    // Tap takes canvas points, so the world point goes through the screen. It lies about 0.22 from
    // the collider's centre, inside the radius of 0.5; {3, 1} is a whole unit away.
    Vec2 at = canvas().ScreenToCanvas(cam->WorldToScreen({2.2f, 1.1f}));
    Tap(at);
    EXPECT_EQ(pressed->presses, 1);
    Tap(canvas().ScreenToCanvas(cam->WorldToScreen({3, 1})));
    EXPECT_EQ(pressed->presses, 1) << "beside the collider";
    // Box places its element relative to the canvas's middle, hence the subtraction.
    Box("Panel", at - Middle(), {100, 100});
    Tap(at);
    EXPECT_EQ(pressed->presses, 1) << "the UI over it takes the press";
}

}  // namespace
