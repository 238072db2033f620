/*
 * Plays sounds through the engine, records the mixed output and measures it, so the tests judge
 * what is heard and not just what the sources report. Each test notes moments with Now while
 * PlayFor lets time pass, then Finish ends the run and returns the recording, from which Between
 * cuts the stretches to measure. Source states are therefore asserted before Finish and levels or
 * frequencies after it. The cuts leave a few hundredths of a second after a change, because it
 * takes a moment to reach the output.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/physics/AllocationCounter.h"
#include "support/AudioTest.h"

namespace {

using hwtest::Amplitude;
using hwtest::CrossingRate;
using hwtest::Peak;
using hwtest::Recording;
using hwtest::Rms;

// Quieter than this is silence: the mix of nothing is exactly zero.
constexpr float kSilence = 1e-4f;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class RecordedSound : public hwtest::RecordedAudioTest {};

TEST_F(RecordedSound, ALoopAndAOneShotAreHeardUntilStopped) {
    auto* engineSound = Source("audio/engine.ogg", true);
    // This source has no clip and serves one-shots only, so its isPlaying and Stop further down
    // are about the one-shot alone.
    auto* effects = Source("");
    engineSound->volume = 0.3f;
    double playAt = Now();
    engineSound->Play();
    PlayFor(0.4);
    double shotAt = Now();
    effects->PlayOneShot("audio/shot1.ogg");
    PlayFor(0.3);
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_TRUE(effects->isPlaying());
    double stopAt = Now();
    engineSound->Stop();
    effects->Stop();
    EXPECT_FALSE(engineSound->isPlaying());
    EXPECT_FALSE(effects->isPlaying());
    PlayFor(0.4);
    double end = Now();

    Recording r = Finish();
    // The loop's own level is the yardstick for the next check, so this stretch has to end where
    // the shot begins.
    float loopAlone = Rms(r.Between(playAt + 0.05, shotAt));
    EXPECT_GT(loopAlone, 0.02f);
    EXPECT_GT(Rms(r.Between(shotAt + 0.03, shotAt + 0.13)), 1.5f * loopAlone) << "the shot adds to the loop";
    EXPECT_LT(Peak(r.Between(stopAt + 0.05, end)), kSilence);
}

TEST_F(RecordedSound, VolumeZeroIsSilenceAndANewVolumeIsHeardAtOnce) {
    auto* turbo = Source("audio/turbo.ogg", true);
    // A source at volume 0 still counts as playing. Raising the volume later, without another
    // Play, must make it heard.
    turbo->volume = 0;
    double playAt = Now();
    turbo->Play();
    PlayFor(0.4);
    double raisedAt = Now();
    turbo->volume = 1;
    PlayFor(0.3);
    double end = Now();
    EXPECT_TRUE(turbo->isPlaying());

    Recording r = Finish();
    // Measured from the very start with no margin, since not even a short click may come through
    // before the volume is raised.
    EXPECT_LT(Peak(r.Between(playAt, raisedAt)), kSilence);
    EXPECT_GT(Rms(r.Between(raisedAt + 0.06, end)), 0.05f);
}

TEST_F(RecordedSound, PitchScalesTheHeardFrequencyAndTheTimeScaleDoesNot) {
    auto* tone = Source(Tone("tone.wav", 441, 44100), true);  // 441 whole periods: a clean loop
    engine().clock().SetTimeScale(0.25f);                     // slow motion lowers no pitch by itself
    tone->Play();
    // The recording can be cut only after Finish, so each pitch is remembered with its stretch of
    // time and measured afterwards.
    struct Heard {
        float pitch;
        double from, to;
    };
    std::vector<Heard> heard;
    for (float pitch : {1.0f, 0.5f, 1.5f}) {
        tone->pitch = pitch;
        PlayFor(0.05);  // the change reaches the output
        double from = Now();
        PlayFor(0.35);
        heard.push_back({pitch, from, Now()});
    }

    Recording r = Finish();
    for (const Heard& h : heard) {
        SCOPED_TRACE(h.pitch);
        // The tolerance is 2% of the expected frequency: 441, 220.5 and 661.5 Hz for the three
        // pitches. If the time scale of 0.25 lowered the pitch as well, the first would come out
        // near 110 Hz.
        EXPECT_NEAR(CrossingRate(r.Between(h.from, h.to), r.rate), 441 * h.pitch, 441 * h.pitch * 0.02);
    }
}

TEST_F(RecordedSound, OneShotsOnOneSourceOverlapAndAddUpAtTheirVolumeScale) {
    // Two different frequencies let Amplitude measure each tone by itself within the mix. Both
    // clips hold whole periods, and the low one lasts a second, longer than the 0.7 s played, so
    // it sounds through the whole test.
    std::string low = Tone("low.wav", 441, 44100), high = Tone("high.wav", 735, 44100);
    auto* effects = Source("");
    effects->PlayOneShot(low);
    double lowAt = Now();
    PlayFor(0.3);
    double highAt = Now();
    effects->PlayOneShot(high, 0.5f);
    PlayFor(0.4);
    double end = Now();

    Recording r = Finish();
    std::vector<float> alone = r.Between(lowAt + 0.05, highAt), both = r.Between(highAt + 0.05, end);
    double lowAlone = Amplitude(alone, 441, r.rate);
    // The later checks are ratios to this level, so it must be clearly above zero for them to mean
    // anything.
    ASSERT_GT(lowAlone, 0.1);
    EXPECT_LT(Amplitude(alone, 735, r.rate), 0.02 * lowAlone);
    EXPECT_NEAR(Amplitude(both, 441, r.rate), lowAlone, 0.05 * lowAlone) << "the first one-shot plays on, as loud";
    EXPECT_NEAR(Amplitude(both, 735, r.rate), 0.5 * lowAlone, 0.05 * lowAlone) << "the second is mixed in at half";
}

TEST_F(RecordedSound, TheFirstEnabledListenerSetsTheMasterVolume) {
    auto* tone = Source(Tone("tone.wav", 441, 44100), true);
    tone->Play();
    auto* listener = scene_->CreateObject("Camera")->AddComponent<hw::AudioListener>();
    listener->volume = 0.25f;
    struct Heard {
        const char* what;
        double from, to;
    };
    std::vector<Heard> heard;
    // Lets the latest change reach the output for 0.05 s, then marks the next 0.25 s under a label
    // for measuring later.
    auto hear = [&](const char* what) {
        PlayFor(0.05);
        double from = Now();
        PlayFor(0.25);
        heard.push_back({what, from, Now()});
    };
    hear("listener at a quarter");
    // With its only listener disabled the scene plays at full volume, which gives the level that
    // the quarter is compared with.
    listener->SetEnabled(false);
    hear("no listener");

    Recording r = Finish();
    double quarter = Amplitude(r.Between(heard[0].from, heard[0].to), 441, r.rate),
           full = Amplitude(r.Between(heard[1].from, heard[1].to), 441, r.rate);
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(quarter, 0.25 * full, 0.02 * full);
}

TEST_F(RecordedSound, StreamedMusicLoopsWithoutASeamWhileTheGameIsPaused) {
    // The clip is 22000 frames, about 0.5 s, so a limit of 0.25 s makes the engine stream it. The
    // ASSERT below makes sure of that, or the test would not exercise the stream's buffers.
    audio().SetStreamAbove(0.25f);
    // 220 whole periods, so the clip loops cleanly; the 8192-frame buffers end mid-period.
    auto* music = Source(Tone("music.wav", 441, 22000), true);
    ASSERT_TRUE(audio().Clip(music->clip).streamed);
    engine().clock().SetTimeScale(0);  // the pause window's: the music plays on
    double playAt = Now();
    music->Play();
    PlayFor(2.6);  // five times round the loop, fourteen buffers
    double end = Now();
    EXPECT_TRUE(music->isPlaying());

    Recording r = Finish();
    std::vector<float> x = r.Between(playAt + 0.1, end - 0.05);
    float peak = Peak(x);
    ASSERT_GT(peak, 0.2f);
    // A sine never moves faster than its slope allows: a gap, a skip or a repeat at a seam does.
    float limit = 1.2f * peak * float(2 * std::numbers::pi * 441 / r.rate), worst = 0;
    // Looks for the largest step between neighbouring samples. At a rate of 44100 Hz the sine
    // moves by at most 2π * 441 / 44100 = 0.063 of its peak per sample, and the limit allows a
    // fifth more.
    for (std::size_t i = 1; i < x.size(); ++i) worst = std::max(worst, std::fabs(x[i] - x[i - 1]));
    EXPECT_LT(worst, limit);
    // A gap that fades in and out could pass the slope check, so the level is also tested piece by
    // piece. A full sine has an RMS of 0.71 of its peak; a piece that is silent for about a third
    // of its length falls below 0.6.
    for (std::size_t i = 0; i + 441 <= x.size(); i += 441) {
        std::vector<float> window(x.begin() + long(i), x.begin() + long(i + 441));
        ASSERT_GT(Rms(window), 0.6f * peak) << "a gap " << double(i) / r.rate << " s in";
    }
    EXPECT_NEAR(CrossingRate(x, r.rate), 441, 2);
}

TEST_F(RecordedSound, ASourceFallsSilentWhenSwitchedOffOrDestroyed) {
    const std::vector<std::pair<const char*, std::function<void(hw::AudioSource*)>>> ways = {
        {"component disabled", [](hw::AudioSource* s) { s->SetEnabled(false); }},
        {"object deactivated", [](hw::AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"object destroyed", [](hw::AudioSource* s) { hw::Destroy(s->gameObject()); }},
    };
    for (const auto& [way, switchOff] : ways) {
        SCOPED_TRACE(way);
        // Each pass ends with Finish, so the next one opens an engine again if none is there.
        if (!engine_) Open();
        auto* loop = Source("audio/engine.ogg", true);
        // One source carries a looping clip and a one-shot together, so switching it off has to
        // end both voices.
        loop->PlayOneShot("audio/explosion.ogg");
        loop->Play();
        PlayFor(0.3);
        double offAt = Now();
        switchOff(loop);
        // A few frames for the change to take effect before the voices are counted. The source may
        // be destroyed by now, so only the audio system is asked.
        PlayFor(0.05);
        EXPECT_EQ(audio().voicesPlaying(), 0);
        PlayFor(0.3);
        double end = Now();
        Recording r = Finish();
        EXPECT_GT(Rms(r.Between(0.05, offAt)), 0.02f);
        EXPECT_LT(Peak(r.Between(offAt + 0.06, end)), kSilence);
    }
}

TEST_F(RecordedSound, PlayingSourcesAllocateNothingFromFrameToFrame) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    auto* music = Source("audio/music_menu.ogg", true);
    ASSERT_TRUE(audio().Clip(music->clip).streamed);
    auto* engineSound = Source("audio/engine.ogg", true);
    auto* effects = Source("");
    music->Play();
    engineSound->Play();
    effects->PlayOneShot("audio/explosion.ogg");
    // Starting the sounds may allocate; this stretch keeps that outside the count.
    PlayFor(0.2);
    std::size_t allocations = 0;
    {
        // Only the frames inside this block are counted. Four buffers of 8192 frames at 22050 Hz
        // last 4 * 8192 / 22050 = 1.49 s, so 2 s cannot be played without refilling.
        hwtest::AllocationCounter counter;
        // Longer than the four queued buffers last (1.5 s at 22 kHz): the stream is refilled.
        PlayFor(2.0);
        // Read while the counter still exists, and checked outside the block so that the test's
        // own checks are not counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(music->isPlaying());
    double end = Now();
    Recording r = Finish();
    EXPECT_GT(Rms(r.Between(end - 0.4, end)), 0.02f) << "the music still plays";
}

}  // namespace
