// The level's music and effects, and the texts of its fixed labels, in a loaded section.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level_ui/LevelMusicController.h"
#include "localization/TextManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "support/SectionTest.h"
#include "support/YardTest.h"

namespace {

using Music = LevelMusicController;

class LevelMusic : public hwtest::YardTest {
protected:
    Music& music() { return *run().levelMusicController; }
    hw::AudioSource& sounds() { return *music().soundSource; }
    hw::AudioSource& loop() { return *music().musicSource; }
    void RealSeconds(double s) { Frames(FramesIn(s)); }
};

// Every effect with the draws pinned at the edges of its picks and of its volume spread (0.8 to
// 1.3): which recording plays, and how loud.
TEST_F(LevelMusic, EachEffectPlaysItsRecordingAtItsVolume) {
    struct Case {
        const char* what;
        void (Music::*play)();
        int drawMin, drawMax, draw;  // the pick's draw; drawMax 0: none
        float spread;                // the volume spread's draw; 0: none
        std::string Music::*clip;
        float volume;
    } cases[] = {
        {"click", &Music::PlayClickSound, 0, 0, 0, 0, &Music::buttonClick, 1},
        {"shot, low pick", &Music::PlayShotSound, 0, 99, 49, 0.8f, &Music::shot1, 0.9f},
        {"shot, high pick", &Music::PlayShotSound, 0, 99, 50, 1.3f, &Music::shot2, 1.4f},
        {"death cry, low pick", &Music::PlayZombieDeathSound, 0, 99, 49, 1.3f, &Music::zombieDeath1, 1.3f},
        {"death cry, high pick", &Music::PlayZombieDeathSound, 0, 99, 50, 0.8f, &Music::zombieDeath2, 0.8f},
        {"roar, low pick", &Music::PlayZombieRoarSound, 0, 99, 49, 0, &Music::zombieRoar1, 0.25f},
        {"roar, high pick", &Music::PlayZombieRoarSound, 0, 99, 50, 0, &Music::zombieRoar2, 0.25f},
        {"splat", &Music::PlayZombieSplatSound, 0, 0, 0, 1.3f, &Music::zombieSplat, 1.4f},
        {"explosion", &Music::PlayExplosionSound, 0, 0, 0, 0.8f, &Music::explosion, 2.8f},
        {"crate break 32", &Music::PlayCreateBreakSound, 0, 99, 32, 0.8f, &Music::crateBreak1, 0.7f},
        {"crate break 33", &Music::PlayCreateBreakSound, 0, 99, 33, 1.3f, &Music::crateBreak2, 1.2f},
        {"crate break 65", &Music::PlayCreateBreakSound, 0, 99, 65, 1.3f, &Music::crateBreak2, 1.2f},
        {"crate break 66", &Music::PlayCreateBreakSound, 0, 99, 66, 1.3f, &Music::crateBreak3, 1.2f},
        {"coin 50", &Music::PlayCoinSound, 1, 100, 50, 0, &Music::coin1, 1},
        {"coin 51", &Music::PlayCoinSound, 1, 100, 51, 0, &Music::coin2, 1},
    };
    LoadSection(1, 1);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hw::RandomStream& draws = music().soundDraws();
        if (c.drawMax) {
            ASSERT_TRUE(draws.Pin(c.drawMin, c.drawMax, c.draw));
        }
        if (c.spread > 0) {
            ASSERT_TRUE(draws.Pin(0.8f, 1.3f, c.spread));
        }
        const int before = sounds().oneShotsPlayed();
        (music().*c.play)();
        EXPECT_FALSE(draws.pinsLeft()) << "each pinned draw was made";
        draws.ClearPins();
        EXPECT_EQ(sounds().oneShotsPlayed(), before + 1);
        EXPECT_FALSE((music().*c.clip).empty());
        EXPECT_EQ(sounds().lastOneShot(), music().*c.clip);
        EXPECT_NEAR(sounds().lastOneShotVolume(), c.volume, 1e-5f);
    }

    // With sounds off no effect plays; the music goes on.
    GameData::EnableSounds(false);
    const int before = sounds().oneShotsPlayed();
    for (const Case& c : cases) (music().*c.play)();
    EXPECT_EQ(sounds().oneShotsPlayed(), before);
    EXPECT_TRUE(loop().isPlaying());
}

// Each stage plays its own loop; a stage outside 1 to 4 keeps the clip the scene gave.
TEST_F(LevelMusic, EachStagePlaysItsOwnLoop) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        LoadSection(stage, 2);
        EXPECT_EQ(loop().clip, "audio/music_stage" + std::to_string(stage) + ".ogg");
        Frames(1);
        EXPECT_TRUE(loop().isPlaying());
    }
    LoadYard(5);
    EXPECT_EQ(loop().clip, "");
}

// The loop fades in from silence to 0.7 in 0.6 s; a stop fades it out from wherever it got, and
// a play during that fade-out fades it back in without stopping it.
TEST_F(LevelMusic, TheLoopFadesInToSevenTenthsAndOutFromWhereItGot) {
    LoadSection(1, 1);
    EXPECT_FLOAT_EQ(loop().volume, 0);
    RealSeconds(0.3);
    EXPECT_NEAR(loop().volume, 0.35f, 0.03f) << "halfway up at 0.3 s";
    RealSeconds(0.4);
    EXPECT_FLOAT_EQ(loop().volume, 0.7f);

    music().StopBackgroundMusic();
    RealSeconds(0.3);
    EXPECT_NEAR(loop().volume, 0.35f, 0.03f);
    music().PlayBackgroundMusic();
    const float from = loop().volume;
    RealSeconds(0.4);
    EXPECT_TRUE(loop().isPlaying()) << "the fade-out was cancelled before it stopped the loop";
    EXPECT_GT(loop().volume, from);
    RealSeconds(0.4);
    EXPECT_FLOAT_EQ(loop().volume, 0.7f);

    music().StopBackgroundMusic();
    RealSeconds(0.7);
    EXPECT_FLOAT_EQ(loop().volume, 0);
    EXPECT_FALSE(loop().isPlaying());

    // With music switched off a stop leaves the source alone.
    music().PlayBackgroundMusic();
    RealSeconds(0.7);
    GameData::EnableMusic(false);
    music().StopBackgroundMusic();
    RealSeconds(0.7);
    EXPECT_TRUE(loop().isPlaying());
    EXPECT_FLOAT_EQ(loop().volume, 0.7f);
}

// Every fixed label of the level shows its text of the language, the garage's on both buttons.
TEST_F(LevelMusic, EveryFixedLabelShowsItsText) {
    const struct {
        const char* label;
        std::string* text;
    } labels[] = {
        {"TurboTutorial/Panel/Text1", &TextManager::turboWindow1Text},
        {"TurboTutorial/Panel/Text2", &TextManager::turboWindow2Text},
        {"TurboTutorial/Panel/Text3", &TextManager::turboWindow3Text},
        {"ResultWindow/Panel/DistanceRow/Caption", &TextManager::distanceText},
        {"ResultWindow/Panel/ZombiesRow/Caption", &TextManager::zombiesHitsText},
        {"ResultWindow/Panel/SpeedRow/Caption", &TextManager::averageSpeedText},
        {"ResultWindow/Panel/TotalRow/Caption", &TextManager::totalCoinsText},
        {"ResultWindow/Panel/GarageButton/Text", &TextManager::garageText},
        {"ResultWindow/Panel/AdOffer/AdButton/Text", &TextManager::adText},
        {"PauseWindow/Panel/Title", &TextManager::pauseText},
        {"PauseWindow/Panel/ResumeButton/Text", &TextManager::resumeText},
        {"PauseWindow/Panel/RestartButton/Text", &TextManager::restartText},
        {"PauseWindow/Panel/GarageButton/Text", &TextManager::garageText},
    };
    // A text of its own for each, so that no label can show another's by chance.
    for (auto& l : labels) *l.text = std::string("text for ") + l.label;
    TextManager::garageText = "GARAGE";
    LoadSection(1, 1);
    for (auto& l : labels) {
        SCOPED_TRACE(l.label);
        // The labels lie below the HUD's object, which carries the music too.
        hw::Transform* t = music().transform().Find(std::string("Canvas/") + l.label);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject()->GetComponent<hw::Label>()->text, *l.text);
    }
}

}  // namespace
