#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/RunDriver.h"
#include "platform/physics/AllocationCounter.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/SpriteRenderer.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "state/CoinManager.h"
#include "support/BinaryRun.h"
#include "support/SectionTest.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kFrameLimit = 30 * 120;

// Runs of lvl_1_1 as the game plays them: the section loads in a frame's load step, the
// autopilot drives from an object kept across loads, and the result screen pays the run.
class Replays : public hwtest::SectionTest {
protected:
    using FrameTime = std::function<float(int frame)>;

    // Plays the section by the autopilot until its run is paid and kept; returns the kept file.
    std::filesystem::path RecordRun(const FrameTime& frameTime = nullptr) {
        GameData::SetActualLevelId(1);
        GameData::SetActualSectionId(1);
        GameData::SetActualCarIndex(0);
        hw::GameObject* driver = engine().scenes().dontDestroyScene()->CreateObject("RunDriver");
        driver->AddComponent<RunDriver>()->autopilot = true;
        engine().scenes().LoadScene("lvl_1_1");
        for (int f = 0; f < kFrameLimit && !Kept(); ++f) engine().RunFrame(frameTime ? frameTime(f) : kFrame);
        hw::DestroyImmediate(driver);
        EXPECT_TRUE(Kept()) << "the run was not kept";
        return ReplayLibrary::LastKept();
    }
    static bool Kept() {
        ReplayRecorder* r = ReplayRecorder::Instance.get();
        return r && r->kept();
    }
    static Replay ReadReplay(const std::filesystem::path& file) {
        Replay r;
        std::string error;
        EXPECT_TRUE(ReplayLibrary::Read(file, r, error)) << error;
        return r;
    }
    // Plays a replay until the result screen would pay it; the outcome, if it got there.
    std::optional<ReplayOutcome> Play(const Replay& replay) {
        ReplayPlayer* p = ReplayPlayer::Play(replay, false);
        for (int f = 0; f < kFrameLimit && !p->ended(); ++f) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
        return p->replayed();
    }
};

TEST_F(Replays, ARecordedRunPlaysBackToTheSameOutcome) {
    Replay recorded = ReadReplay(RecordRun());
    ASSERT_GT(recorded.outcome.distance, 100.0f) << "the autopilot drives well into the section";
    ASSERT_GT(recorded.outcome.zombiesHit, 0);
    ASSERT_GT(recorded.outcome.coins, 0);
    ASSERT_GE(recorded.events.size(), 2u);
    EXPECT_EQ(recorded.scene, "lvl_1_1");
    EXPECT_EQ(recorded.gameVersion, HILLWRECK_VERSION);

    std::optional<ReplayOutcome> replayed = Play(recorded);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(*replayed, recorded.outcome);
    EXPECT_FALSE(ReplayPlayer::Current()->strayed());

    // The presses are what decides it: the gas alone, without the autopilot's tilts and turbo
    // presses, ends otherwise.
    Replay gasOnly = recorded;
    gasOnly.events.resize(1);
    ASSERT_EQ(gasOnly.events[0].control, ReplayControl::GasDown);
    ReplayPlayer::Stop();
    engine().RunFrame();
    std::optional<ReplayOutcome> other = Play(gasOnly);
    EXPECT_FALSE(other && *other == recorded.outcome);
}

// A window's frames come as they come: the replay keeps each frame's time, so the steps fall
// in the same frames and the ground checks, slow checks and timer between them see the same.
TEST_F(Replays, UnevenFrameTimesPlayBackAsTheyCame) {
    Replay recorded = ReadReplay(RecordRun([](int f) { return f % 7 == 3 ? 0.051f : (f % 2 ? 0.029f : 0.036f); }));
    ASSERT_GT(recorded.outcome.distance, 100.0f);
    std::optional<ReplayOutcome> replayed = Play(recorded);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(*replayed, recorded.outcome);
}

TEST_F(Replays, AReplayPaysNothingAndWritesNoPreference) {
    Replay recorded = ReadReplay(RecordRun());
    // Bests below the run's, which a run would raise.
    GameData::SetBestDistance(1, 1, 1);
    GameData::SetBestAvgSpeed(0.5f, 1, 1);
    GameData::SetMostZombiesHit(0, 1, 1);
    const int coins = CoinManager::coins;
    const std::vector<hw::PrefsStore::Entry> before = hw::PrefsStore::All();
    const size_t eventsBefore = events().size();
    GameData::actualLevelId = 3, GameData::actualSectionId = 2, GameData::actualCarIndex = 2;

    std::optional<ReplayOutcome> replayed = Play(recorded);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->coins, recorded.outcome.coins) << "the result screen shows what the run paid";
    // Past the count-up too, and the video offer gone.
    for (int i = 0; i < 30 * 8; ++i) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
    EXPECT_FALSE(ui().resScrn_adGO->activeSelf());

    EXPECT_EQ(CoinManager::coins, coins);
    std::vector<hw::PrefsStore::Entry> after = hw::PrefsStore::All();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_TRUE(after[i].value == before[i].value) << after[i].key;
    }
    EXPECT_EQ(events().size(), eventsBefore) << "a replay sends no analytics";
    EXPECT_EQ(ReplayLibrary::Runs().size(), 1u) << "a replay is not recorded again";
    // The replay drove the recorded car in the recorded section; the game's own come back.
    EXPECT_EQ(GameData::actualLevelId, 1);
    ReplayPlayer::Stop();
    EXPECT_EQ(GameData::actualLevelId, 3);
    EXPECT_EQ(GameData::actualSectionId, 2);
    EXPECT_EQ(GameData::actualCarIndex, 2);
}

// The player's own controls and pause do not reach a replay; back leaves it.
TEST_F(Replays, ThePlayersControlsDoNotReachAReplay) {
    Replay recorded = ReadReplay(RecordRun());
    ReplayPlayer::Play(recorded, false);
    for (int f = 0; f < 20; ++f) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
    ASSERT_TRUE(ReplayPlayer::IsPlaying());
    ui().TurboDown();
    ui().TurnLeft();
    EXPECT_FALSE(car().isTurboEnabled);
    EXPECT_EQ(car().torqueDirection, 0);
    ui().OnApplicationFocus(false);
    EXPECT_FALSE(ui().isPaused);
    ui().CallPauseMenu();
    EXPECT_FALSE(ReplayPlayer::IsPlaying()) << "the pause button leaves the replay";
    EXPECT_FALSE(ui().isPaused);
}

// A recorded pause shows its window in the replay; its buttons replay again or leave the replay,
// and leaving puts the game's own progress back before the garage loads.
TEST_F(Replays, ARecordedPauseWindowRestartsOrLeavesTheReplay) {
    Replay recorded = ReadReplay(RecordRun());
    ReplayEvent pause;
    pause.frame = 40;
    pause.control = ReplayControl::Pause;
    auto at = std::find_if(recorded.events.begin(), recorded.events.end(), [](auto& e) { return e.frame > 40; });
    recorded.events.insert(at, pause);
    GameData::actualLevelId = 2;

    ReplayPlayer::Play(recorded, false);
    for (int f = 0; f < 45; ++f) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
    ASSERT_TRUE(ui().isPaused) << "the recorded pause";
    ui().RestartGame();
    for (int f = 0; f < 30; ++f) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
    ASSERT_TRUE(ReplayPlayer::IsPlaying());
    EXPECT_FALSE(ui().isPaused) << "played again from its start";
    EXPECT_EQ(GameData::actualLevelId, 1);

    for (int f = 0; f < 60 && !ui().isPaused; ++f) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
    ASSERT_TRUE(ui().isPaused) << "the recorded pause again";
    ui().BackToGarage();
    EXPECT_FALSE(ReplayPlayer::IsPlaying());
    EXPECT_EQ(GameData::actualLevelId, 2);
}

TEST_F(Replays, TheLastTwentyRunsAndTheBestOfEachSectionAndCarAreKept) {
    Replay run = ReadReplay(RecordRun());
    auto keep = [&](bool finished, float distance, float time, int car = 0) {
        Replay r = run;
        r.carIndex = car;
        r.physicsFingerprint = ReplayFile::PhysicsFingerprint(r.scene, car);
        r.outcome.finished = finished, r.outcome.distance = distance, r.outcome.time = time;
        return ReplayLibrary::Keep(r).has_value();
    };
    auto best = [](int car = 0) {
        std::optional<Replay> b = ReplayLibrary::Best("lvl_1_1", car);
        return b ? std::make_pair(b->outcome.finished, b->outcome.finished ? b->outcome.time : b->outcome.distance)
                 : std::make_pair(false, -1.0f);
    };
    // Each step: a run kept, and the best after it (the autopilot's own lost run is the first).
    constexpr float kAutopilotsRun = -1;
    struct Step {
        bool finished;
        float distance, time;
        std::pair<bool, float> best;
    };
    const Step steps[] = {
        {false, 100, 30, {false, kAutopilotsRun}},  // not as far
        {false, 400, 30, {false, 400}},             // farther
        {false, 300, 20, {false, 400}},             // not as far, however quick
        {true, 448, 60, {true, 60}},                // a finish beats any lost run
        {false, 448, 10, {true, 60}},
        {true, 448, 50, {true, 50}},                // a faster finish
        {true, 448, 55, {true, 50}},
    };
    ASSERT_FALSE(run.outcome.finished);
    ASSERT_GT(run.outcome.distance, 100.0f);
    for (const Step& s : steps) {
        ASSERT_TRUE(keep(s.finished, s.distance, s.time));
        std::pair<bool, float> expect = s.best;
        if (expect.second == kAutopilotsRun) expect.second = run.outcome.distance;
        EXPECT_EQ(best(), expect) << s.distance << " " << s.time;
    }
    // Another car's best is its own.
    ASSERT_TRUE(keep(false, 10, 5, 1));
    EXPECT_EQ(best(1), std::make_pair(false, 10.0f));
    EXPECT_EQ(best(0), std::make_pair(true, 50.0f));

    for (int i = 0; i < 20; ++i) ASSERT_TRUE(keep(false, 1, 1));
    std::vector<std::filesystem::path> runs = ReplayLibrary::Runs();
    ASSERT_EQ(runs.size(), size_t(ReplayLibrary::kKeptRuns));
    EXPECT_EQ(runs.front().filename(), "run-000010.hwr") << "the oldest go first";
    EXPECT_EQ(runs.back().filename(), "run-000029.hwr");
    EXPECT_EQ(runs.back(), ReplayLibrary::LastKept());
    // Every kept file is a small one.
    EXPECT_LT(std::filesystem::file_size(runs.back()), 8000u);
}

TEST_F(Replays, AReplayOfAnotherVersionOrOtherPhysicsIsRefused) {
    Replay run = ReadReplay(RecordRun());
    EXPECT_EQ(ReplayFile::Incompatibility(run), "");
    Replay older = run;
    older.gameVersion = "0.0.9";
    EXPECT_NE(ReplayFile::Incompatibility(older).find("recorded by Hillwreck 0.0.9"), std::string::npos);
    Replay otherPhysics = run;
    otherPhysics.physicsFingerprint ^= 1;
    EXPECT_NE(ReplayFile::Incompatibility(otherPhysics).find("with other physics"), std::string::npos);

    // As the best, neither is used for the ghost or the map, and the next run takes its place.
    std::ofstream(ReplayLibrary::BestFile("lvl_1_1", 0), std::ios::binary | std::ios::trunc)
        << ReplayFile::Encode(otherPhysics);
    EXPECT_FALSE(ReplayLibrary::Best("lvl_1_1", 0));
    Replay worse = run;
    worse.outcome.distance = 1;
    ASSERT_TRUE(ReplayLibrary::Keep(worse));
    ASSERT_TRUE(ReplayLibrary::Best("lvl_1_1", 0));
    EXPECT_EQ(ReplayLibrary::Best("lvl_1_1", 0)->outcome.distance, 1.0f);
}

TEST_F(Replays, ADamagedReplayIsSetAsideAndTheGameGoesOn) {
    const std::string bytes = ReplayFile::Encode(ReadReplay(RecordRun()));
    Replay out;
    std::string error;
    ASSERT_TRUE(ReplayFile::Decode(bytes, out, error)) << error;
    struct Damage {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x20;
    std::string otherFormat = bytes;
    otherFormat[4] = 9;
    const Damage damages[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2), "checksum"},
        {"a byte changed", flipped, "checksum"},
        {"not a replay", "{\"json\": true}", "not a Hillwreck replay"},
        {"empty", "", "not a Hillwreck replay"},
    };
    for (const Damage& d : damages) {
        EXPECT_FALSE(ReplayFile::Decode(d.bytes, out, error)) << d.what;
        EXPECT_NE(error.find(d.says), std::string::npos) << d.what << ": " << error;
    }
    // A later format is named as such, once its checksum holds.
    otherFormat.resize(otherFormat.size() - 4);
    {
        std::uint32_t h = 2166136261u;
        for (unsigned char c : otherFormat) h = (h ^ c) * 16777619u;
        for (int i = 0; i < 4; ++i) otherFormat.push_back(char(h >> (8 * i)));
    }
    EXPECT_FALSE(ReplayFile::Decode(otherFormat, out, error));
    EXPECT_NE(error.find("format 9"), std::string::npos) << error;

    const std::filesystem::path best = ReplayLibrary::BestFile("lvl_1_1", 0);
    std::ofstream(best, std::ios::binary | std::ios::trunc) << flipped;
    EXPECT_FALSE(ReplayLibrary::Best("lvl_1_1", 0));
    EXPECT_FALSE(std::filesystem::exists(best));
    bool setAside = false;
    for (auto& e : std::filesystem::directory_iterator(ReplayLibrary::Folder()))
        setAside = setAside || e.path().filename().string().rfind("best-lvl_1_1-car0.hwr.damaged-", 0) == 0;
    EXPECT_TRUE(setAside);
    EXPECT_TRUE(Logged("best-lvl_1_1-car0.hwr: it is damaged"));
    // The section still plays, with no ghost.
    LoadSection(1, 1);
    EXPECT_EQ(hw::GameObject::Find("Ghost"), nullptr);
}

// The ghost drives the best run's recorded poses from the player's first gas press, as pictures
// only, and costs the frame no allocation.
TEST_F(Replays, TheGhostFollowsTheBestRunsPosesAndAllocatesNothing) {
    Replay best = ReadReplay(RecordRun());
    ASSERT_GT(best.poses.size(), 100u);
    LoadSection(1, 1);
    hw::GameObject* ghostObject = hw::GameObject::Find("Ghost");
    ASSERT_NE(ghostObject, nullptr);
    ReplayGhost* ghost = ghostObject->GetComponent<ReplayGhost>();
    ASSERT_NE(ghost, nullptr);
    hw::GameObject* body = ghost->body();
    EXPECT_EQ(body->GetComponent<hw::Rigidbody2D>(), nullptr);
    EXPECT_EQ(body->GetComponent<hw::Collider2D>(), nullptr);
    auto* sr = body->GetComponent<hw::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_LT(sr->color.a, 0.6f);
    EXPECT_LT(sr->sortingOrder, car().GetComponent<hw::SpriteRenderer>()->sortingOrder) << "behind the car";

    // It waits at the start for the player.
    Frames(10);
    EXPECT_EQ(ghost->drivenSteps(), 0u);
    EXPECT_FLOAT_EQ(body->transform().position().x, best.poses[0].x);
    Frames(1);
    car().GasDown();

    int checked = 0;
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        const std::uint64_t steps = ghost->drivenSteps();
        if (steps % Replay::kPoseEvery != 0) continue;
        const ReplayPose& p = best.poses[std::min<size_t>(steps / Replay::kPoseEvery, best.poses.size() - 1)];
        EXPECT_FLOAT_EQ(body->transform().position().x, p.x) << steps;
        EXPECT_FLOAT_EQ(body->transform().position().y, p.y) << steps;
        EXPECT_NEAR(body->transform().rotation(), std::remainder(p.angle, 360.0f), 1e-3) << steps;
        const hw::Vec2 wheel = body->transform().TransformPoint({p.wheelX[0], p.wheelY[0]});
        EXPECT_NEAR(ghost->wheel(0)->transform().position().x, wheel.x, 1e-4);
        ++checked;
    }
    EXPECT_GT(checked, 20);

    // Once the car is under way (its own routines started), a frame allocates nothing where
    // the ghost and the recorder work: the steps, the updates and the late updates.
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    hwtest::AllocationCounter counter;
    std::size_t allocations = 0, mark = 0;
    bool watched = false;
    engine().SetPhaseTrace([&](const char* phase) {
        const std::size_t now = counter.count();
        if (watched) allocations += now - mark;
        watched = !std::strcmp(phase, "fixed") || !std::strcmp(phase, "physics") || !std::strcmp(phase, "update") ||
                  !std::strcmp(phase, "late");
        mark = counter.count();
    });
    const std::uint64_t from = ghost->drivenSteps();
    Frames(60);
    engine().SetPhaseTrace(nullptr);
    EXPECT_GT(ghost->drivenSteps(), from + 90);
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(body->transform().position().x, best.poses[0].x + 20) << "the ghost drove on";
}

TEST_F(Replays, TheGhostSettingIsStoredAndSwitchesItOff) {
    RecordRun();
    EXPECT_TRUE(ReplayGhost::IsEnabled()) << "on unless switched off";
    ReplayGhost::SetEnabled(false);
    EXPECT_EQ(hw::PrefsStore::GetInt(ReplayGhost::kSettingKey, -1), 0);
    LoadSection(1, 1);
    EXPECT_EQ(hw::GameObject::Find("Ghost"), nullptr);
    ReplayGhost::SetEnabled(true);
    LoadSection(1, 1);
    EXPECT_NE(hw::GameObject::Find("Ghost"), nullptr);
}

// The command plays a replay file headless and prints the outcome, refusing what it cannot play.
TEST_F(Replays, TheReplayCommandPlaysHeadlessAndRefusesWhatItCannotPlay) {
    const std::string dataDir = dir.string();
    hwtest::BinaryRun sim = hwtest::RunHillwreck("simulate lvl_1_1 --autopilot --data-dir " + dataDir);
    ASSERT_EQ(sim.status, 0) << sim.err;
    const std::string file = (ReplayLibrary::Folder() / "run-000001.hwr").string();
    hwtest::BinaryRun played = hwtest::RunHillwreck("replay " + file + " --headless --dump-state --data-dir " + dataDir);
    ASSERT_EQ(played.status, 0) << played.err;
    nlohmann::json dump = nlohmann::json::parse(played.out.substr(0, played.out.find('\n')));
    const nlohmann::json& r = dump["Replay"];
    EXPECT_EQ(r["recorded"], r["replayed"]);
    EXPECT_TRUE(r["sameOutcome"].get<bool>());
    nlohmann::json simulated = nlohmann::json::parse(sim.out.substr(0, sim.out.find('\n')));
    EXPECT_EQ(r["replayed"]["distance"], simulated["distance"]);
    EXPECT_EQ(r["replayed"]["zombiesHit"], simulated["zombiesHit"]);
    EXPECT_EQ(r["replayed"]["coins"], simulated["coinsEarned"]);
    // No preference written: the store's file is as the simulation left it.
    const std::vector<std::uint8_t> store = hwtest::ReadBytes(dir / "prefs.sqlite");

    Replay replay = ReadReplay(file);
    replay.gameVersion = "0.0.9";
    const std::string older = (dir / "older.hwr").string();
    std::ofstream(older, std::ios::binary) << ReplayFile::Encode(replay);
    hwtest::BinaryRun refused = hwtest::RunHillwreck("replay " + older + " --headless --dump-state --data-dir " + dataDir);
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("recorded by Hillwreck 0.0.9"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");

    const std::string junk = (dir / "junk.hwr").string();
    std::ofstream(junk) << "junk";
    hwtest::BinaryRun damaged = hwtest::RunHillwreck("replay " + junk + " --headless --data-dir " + dataDir);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("junk.hwr: it is not a Hillwreck replay"), std::string::npos) << damaged.err;
    EXPECT_TRUE(std::filesystem::exists(junk)) << "the player's own file is left as it is";
    EXPECT_EQ(hwtest::ReadBytes(dir / "prefs.sqlite"), store);
}

}  // namespace
