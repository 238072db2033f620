/*
 * Holds the shipped sound clips against a table of what each should be, and checks how the audio
 * layer treats clips it can and cannot read. The first test compares the table with the resource
 * folder, then decodes each clip and measures it. Others write damaged or odd files to the test
 * folder and load them through the same calls. The playing tests start sources and then step
 * frames by hand, so a sound's length is measured in engine time, not by waiting for it.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <AL/alc.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "support/EngineTest.h"

namespace {

// Every clip the sound tool makes: its rate and how long it may be; loops must join up.
struct ClipSpec {
    // The bare name: the tests put "audio/" before it and ".ogg" after it.
    const char* name;
    int rate;
    // Both ends count as inside, so a clip of exactly minSeconds passes.
    float minSeconds, maxSeconds;
    // Asks for the check of the seam only. Whether a clip streams goes by its "music_" prefix, so
    // "engine" loops without streaming.
    bool loop;
};
// Must name the same files as the audio folder: a clip added there without a row here fails the
// first test, and so does a row without its file.
constexpr ClipSpec kClips[] = {
    {"engine", 22050, 0.5f, 3, true},           {"turbo", 22050, 0.5f, 3, true},
    {"click", 44100, 0.02f, 0.2f, false},       {"shot1", 44100, 0.2f, 1, false},
    {"shot2", 44100, 0.2f, 1, false},           {"explosion", 44100, 1, 4, false},
    {"crate_break1", 44100, 0.2f, 1, false},    {"crate_break2", 44100, 0.2f, 1, false},
    {"crate_break3", 44100, 0.2f, 1, false},    {"zombie_roar1", 44100, 0.8f, 2.5f, false},
    {"zombie_roar2", 44100, 0.8f, 2.5f, false}, {"zombie_death1", 44100, 0.5f, 2, false},
    {"zombie_death2", 44100, 0.5f, 2, false},   {"zombie_splat", 44100, 0.2f, 1, false},
    {"coin1", 44100, 0.05f, 0.3f, false},       {"coin2", 44100, 0.2f, 0.8f, false},
    {"katching", 44100, 0.4f, 1.5f, false},     {"drill", 44100, 0.4f, 1.5f, false},
    {"music_menu", 22050, 20, 45, true},        {"music_stage1", 22050, 20, 45, true},
    {"music_stage2", 22050, 20, 45, true},      {"music_stage3", 22050, 20, 45, true},
    {"music_stage4", 22050, 20, 45, true},
};

class SoundClips : public hwtest::EngineTest {};

TEST_F(SoundClips, EveryCommittedClipDecodesWithItsRateAndLengthAndLoopsJoinUp) {
    // Sets put both sides in the same order, since a directory walk promises none.
    std::set<std::string> committed, listed;
    for (const auto& e : std::filesystem::directory_iterator(hw::Paths::Resource("audio")))
        committed.insert(e.path().filename().string());
    for (const ClipSpec& c : kClips) listed.insert(std::string(c.name) + ".ogg");
    EXPECT_EQ(committed, listed) << "each clip in resources/audio is checked here";

    for (const ClipSpec& c : kClips) {
        SCOPED_TRACE(c.name);
        std::string name = std::string("audio/") + c.name + ".ogg", error;
        auto file = hw::SoundFile::Open(hw::Paths::Resource(name), error);
        ASSERT_TRUE(file) << error;
        // The silent device's quick look at the file agrees with the decoder.
        hw::SoundFile::Info info;
        ASSERT_TRUE(hw::SoundFile::ReadInfo(hw::Paths::Resource(name), info, error)) << error;
        EXPECT_EQ(info.channels, file->channels());
        EXPECT_EQ(info.sampleRate, file->sampleRate());
        EXPECT_EQ(info.frames, file->frames());
        EXPECT_EQ(file->channels(), 1);
        EXPECT_EQ(file->sampleRate(), c.rate);
        float seconds = float(file->frames()) / float(file->sampleRate());
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // One float per frame is enough because the clips have a single channel.
        std::vector<float> x(static_cast<std::size_t>(file->frames()));
        ASSERT_EQ(file->ReadFloat(x.data(), file->frames()), file->frames());
        // step ends as the largest jump between two neighbouring samples and is the measure for
        // the seam of a loop. For samples 0, 0.2, 0.1 it is 0.2; the seam from 0.1 back to 0 is
        // 0.1, so that loop would pass.
        float peak = 0, step = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            peak = std::max(peak, std::fabs(x[i]));
            // The first sample has none before it to compare with.
            if (i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
        }
        EXPECT_GT(peak, 0.3f) << "loud enough to be heard";
        EXPECT_LT(peak, 1.0f) << "not clipped";
        // A loop's last sample runs on into its first as smoothly as any two samples inside it.
        if (c.loop) {
            EXPECT_LE(std::fabs(x.front() - x.back()), step);
        }
        // Music streams; everything else is decoded whole at load.
        const hw::AudioClip& clip = engine().audio().Clip(name);
        EXPECT_TRUE(clip.valid);
        // Decided by the name here, so a music clip named without the prefix would fail if it
        // streamed.
        EXPECT_EQ(clip.streamed, std::string(c.name).starts_with("music_"));
        // Compares addresses: the second request must hand back the very same clip, not an equal
        // one read again.
        EXPECT_EQ(&engine().audio().Clip(name), &clip) << "read once per file";
    }
}

// A clip cut off before its last page has no length of its own to read: the decoder says.
TEST_F(SoundClips, AClipCutShortGetsTheDecodersLength) {
    // Any clip long enough to span several pages would do; the cut must leave the headers at the
    // front whole, or the file would not open at all.
    std::ifstream in(hw::Paths::Resource("audio/explosion.ogg"), std::ios::binary);
    // The extra brackets around the first iterator keep the line from being read as the
    // declaration of a function.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In Ogg the last page carries the position of the final sample, and that page is in the half
    // thrown away.
    bytes.resize(bytes.size() / 2);
    const auto cut = hwtest::TestDir() / "cut.ogg";
    hwtest::WriteBytes(cut, bytes);
    std::string error;
    hw::SoundFile::Info info;
    auto file = hw::SoundFile::Open(cut, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(hw::SoundFile::ReadInfo(cut, info, error)) << error;
    // Compared with the decoder and not with a fixed number, as how many frames survive the cut
    // depends on how the clip was encoded.
    EXPECT_EQ(info.frames, file->frames());
    EXPECT_EQ(info.sampleRate, 44100);
}

TEST_F(SoundClips, AnUnreadableClipIsLoggedOnceByNameAndPlaysNothing) {
    auto three = hwtest::TestDir() / "three_channels.wav";
    // This file is well formed, so it shows that a clip can be refused with nothing in it damaged.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 3;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(three.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr);
    // 4410 frames of three samples each, which is 0.1 s at 44100. The write call below counts in
    // frames, so it is given 4410 and not 13230.
    std::vector<short> frames(3 * 4410, 1000);
    sf_writef_short(sf, frames.data(), 4410);
    // Closing completes the file, so it has to come before the engine reads it.
    sf_close(sf);
    hwtest::WriteBytes(hwtest::TestDir() / "empty.ogg", {});
    // Begins with the "OggS" mark of a real page, so looking at the first four bytes is not enough
    // to refuse it.
    hwtest::WriteBytes(hwtest::TestDir() / "garbage.ogg", {'O', 'g', 'g', 'S', 0, 2, 0xff, 0x13, 0x37, 0, 0, 0});
    hwtest::WriteBytes(hwtest::TestDir() / "text.ogg", {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd', '\n'});

    for (const char* name : {"missing.ogg", "empty.ogg", "garbage.ogg", "text.ogg", "three_channels.wav"}) {
        SCOPED_TRACE(name);
        std::string path = (hwtest::TestDir() / name).string();
        // Emptied for each name, so the count below covers this clip alone.
        hw::Log::ClearCaptured();
        auto* source = Make(name)->AddComponent<hw::AudioSource>();
        source->clip = path;
        source->loop = true;
        source->Play();
        // Play, PlayOneShot and the Clip call below all ask for the same path, yet one log line is
        // expected: a failed read must be remembered just as a good one is.
        source->PlayOneShot(path);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FALSE(engine().audio().Clip(path).valid);
        EXPECT_EQ(std::count_if(hw::Log::Captured().begin(), hw::Log::Captured().end(),
                                [&](const std::string& l) { return l.find(path) != std::string::npos; }),
                  1);
    }
    EXPECT_EQ(engine().audio().voicesPlaying(), 0);
}

// The headless engine: no output at all, but sources keep and time their state.
TEST_F(SoundClips, AHeadlessRunOpensNoOutputAndTimesWhatItPlays) {
    EXPECT_FALSE(engine().audio().hasDevice());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    auto* music = Make("Music")->AddComponent<hw::AudioSource>();
    music->clip = "audio/engine.ogg";
    music->loop = true;
    auto* effects = Make("Effects")->AddComponent<hw::AudioSource>();
    effects->pitch = 2;  // the 2.6 s explosion is over in 1.3 s
    music->Play();
    effects->PlayOneShot("audio/explosion.ogg");
    // With the scale at 0 game time stands still, so the one-shot can only end if sources are
    // timed by unscaled time.
    engine().clock().SetTimeScale(0);  // a paused game's sound plays on
    engine().RunFrames(36);            // 1.2 s of real time
    EXPECT_TRUE(effects->isPlaying());
    // 42 frames at 1/30 s make 1.4 s, past the 1.3 s at which the one-shot ends. The music has
    // looped round by then or not, but it goes on until Stop.
    engine().RunFrames(6);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(effects->oneShotsPlayed(), 1);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST_F(SoundClips, AnOutputThatCannotOpenIsLoggedAndTheGamePlaysOnSilently) {
    // A second engine is needed because the fixture's own is headless and never tries to open an
    // output.
    hw::Engine silent(hw::EngineOptions{.audio = hw::EngineOptions::Audio::Device, .audioDevice = "No Such Output"});
    EXPECT_FALSE(silent.audio().hasDevice());
    EXPECT_TRUE(Logged("no sound output could be opened ('No Such Output')"));
    // Made through this engine's scenes, so that the frames run below are the ones that time the
    // source.
    auto* click = silent.scenes().CreateScene("menu")->CreateObject("Click")->AddComponent<hw::AudioSource>();
    click->clip = "audio/click.ogg";
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    silent.RunFrames(3);  // the click is 70 ms long
    EXPECT_FALSE(click->isPlaying());
}

}  // namespace
