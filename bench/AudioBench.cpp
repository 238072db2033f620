// What sound costs a frame and a load: the audio step with every voice busy, and reading clips.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace {

// The headless step with every voice taken: a loop per source and a one-shot beside it.
void AudioStepEveryVoiceBusy(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    hw::Scene* s = engine.scenes().CreateScene("bench");
    for (int i = 0; i < hw::AudioDevice::kVoices / 2; ++i) {
        auto* src = s->CreateObject("Sound " + std::to_string(i))->AddComponent<hw::AudioSource>();
        src->clip = "audio/engine.ogg";
        src->loop = true;
        src->Play();
        src->PlayOneShot("audio/explosion.ogg");
    }
    for (auto _ : state) {
        engine.audio().Update(0.0f);
        benchmark::DoNotOptimize(engine.audio().voicesPlaying());
    }
}
BENCHMARK(AudioStepEveryVoiceBusy)->Unit(benchmark::kMicrosecond);

// Decoding a clip whole, as a load does for every effect (the explosion, the longest).
void DecodeExplosion(benchmark::State& state) {
    std::string error;
    std::vector<float> samples;
    for (auto _ : state) {
        auto file = hw::SoundFile::Open(hw::Paths::Resource("audio/explosion.ogg"), error);
        samples.resize(std::size_t(file->frames()));
        benchmark::DoNotOptimize(file->ReadFloat(samples.data(), file->frames()));
    }
}
BENCHMARK(DecodeExplosion)->Unit(benchmark::kMillisecond);

// Opening a music file, as streaming does at Play and the headless device at load.
void OpenMusic(benchmark::State& state) {
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(hw::SoundFile::Open(hw::Paths::Resource("audio/music_stage4.ogg"), error));
}
BENCHMARK(OpenMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
