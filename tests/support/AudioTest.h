#pragma once
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/util/Paths.h"
#include "support/GameTest.h"

namespace hwtest {

// The wave file that every OpenAL device of this test process writes (see TestMain.cpp).
std::filesystem::path RecordingFile();

// What the output made: mono samples at 44.1 kHz from the moment the device opened.
struct Recording {
    std::vector<float> samples;
    int rate = 44100;

    // The samples between two times of the device's clock (seconds since it opened).
    std::vector<float> Between(double from, double to) const {
        auto at = [&](double t) { return std::min(samples.size(), std::size_t(std::max(0.0, t) * rate)); };
        return {samples.begin() + long(at(from)), samples.begin() + long(at(to))};
    }
};

inline float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

inline float Rms(const std::vector<float>& x) {
    double s = 0;
    for (float v : x) s += double(v) * v;
    return x.empty() ? 0.0f : float(std::sqrt(s / double(x.size())));
}

// Upward zero crossings a second: the frequency of a plain tone.
inline double CrossingRate(const std::vector<float>& x, int rate) {
    int n = 0;
    for (std::size_t i = 1; i < x.size(); ++i) n += x[i - 1] < 0 && x[i] >= 0;
    return x.empty() ? 0.0 : n * double(rate) / double(x.size());
}

// The amplitude of one frequency in the samples (a single bin of a Fourier transform).
inline double Amplitude(const std::vector<float>& x, double freq, int rate) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double a = 2 * std::numbers::pi * freq * double(i) / rate;
        re += x[i] * std::cos(a);
        im += x[i] * std::sin(a);
    }
    return x.empty() ? 0.0 : 2 * std::sqrt(re * re + im * im) / double(x.size());
}

// Writes a sine tone of `frames` samples as a 16-bit mono WAV file (an exact signal to listen for).
inline void WriteTone(const std::filesystem::path& file, double freq, int frames, int rate = 44100, float amp = 0.5f) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << file;
    std::vector<float> x(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) x[std::size_t(i)] = amp * float(std::sin(2 * std::numbers::pi * freq * i / rate));
    sf_writef_float(sf, x.data(), frames);
    sf_close(sf);
}

// A headless engine whose sound goes to OpenAL Soft's wave writer. The writer mixes in real
// time, so the test plays for real seconds and reads times off the device's clock.
class RecordedAudioTest : public GameTest {
protected:
    // The game's clips and the test's own tones both lie below the resource folder, as every
    // clip the game plays must: the game's resources are linked into a folder of the test's.
    void SetUp() override {
        const std::filesystem::path resources = TestDir() / "resources";
        std::filesystem::create_directories(resources / "tones");
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources"))
            std::filesystem::create_symlink(e.path(), resources / e.path().filename());
        hw::Paths::SetResourceDir(resources);
        Open();
    }
    // A sine tone clip of the test's, by its name below the resource folder.
    std::string Tone(const char* name, double freq, int frames) {
        WriteTone(TestDir() / "resources" / "tones" / name, freq, frames);
        return std::string("tones/") + name;
    }
    // A fresh engine and output (a test that records more than once calls it after Finish).
    void Open() {
        engine_ = std::make_unique<hw::Engine>(hw::EngineOptions{.audio = hw::EngineOptions::Audio::Device});
        scene_ = engine_->scenes().CreateScene("test");
        ASSERT_TRUE(engine_->audio().hasDevice()) << "the wave writer did not open";
    }
    void TearDown() override { engine_.reset(); }

    hw::Engine& engine() { return *engine_; }
    hw::AudioDevice& audio() { return engine_->audio(); }
    double Now() { return audio().clockSeconds(); }

    hw::AudioSource* Source(const std::string& clip, bool loop = false) {
        auto* s = scene_->CreateObject("Sound " + clip)->AddComponent<hw::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }

    // Runs frames on real time until the output has made this many more seconds of sound.
    void PlayFor(double seconds) {
        using Clock = std::chrono::steady_clock;
        double end = Now() + seconds;
        auto last = Clock::now();
        auto giveUp =
            last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds * 4 + 2));
        while (Now() < end && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            auto now = Clock::now();
            engine_->RunFrame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        ASSERT_GE(Now(), end) << "the output's clock stalled";
    }

    // Closes the output (the wave file is complete then) and reads back what it made.
    Recording Finish() {
        engine_.reset();
        Recording r;
        std::string error;
        auto file = hw::SoundFile::Open(RecordingFile(), error);
        EXPECT_TRUE(file) << error;
        if (!file) return r;
        EXPECT_EQ(file->channels(), 1);
        r.rate = file->sampleRate();
        r.samples.resize(std::size_t(file->frames()));
        r.samples.resize(std::size_t(file->ReadFloat(r.samples.data(), file->frames())));
        return r;
    }

    std::unique_ptr<hw::Engine> engine_;
    hw::Scene* scene_ = nullptr;
};

}  // namespace hwtest
