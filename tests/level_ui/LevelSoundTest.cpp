#include <gtest/gtest.h>

#include <string>

#include "level/LevelController.h"
#include "level_ui/LevelMusicController.h"
#include "level_ui/LevelUIController.h"
#include "platform/audio/AudioSource.h"
#include "state/GameData.h"
#include "support/AudioTest.h"
#include "vehicle/CarController.h"

namespace {

using hwtest::Recording;

// A level played through OpenAL Soft's wave writer, for real seconds: what the player hears.
class LevelSound : public hwtest::RecordedAudioTest {
protected:
    void Load() {
        GameData::SetActualLevelId(1);
        GameData::SetActualSectionId(1);
        GameData::SetActualCarIndex(0);
        ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_1")) << engine().scenes().lastError();
        engine().RunFrame(1 / 30.0f);
    }
    LevelController& run() { return *LevelController::Instance.get(); }
    LevelUIController& ui() { return *run().levelUIController; }
};

TEST_F(LevelSound, ARunIsHeardAndSwitchingBothOffInThePauseWindowIsSilenceThatLasts) {
    Load();
    LevelMusicController& sounds = *run().levelMusicController;
    run().carController->GasDown();
    const double from = Now();
    PlayFor(6);  // the music fades in, the engine runs, the first crates and zombies are met
    const double mid = Now();
    EXPECT_TRUE(sounds.musicSource->isPlaying());
    const int effects = sounds.crateBreaksPlayed + sounds.zombieSplatsPlayed + sounds.zombieRoarsPlayed;

    ui().CallPauseMenu();
    PlayFor(0.5);
    ui().MusicButtonPressed();
    ui().SoundButtonPressed();
    ui().ContinuePlay();
    PlayFor(1.5);  // the music's fade-out, the window's slide
    const double quietFrom = Now();
    PlayFor(3);
    const double quietTo = Now();
    EXPECT_FALSE(sounds.musicSource->isPlaying());

    Recording r = Finish();
    EXPECT_GT(hwtest::Rms(r.Between(from + 1, mid)), 0.01f) << "music, engine and effects are heard";
    EXPECT_LT(hwtest::Peak(r.Between(quietFrom, quietTo)), 1e-4f) << "nothing once both are off";
    EXPECT_GT(effects, 0) << "the run asked for effects while they were on";

    // The switches were stored: a fresh start reads them back.
    GameData::isMusicEnabled = GameData::isSoundsEnabled = true;
    GameData::LoadGameData();
    EXPECT_FALSE(GameData::IsMusicEnabled());
    EXPECT_FALSE(GameData::IsSoundsEnabled());
}

}  // namespace
