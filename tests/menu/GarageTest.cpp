/*
 * Plays the garage screen of the menu through taps, keys and waits, and checks what the cards, the
 * upgrade window, the car and the stored data show. Most tests set the coins, the stage and the
 * upgrade levels first and then load the menu, as the screen is to show that state. A purchase
 * goes from a card's tap through the window to its buy button, and the car shows the new part only
 * after the window closes. The timings matter: taps are refused while the window moves, so the
 * waits between steps are part of each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PackedArray.h"
#include "platform/tween/TweenService.h"
#include "platform/util/NumberFormat.h"
#include "services/AD.h"
#include "state/CarUpgrades.h"
#include "state/PrefKeys.h"
#include "state/SceneController.h"
#include "support/HostTest.h"
#include "support/MenuTest.h"

namespace {

using hw::Vec2;

// Plain integers, because the kinds serve as indexes into the level arrays, the cards and the name
// texts.
constexpr int kTurbo = int(CarUpgrades::Turbo), kWheel = int(CarUpgrades::Wheel), kArmor = int(CarUpgrades::Armor),
              kGun = int(CarUpgrades::Gun), kFuel = int(CarUpgrades::Fuel), kWeight = int(CarUpgrades::Weight),
              kEngine = int(CarUpgrades::Engine);
// The window comes in 0.45 s after the tap and moves for 0.4 s.
constexpr float kWindowIn = 0.9f;
const std::string kCoin = " <sprite=0>";

// Adds to the menu fixture what the garage tests read: picture names, levels, running tweens,
// analytics lines and advert calls.
class Garage : public hwtest::MenuTest {
protected:
    std::string File(const hw::SpriteRef& s) { return s ? s->file : ""; }
    int Level(int car, int kind) { return GameData::GetCarUpgradeLevel(car, kind); }
    bool Moving(const hw::Component* c) { return engine().tweens().IsTweening(c->gameObject()); }
    // The analytics lines written so far.
    std::vector<nlohmann::ordered_json> Events() {
        // With no analytics file yet the stream yields no lines and the list is empty, so "nothing
        // was sent" needs no special case.
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(hwtest::DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    // The menu's own advert bridge, answered by a desktop host that finishes every video.
    AD* Adverts() {
        // The host is kept in the fixture because PlayRequests counts the calls on it. Call this
        // first, or PlayRequests dereferences a null pointer, and call it after LoadMenu, since
        // the bridge belongs to the menu.
        host_ = hwtest::UseDesktopHost(hw::HostAnswer::Finish);
        return AD::Instance.get();
    }
    int PlayRequests() const { return hwtest::CountCalls(*host_, "ShowStartPlayAD"); }
    std::shared_ptr<hw::DesktopHost> host_;
};

TEST(MenuNumberFormat, GroupsThousandsWithASpace) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {12345, "12 345"}, {1234567, "1 234 567"}, {-4500, "-4 500"}};
    hw::NumberFormat nfi;
    for (auto& [value, text] : cases) EXPECT_EQ(nfi.Format(value), text) << value;
}

TEST_F(Garage, ShowsTheStageCarWithItsPartsAndEveryCardsLevelAndPrice) {
    // 12345 coins, stage 3, section 1. Stage 3 shows the car with index 2, so the levels below are
    // set for car 2.
    Returning(12345, 3, 1);
    GameData::SetUpgradeLevels(2, {1, 2, 2, 0, 3, 0, 5, 0});
    LoadMenu();
    for (int car = 0; car < 4; ++car) EXPECT_EQ(GarageCar(car)->gameObject()->activeSelf(), car == 2) << car;
    CarUIObject* car = GarageCar(2);
    EXPECT_TRUE(car->turbo->gameObject()->activeSelf());
    EXPECT_FALSE(car->gun->gameObject()->activeSelf());
    // The armour level is the number of plates shown: level 2 shows plates 0 and 1 and leaves
    // plate 2 hidden.
    EXPECT_TRUE(car->armors[0]->gameObject()->activeSelf());
    EXPECT_TRUE(car->armors[1]->gameObject()->activeSelf());
    EXPECT_FALSE(car->armors[2]->gameObject()->activeSelf());
    for (hw::Image* wheel : car->wheelImgs) EXPECT_EQ(File(wheel->sprite), "sprites/cars/wheel_2.svg");

    EXPECT_EQ(menu().coinText->text, "12 345" + kCoin);
    EXPECT_EQ(menu().stageText->text, TextManager::stageText + " 3-1");
    // Car 2's engine at level 5: the sixth price, grouped on the card.
    EXPECT_EQ(Card(kEngine)->upgradePriceText->text, "1 188" + kCoin);
    EXPECT_FLOAT_EQ(Card(kEngine)->upgradePriceText->color.a, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(File(Card(kFuel)->upgradeBarImgs[size_t(i)]->sprite),
                  i < 3 ? "sprites/menu/segment_on.svg" : "sprites/menu/segment_off.svg")
            << "fuel segment " << i;
    // Compares the cards with the price table itself, so a changed price needs no change here. No
    // kind is at its top level in this setup, or its card would show the maximum mark instead of a
    // price.
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(Card(kind)->upgradePriceText->text,
                  hw::NumberFormat{}.Format(GameData::GetUpgradePrice(2, kind)) + kCoin)
            << kind;
}

// The last engine level of car 2 costs 1188: with exactly that the purchase goes through and the
// kind reaches its top; one coin less and nothing can be bought.
TEST_F(Garage, BuyingWithExactlyEnoughCoinsSpendsThemStoresBothAndSendsTheEvent) {
    // The round that is one coin short runs first and must write no event, so the single event
    // counted in the second round comes from the purchase.
    for (int coins : {1187, 1188}) {
        SCOPED_TRACE(coins);
        Returning(coins, 3, 1);
        GameData::SetUpgradeLevels(2, {0, 0, 0, 0, 0, 0, 5, 0});
        LoadMenu();
        const bool enough = coins == 1188;
        // The card's price is dimmed to half when the coins fall short, but the card can still be
        // tapped and the window opens; only the buy button is off.
        EXPECT_FLOAT_EQ(Card(kEngine)->upgradePriceText->color.a, enough ? 1.0f : 0.5f);
        Tap(CardPath(kEngine));
        Wait(kWindowIn);
        ASSERT_TRUE(WindowOpen());
        EXPECT_EQ(menu().upgradeWindowHeaderText->text, TextManager::upgradeNameTexts[size_t(kEngine)]);
        EXPECT_EQ(menu().upgradeWindowInfoText->text, TextManager::upgradeInfoTexts[size_t(kEngine)]);
        EXPECT_EQ(menu().upgradeWindowBtnText->text, "1188" + kCoin) << "plain digits on the button";
        EXPECT_EQ(menu().upgradeWindowBuyButton->interactable, enough);
        EXPECT_FLOAT_EQ(menu().upgradeWindowBtnText->color.a, enough ? 1.0f : 0.5f);

        Tap(kBuy);
        if (!enough) {
            EXPECT_EQ(CoinManager::coins, 1187);
            EXPECT_EQ(Level(2, kEngine), 5);
            EXPECT_TRUE(Events().empty());
            continue;
        }
        EXPECT_EQ(CoinManager::coins, 0);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::coins, -1), 0);
        // Read back from the store and not from memory, to show that the purchase was saved under
        // the car's own key.
        auto stored = hw::ReadIntArray(PrefKeys::car2);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)[size_t(kEngine)], 6);
        EXPECT_EQ(menu().coinText->text, "0" + kCoin);
        // The top level: the window stays open with the maximum mark on a button that is off.
        EXPECT_TRUE(WindowOpen());
        EXPECT_EQ(menu().upgradeWindowBtnText->text, TextManager::maxText);
        EXPECT_FALSE(menu().upgradeWindowBuyButton->interactable);
        EXPECT_FLOAT_EQ(menu().upgradeWindowBtnText->color.a, 0.5f);
        EXPECT_EQ(Card(kEngine)->upgradePriceText->text, "最高级");
        EXPECT_FLOAT_EQ(Card(kEngine)->upgradePriceText->color.a, 0.5f);
        // Goes through all the segments the card has, since the top level is expected to fill the
        // whole bar.
        for (hw::Image* segment : Card(kEngine)->upgradeBarImgs) EXPECT_EQ(File(segment->sprite), "sprites/menu/segment_on.svg");
        // Every other card is dimmed now that the balance is 0.
        EXPECT_FLOAT_EQ(Card(kFuel)->upgradePriceText->color.a, 0.5f);

        auto events = Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["event"], "buy_event");
        // Compared as text, so the order of the keys counts too. The upgrade number is one more
        // than the index, 6 + 1 = 7, while the level is the one just reached, 6, and the coins are
        // the balance after the purchase.
        EXPECT_EQ(events[0]["params"].dump(),
                  R"({"buy_event_coins":0,"buy_event_upgradenumber":7,"buy_event_upgradelevel":6,)"
                  R"("buy_event_levelnumber":3,"buy_event_sectionnumber":1})");
    }
}

TEST_F(Garage, TheFirstTurboPurchaseAsksForTheTurboInstructionsOnlyWhenNothingIsStored) {
    for (bool storedBefore : {false, true}) {
        SCOPED_TRACE(storedBefore);
        Returning(100000);
        GameData::SetUpgradeLevels(0, {});
        // Removed in both rounds, so that only the line below decides whether a value is stored.
        hw::PrefsStore::DeleteKey(PrefKeys::showTurboTutorial);
        if (storedBefore) hw::PrefsStore::SetInt(PrefKeys::showTurboTutorial, 0);
        LoadMenu();
        Tap(CardPath(kTurbo));
        Wait(kWindowIn);
        Tap(kBuy);
        // With nothing stored the purchase writes 1; a stored 0 must stay 0, or a player who has
        // seen the instructions would get them again. The fallback -1 would fail in both rounds.
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::showTurboTutorial, -1), storedBefore ? 0 : 1);
    }
}

TEST_F(Garage, TheWindowOpensSwitchesAndClosesAndRefusesTapsWhileItMoves) {
    Returning(1000);
    LoadMenu();
    hw::RectTransform* window = menu().upgradeInfoWindow;
    Tap(CardPath(kTurbo));
    EXPECT_TRUE(Card(kTurbo)->selected());
    // 0.3 s falls inside the 0.45 s before the window starts to come in.
    Wait(0.3f);
    EXPECT_FALSE(WindowOpen()) << "it waits for the buttons to leave";
    Tap(CardPath(kWeight));
    EXPECT_FALSE(Card(kWeight)->selected()) << "a tap while the window is on its way is refused";
    Wait(kWindowIn);
    EXPECT_TRUE(WindowOpen());
    // The window rests at height 100 when open and at 900 when closed, as checked further down.
    EXPECT_EQ(window->anchoredPosition, (Vec2{0, 100}));
    EXPECT_FALSE(Active(kPlay));
    EXPECT_FALSE(Active(kMap));

    Tap(CardPath(kWeight));
    EXPECT_EQ(menu().upgradeWindowHeaderText->text, TextManager::upgradeNameTexts[size_t(kWeight)]);
    EXPECT_TRUE(Card(kWeight)->selected());
    EXPECT_FALSE(Card(kTurbo)->selected()) << "the other card is deselected";
    EXPECT_FALSE(Moving(window)) << "switching refills the window where it is";

    // A tap on the card that is already selected closes the window. This starts the move, so the
    // next card's tap is refused.
    Tap(CardPath(kWeight));
    EXPECT_FALSE(Card(kWeight)->selected());
    Tap(CardPath(kArmor));
    EXPECT_FALSE(Card(kArmor)->selected()) << "refused while the window leaves";
    // Long enough for the window's 0.4 s move but not for the buttons, which are looked for after
    // a second wait of the same length.
    Wait(0.45f);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(window->anchoredPosition, (Vec2{0, 900}));
    Wait(0.45f);
    EXPECT_TRUE(Active(kPlay));
    EXPECT_EQ(menu().playButton->anchoredPosition.y, 117);
    EXPECT_EQ(menu().mapButton->anchoredPosition.y, 117);

    // The close action (its button, Esc, a controller's B) closes the window as the card does.
    Tap(CardPath(kArmor));
    Wait(kWindowIn);
    Tap("Canvas/Garage/UpgradeWindow/CloseButton");
    Wait(0.5f);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(Card(kArmor)->selected());
    // The window is gone after the first half second, but the buttons are still coming back; the
    // next card is tapped only once that is over.
    Wait(0.5f);
    Tap(CardPath(kGun));
    Wait(kWindowIn);
    Key(hw::Key::PadB);
    Wait(0.5f);
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(Card(kGun)->selected());
}

// What the car shows at the window's close for what was bought while it was open.
TEST_F(Garage, NewPartsDropOntoTheCarAtTheWindowsCloseAndTheCarBounces) {
    Returning(100000);
    GameData::SetUpgradeLevels(0, {});
    LoadMenu();
    CarUIObject* car = GarageCar(0);
    const float screen = 1080;
    // Leaves the window open after the last purchase, so that the state before the close can be
    // checked. The balance of 100000 covers everything bought here.
    auto buy = [&](int kind, int times) {
        Tap(CardPath(kind));
        Wait(kWindowIn);
        for (int i = 0; i < times; ++i) Tap(kBuy);
    };
    // Works only on the card whose window is open; a different card would switch the window
    // instead of closing it.
    auto close = [&](int kind) { Tap(CardPath(kind)); };

    // Two armour plates: both fall together, 0.7 s after the close, from 1.2 screens up.
    buy(kArmor, 2);
    // Heights on the canvas measure the fall on the screen, while the anchored position further
    // down tells whether the plate is back at its place on the car.
    const float rest0 = car->armors[0]->canvasPosition().y, rest1 = car->armors[1]->canvasPosition().y;
    const Vec2 place0 = car->armors[0]->anchoredPosition;
    EXPECT_FALSE(car->armors[0]->gameObject()->activeSelf()) << "not before the window closes";
    close(kArmor);
    EXPECT_TRUE(car->armors[0]->gameObject()->activeSelf());
    EXPECT_TRUE(car->armors[1]->gameObject()->activeSelf());
    EXPECT_FALSE(car->armors[2]->gameObject()->activeSelf());
    // The plates are lifted at once, by 1.2 * 1080 = 1296 units, and hang there until their delay
    // is over.
    EXPECT_NEAR(car->armors[0]->canvasPosition().y - rest0, 1.2f * screen, 1);
    // 0.05 s into the fall, so the plates must be lower than 1296 but not yet at rest.
    Wait(0.75f);
    const float fallen0 = car->armors[0]->canvasPosition().y - rest0, fallen1 = car->armors[1]->canvasPosition().y - rest1;
    EXPECT_GT(fallen0, 0);
    EXPECT_LT(fallen0, 1.2f * screen);
    EXPECT_NEAR(fallen0, fallen1, 0.5f) << "with the same delay";
    // 0.95 s after the close in all: the fall is over and the bounce has begun.
    Wait(0.2f);
    EXPECT_EQ(car->armors[0]->anchoredPosition, place0) << "on its place on the car";
    EXPECT_TRUE(Moving(car->carBody)) << "the bounce follows the drop";
    Wait(2.5f);

    // Turbo twice: the turbo's drop only, then the bounce.
    const Vec2 bodyRest = car->carBody->anchoredPosition;
    buy(kTurbo, 2);
    EXPECT_EQ(Level(0, kTurbo), 2);
    close(kTurbo);
    EXPECT_TRUE(car->turbo->gameObject()->activeSelf());
    // Still within the 0.7 s delay. The checks that follow come at 0.95 s, when the bounce runs,
    // and at 1.25 s, when the body is up.
    Wait(0.5f);
    EXPECT_FALSE(Moving(car->carBody)) << "no bounce of its own before the drop";
    Wait(0.45f);
    EXPECT_TRUE(Moving(car->carBody));
    Wait(0.3f);
    EXPECT_GT(car->carBody->anchoredPosition.y, bodyRest.y) << "lifted";
    Wait(2.5f);
    EXPECT_NEAR(car->carBody->anchoredPosition.y, bodyRest.y, 0.01f);

    // The first wheel level: the rims change at the top of the bounce, not before.
    buy(kWheel, 1);
    close(kWheel);
    // At 0.9 s the old rims are still on and at 1.0 s the new ones are, which places the change
    // within that tenth of a second.
    Wait(0.9f);
    EXPECT_EQ(File(car->wheelImgs[0]->sprite), "sprites/cars/wheel_0.svg");
    Wait(0.1f);
    EXPECT_EQ(File(car->wheelImgs[0]->sprite), "sprites/cars/wheel_1.svg");
    Wait(2.5f);

    // A bounce asked for while the car bounces is ignored, its drill sound too.
    const int before = SoundsPlayed();
    car->CarDownAnimation(0);
    Wait(0.3f);
    EXPECT_EQ(SoundsPlayed(), before + 1) << "the drill at the top";
    // The first bounce is still running here, 0.3 s in. A second one would have sounded its drill
    // within the 0.5 s that follow, so the unchanged count shows that it never started.
    car->CarDownAnimation(0);
    Wait(0.5f);
    EXPECT_EQ(SoundsPlayed(), before + 1);
}

TEST_F(Garage, WithSoundsOffNothingClicksOrDrillsAndTheMusicStillFades) {
    for (bool sounds : {false, true}) {
        SCOPED_TRACE(sounds);
        Returning(1000);
        GameData::EnableSounds(sounds);
        GameData::SetUpgradeLevels(0, {});
        LoadMenu();
        hw::AudioSource* music = menu().musicController->musicSource;
        EXPECT_TRUE(music->isPlaying());
        EXPECT_FLOAT_EQ(music->volume, 0.7f) << "faded in over 0.6 s";
        Tap(CardPath(kFuel));
        Wait(kWindowIn);
        Tap(kBuy);
        Tap(CardPath(kFuel));
        // Gives the bounce after the close time to reach its drill sound, the last of the four
        // counted below.
        Wait(2);
        // The tap, the purchase, the closing tap and the drill of the bounce.
        EXPECT_EQ(SoundsPlayed(), sounds ? 4 : 0);
        menu().musicController->StopBackgroundMusic();
        // A little longer than the fade, after which the source must be stopped and not just
        // silent.
        Wait(0.7f);
        EXPECT_FLOAT_EQ(music->volume, 0);
        EXPECT_FALSE(music->isPlaying());
    }
}

// The first visit: only the fuel card reacts, once; buying closes the window and frees the play
// button; pressing play ends the tutorial.
TEST_F(Garage, TheTutorialLeadsFromTheFuelCardToThePurchaseAndThePlayButton) {
    // There is no call to Returning here: the test needs the state of a first visit, with the
    // tutorial still on and 50 coins.
    GameData::SetIntro(false);  // the intro seen, the app closed before the first run
    LoadMenu();
    AD* ad = Adverts();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(GameData::showTutorial);
    EXPECT_EQ(CoinManager::coins, 50);
    EXPECT_TRUE(Active("Canvas/Garage/Cards/Arrows"));
    EXPECT_FALSE(menu().canClickOnPlay);

    // Play is visible but locked until the fuel is bought. The press still reaches the advert
    // bridge, so the count goes up although no run starts.
    Tap(kPlay);
    Wait(0.5f);
    EXPECT_EQ(PlayRequests(), 1) << "the advert is asked for at every press";
    EXPECT_FALSE(Active("Canvas/TopFader")) << "but the run does not start";
    Tap(kMap);
    Wait(1);
    EXPECT_FALSE(Active("Canvas/Map"));
    Tap(CardPath(kTurbo));
    EXPECT_FALSE(Card(kTurbo)->selected());

    Tap(CardPath(kFuel));
    EXPECT_TRUE(Card(kFuel)->selected());
    EXPECT_FALSE(Active("Canvas/Garage/Cards/Arrows"));
    Wait(kWindowIn);
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(Active("Canvas/Garage/UpgradeWindow/BuyButton/Arrows"));
    // Tries both ways out of the window, the card's second tap and the close action, before
    // looking whether it is still open.
    Tap(CardPath(kFuel));
    Key(hw::Key::Escape);
    Wait(0.5f);
    EXPECT_TRUE(WindowOpen()) << "neither the card nor the close action closes it now";

    // The first fuel level costs exactly the 50 coins of a new player. In the tutorial this
    // purchase also closes the window, without another tap.
    Tap(kBuy);
    EXPECT_EQ(CoinManager::coins, 0);
    EXPECT_EQ(Level(0, kFuel), 1);
    EXPECT_FALSE(Card(kFuel)->selected());
    EXPECT_FALSE(Active("Canvas/Garage/UpgradeWindow/BuyButton/Arrows"));
    Wait(0.9f);
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(Active(kPlay));
    EXPECT_TRUE(Active("Canvas/Garage/Buttons/PlayButton/Arrows"));
    EXPECT_TRUE(menu().canClickOnPlay);
    // The tutorial's own close does not play the bounce; the flag checked next keeps it pending.
    EXPECT_FALSE(Moving(GarageCar(0)->carBody)) << "the bounce waits for the window's next close";
    EXPECT_TRUE(menu().animateCardown);
    Tap(CardPath(kFuel));
    EXPECT_FALSE(WindowOpen()) << "the cards stay locked for the rest of the visit";

    // The second press, now unlocked, starts the run, ends the tutorial and stores that, so the
    // next visit is an ordinary one.
    Tap(kPlay);
    EXPECT_EQ(PlayRequests(), 2);
    EXPECT_TRUE(ad->isPlaying);
    EXPECT_FALSE(GameData::showTutorial);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::showTutorial, -1), 0);
    EXPECT_FALSE(Active("Canvas/Garage/Buttons/PlayButton/Arrows"));
    EXPECT_TRUE(Active("Canvas/TopFader"));
    Wait(0.5f);
    EXPECT_EQ(SceneController::sceneToLoad, "lvl_1_1");
}

// Arrows move a visible focus, Enter and a controller's A press, Esc and B go back.
TEST_F(Garage, KeysAndAControllerReachTheCardsTheWindowAndThePlayButton) {
    Returning(1000);
    LoadMenu();
    auto* mapButton = Object(kMap)->GetComponent<hw::Button>();
    auto* playButton = Object(kPlay)->GetComponent<hw::Button>();
    // With no focus shown, the first arrow only brings it up, whatever its direction; the next one
    // moves it.
    Key(hw::Key::Right);
    EXPECT_EQ(Focus(), Object("Canvas/Garage/ShopButton")->GetComponent<hw::Button>()) << "the focus starts at the top";
    Key(hw::Key::Left);
    EXPECT_EQ(Focus(), Object("Canvas/Garage/QuitButton")->GetComponent<hw::Button>());
    // Right returns to the shop button, and two steps down pass the advert button and land on
    // play.
    Key(hw::Key::PadRight);
    Key(hw::Key::PadDown);
    Key(hw::Key::PadDown);
    EXPECT_EQ(Focus(), playButton);
    Key(hw::Key::Left);
    EXPECT_EQ(Focus(), mapButton);
    Key(hw::Key::PadRight);
    EXPECT_EQ(Focus(), playButton);
    Key(hw::Key::Down);
    EXPECT_EQ(Focus(), Object(CardPath(7))->GetComponent<hw::Button>());
    // Card 6 is the engine's, which is the one the window must open for.
    Key(hw::Key::Left);
    EXPECT_EQ(Focus(), Object(CardPath(6))->GetComponent<hw::Button>());
    Key(hw::Key::Return);
    Wait(kWindowIn);
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(Card(kEngine)->selected());
    EXPECT_EQ(Focus(), menu().upgradeWindowBuyButton) << "the focus goes into the window as it opens";
    Key(hw::Key::Escape);
    Wait(1);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Focus(), Object(CardPath(6))->GetComponent<hw::Button>()) << "and back to its card as it closes";
    // Up the right side to the shop button, then down it.
    Key(hw::Key::Right);
    // From card 7 the three steps up go over play and the advert button to the shop.
    Key(hw::Key::PadUp);
    Key(hw::Key::PadUp);
    Key(hw::Key::PadUp);
    EXPECT_EQ(Focus(), Object("Canvas/Garage/ShopButton")->GetComponent<hw::Button>());
    Key(hw::Key::PadDown);
    EXPECT_EQ(Focus(), Object("Canvas/Garage/AdPanel/AdButton")->GetComponent<hw::Button>());
    Key(hw::Key::PadDown);
    EXPECT_EQ(Focus(), playButton);
    Key(hw::Key::PadA);
    EXPECT_TRUE(Active("Canvas/TopFader")) << Focus()->gameObject()->Path();
    Wait(0.5f);
    EXPECT_EQ(SceneController::sceneToLoad, "lvl_1_1");
}

// A window opened by the pointer leaves the cards and the top bar within reach: the keyboard's
// first arrow or Enter still lands in it, and Enter with no focus shown presses nothing.
TEST_F(Garage, TheKeyboardFindsTheWindowThePointerOpened) {
    Returning(1000);
    LoadMenu();
    // Both kinds of first key are tried, since Enter could buy by mistake while an arrow could
    // land outside the window.
    for (hw::Key first : {hw::Key::Down, hw::Key::Return}) {
        SCOPED_TRACE(first == hw::Key::Down ? "an arrow" : "Enter");
        Tap(CardPath(kFuel));
        Wait(kWindowIn);
        ASSERT_TRUE(WindowOpen());
        ASSERT_EQ(Focus(), nullptr);
        const int level = Level(0, kFuel);
        Key(first);
        EXPECT_EQ(Focus(), menu().upgradeWindowBuyButton);
        EXPECT_EQ(Level(0, kFuel), level) << "the first key shows the focus and buys nothing";
        // Now that the focus is visible the same key presses the button and buys one level.
        Key(hw::Key::Return);
        EXPECT_EQ(Level(0, kFuel), level + 1);
        Key(hw::Key::Escape);
        Wait(1);
        ASSERT_FALSE(WindowOpen());
        EXPECT_EQ(Focus(), Object(CardPath(kFuel))->GetComponent<hw::Button>()) << "back to the card it showed";
        // Ends the round by pointer, so the next one starts with no focus, as the first did.
        Tap(CardPath(kFuel));  // the pointer hides the focus; the card opens the window again
        Wait(kWindowIn);
        Tap("Canvas/Garage/UpgradeWindow/CloseButton");
        Wait(1);
        ASSERT_FALSE(WindowOpen());
    }
    Key(hw::Key::Down);
    EXPECT_EQ(Focus(), Object("Canvas/Garage/ShopButton")->GetComponent<hw::Button>())
        << "with the window closed the focus starts at the top again";
}

// A later level of a turbo or a gun the car already shows drops no new part: the part stays on
// the car and the car bounces, 0.7 s after the window's close.
TEST_F(Garage, ALaterTurboOrGunLevelBouncesTheCarAndDropsNothing) {
    // Both parts start at level 1, so each round's purchase is a second level of a part that is
    // already on the car.
    for (int kind : {kTurbo, kGun}) {
        SCOPED_TRACE(kind == kTurbo ? "turbo" : "gun");
        Returning(100000);
        std::array<int, 8> levels{};
        levels[size_t(kTurbo)] = 1;
        levels[size_t(kGun)] = 1;
        GameData::SetUpgradeLevels(0, levels);
        LoadMenu();
        CarUIObject* car = GarageCar(0);
        hw::RectTransform* part = kind == kTurbo ? car->turbo : car->gun;
        ASSERT_TRUE(part->gameObject()->activeSelf());
        const Vec2 rest = part->anchoredPosition;  // on the car's body, which moves with the card
        Tap(CardPath(kind));
        Wait(kWindowIn);
        Tap(kBuy);
        EXPECT_EQ(Level(0, kind), 2);
        // Taken before the closing tap, while the body is at rest, as the height that the bounce
        // is measured against.
        const Vec2 bodyRest = car->carBody->anchoredPosition;
        Tap(CardPath(kind));
        // The checks fall at 0 and 0.4 s after the close. The next wait brings the time to 0.85 s,
        // past the 0.7 s delay and while the car is on its way up.
        for (float t : {0.0f, 0.4f}) {
            Wait(t);
            EXPECT_EQ(part->anchoredPosition, rest) << "the part stays on the car";
            EXPECT_EQ(car->carBody->anchoredPosition, bodyRest) << "no bounce before 0.7 s";
        }
        Wait(0.45f);
        EXPECT_GT(car->carBody->anchoredPosition.y, bodyRest.y) << "the bounce lifts the car";
        EXPECT_EQ(part->anchoredPosition, rest);
        Wait(2.5f);
    }
}

}  // namespace
