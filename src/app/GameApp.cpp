#include "app/GameApp.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <thread>

#include "app/PlayerMessage.h"
#include "app/Script.h"
#include "app/WindowSettings.h"
#include "localization/TextManager.h"
#include "platform/core/ClassState.h"
#include "platform/core/Input.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/PictureCache.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/FolderLock.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/UserDirs.h"
#include "platform/window/SdlInput.h"
#include "platform/window/SdlWindow.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "state/GameController.h"

namespace hw {
namespace {

// What the dump shows of the run itself, ahead of the class-wide state; the window size is the one
// the cameras and the UI laid out for, which decides what a run sees.
nlohmann::ordered_json RunState(Engine& engine, long long frames) {
    Scene* active = engine.scenes().GetActiveScene();
    return {{"scene", active ? active->name() : ""},
            {"frames", frames},
            {"seconds", engine.clock().unscaledTime()},
            {"window", std::to_string(engine.screenWidth()) + "x" + std::to_string(engine.screenHeight())}};
}

// Esc belongs to a level's own windows (the pause window opens and closes on it), and does
// nothing on the way between the menu and a level (an Esc more than the result window needed
// must not end the game); elsewhere, with no window taking it, it quits.
bool EscapeQuits(Engine& engine) {
    Scene* active = engine.scenes().GetActiveScene();
    if (!active) return true;
    const std::string& name = active->name();
    constexpr std::string_view kLoading = "LoadingScene";
    const bool loading =
        name.size() >= kLoading.size() && name.compare(name.size() - kLoading.size(), kLoading.size(), kLoading) == 0;
    return !(name.rfind("lvl_", 0) == 0 || loading);
}

// One line: the game's own time per frame, whole and by part, in milliseconds.
std::string FrameStatsLine(const FrameStats& stats) {
    auto ms = [](double v) { return std::round(v * 1000) / 1000; };
    FrameStats::Figures total = stats.total(), update = stats.phase(FrameStats::Phase::Update),
                        ui = stats.phase(FrameStats::Phase::Ui), render = stats.phase(FrameStats::Phase::Render);
    nlohmann::ordered_json figures{{"frames", stats.frames()},        {"p50Ms", ms(total.p50Ms)},
                                   {"p99Ms", ms(total.p99Ms)},        {"maxMs", ms(total.maxMs)},
                                   {"updateP50Ms", ms(update.p50Ms)}, {"updateP99Ms", ms(update.p99Ms)},
                                   {"uiP50Ms", ms(ui.p50Ms)},         {"uiP99Ms", ms(ui.p99Ms)},
                                   {"renderP50Ms", ms(render.p50Ms)}, {"renderP99Ms", ms(render.p99Ms)}};
    return nlohmann::ordered_json{{"frameStats", figures}}.dump();
}

nlohmann::ordered_json OutcomeJson(const ReplayOutcome& o) {
    return {{"outcome", o.finished ? "finished" : "lost"},
            {"distance", o.distance},
            {"averageSpeedKmh", o.averageSpeedKmh},
            {"time", o.time},
            {"zombiesHit", o.zombiesHit},
            {"zombieCoins", o.zombieCoins},
            {"coins", o.coins}};
}

// What the dump shows of a replay: the run as recorded and as it played here.
nlohmann::ordered_json ReplayState(const std::string& file, const Replay& r, const ReplayPlayer* player) {
    const bool ended = player && player->ended();
    return {{"file", file},
            {"gameVersion", r.gameVersion},
            {"scene", r.scene},
            {"carIndex", r.carIndex},
            {"levels", r.levels},
            {"frames", r.frameTimes.size()},
            {"recorded", OutcomeJson(r.outcome)},
            {"replayed", ended ? OutcomeJson(*player->replayed()) : nlohmann::ordered_json()},
            {"sameOutcome", ended && *player->replayed() == r.outcome}};
}

// A replay writes no preference: it plays on a copy in memory of the player's store, so the
// language and sound are theirs.
void OpenStoreCopy(const std::filesystem::path& file) {
    PrefsStore::ReadResult saved = PrefsStore::ReadFile(file);
    PrefsStore::Close();
    PrefsStore::OpenThrowaway();
    for (const PrefsStore::Entry& e : saved.entries) {
        if (const int* i = std::get_if<int>(&e.value)) PrefsStore::SetInt(e.key, *i);
        else if (const float* f = std::get_if<float>(&e.value)) PrefsStore::SetFloat(e.key, *f);
        else if (const std::string* t = std::get_if<std::string>(&e.value)) PrefsStore::SetString(e.key, *t);
    }
}

}  // namespace

int RunGame(const RunOptions& o) {
    if (o.dataDir) Paths::SetDataDir(*o.dataDir);
    const std::filesystem::path& dataDir = Paths::DataDir();

    // Two games on one data folder would overwrite each other's results.
    FolderLock::Outcome lockOutcome;
    std::string lockDetail;
    std::unique_ptr<FolderLock> lock = FolderLock::Acquire(dataDir, lockOutcome, lockDetail);
    if (lockOutcome == FolderLock::Outcome::InUse) {
        PlayerMessage::Tell(o,
                            "the data folder " + dataDir.string() +
                                " is in use by another running Hillwreck; close that one, or give another --data-dir");
        return 1;
    }
    Log::SetFile(dataDir / "log.txt");
    Log::Info("resources from " + Paths::ResourceDir().string());
    // A folder that cannot be locked cannot be written either: the store says what that means.
    if (lockOutcome == FolderLock::Outcome::CannotLock) Log::Info("cannot lock the data folder: " + lockDetail);

    // A replay is checked before anything opens: one that cannot be played as it happened is not
    // played at all.
    Replay replay;
    if (o.replay) {
        std::string error;
        if (!ReplayLibrary::Read(*o.replay, replay, error)) {
            std::cerr << "hillwreck replay: " << error << "\n";
            return 2;
        }
        if (std::string why = ReplayFile::Incompatibility(replay); !why.empty()) {
            std::cerr << "hillwreck replay: " << *o.replay << ": " << why << "\n";
            return 3;
        }
    }

    std::optional<ScriptReadResult> script;
    if (o.script) {
        script = ReadScript(*o.script);
        if (!script->error.empty()) {
            std::cerr << "hillwreck: " << script->error << "\n";
            return 2;
        }
        // Headless nobody can close the window: the script must end the run itself (Esc does
        // not, in a level), or --frames or --seconds must.
        bool ends = o.frames || o.seconds;
        for (const ScriptStep& s : script->steps) ends = ends || s.kind == ScriptStep::Kind::Quit;
        if (o.headless && !ends) {
            std::cerr
                << "hillwreck: " << *o.script
                << ": a headless script must end the run, with [seconds, \"quit\"] (or give --frames or --seconds)\n";
            return 2;
        }
    }

    // The window opens as it was left, unless the command line says otherwise for this run. A
    // headless or scripted run has the default screen (or --window's) whatever a window did
    // before: what the camera sees decides what wakes up, so the size is part of the run.
    WindowSettings windowSettings(dataDir / WindowSettings::kFileName);
    const bool remembersWindow = !o.headless && !o.script;
    WindowPlacement placement = remembersWindow ? windowSettings.Load() : WindowPlacement{};
    if (o.window) placement.width = o.window->width, placement.height = o.window->height;
    if (o.fullscreen) placement.fullscreen = true;

    // A script has nobody to close a card or skip a video, and must end the same with and
    // without a window: it takes the host's answers as a headless run does.
    if (o.host) DesktopHost::SetDefaultAnswer(*o.host);
    else if (o.script) DesktopHost::SetDefaultAnswer(HostAnswer::Finish);
    // The window keeps the pictures it makes for the next start; a headless run draws none.
    if (!o.headless) PictureCache::SetDirectory(PictureCache::DefaultDirectory());
    Engine engine(
        EngineOptions{.headless = o.headless, .screenWidth = placement.width, .screenHeight = placement.height});
    std::unique_ptr<SdlWindow> window;
    if (!o.headless) {
        std::string error;
        window = SdlWindow::Open(engine, "Hillwreck", placement, error);
        if (!window) {
            PlayerMessage::Tell(o, "cannot open a window (" + error + "); run with --headless");
            return 1;
        }
        window->screenshotFolder = [] { return UserDirs::Pictures() / "Hillwreck"; };
        // The logo's badge, as in the desktop's menu; a window without it still plays.
        if (!window->SetIcon("sprites/loading/emblem.svg", 128, error)) Log::Error("no window icon: " + error);
        engine.SetRenderBackend(window.get());
        engine.SetEventPoller([&] { window->PollEvents(engine); });
    }

    std::string scene;
    if (o.replay) {
        scene = replay.scene;
    } else if (o.scene) {
        scene = *o.scene;
    } else {
        auto& order = engine.scenes().buildOrder();
        if (order.empty()) return 1;  // the build order's fault is in the log
        scene = order.front();
    }

    // Progress and the language come first, whichever scene the run starts in: a run started
    // in a section drives the stored car and keeps the stored results.
    if (o.replay)
        OpenStoreCopy(dataDir / "prefs.sqlite");
    else
        PrefsStore::EnsureOpen();
    // The log has said why; a player who started the game from the desktop hears it too. A
    // replay plays on a copy of the store and writes nothing.
    if (!o.replay && PrefsStore::IsKeptOnlyInMemory() && PlayerMessage::MayShowBox(o))
        PlayerMessage::Tell(o,
                            "the data folder " + dataDir.string() +
                                " cannot be written: you can play, but nothing of this game will be kept",
                            window ? window->sdlWindow() : nullptr);
    GameController::RunBootstrap();
    TextManager::InitLanguage();

    // The scene's own fault is in the log (and on stderr) already. A replay loads its section
    // in its first frame, as the game does.
    if (o.replay)
        ReplayPlayer::Play(replay, true);
    else if (!engine.scenes().LoadSceneNow(scene))
        return 1;
    // Beside it, the notice that the progress cannot be saved; it stays through every load.
    if (!o.replay) engine.scenes().LoadSceneNow("save_notice", LoadSceneMode::Additive);
    // Headless, a replay ends a little after its payout (or, gone astray, well after its end).
    const std::size_t replayFrameLimit = replay.frameTimes.size() + 30 * 30;
    long long replayEndedAt = -1;

    // Scripted steps become the events a player would make: pushed to the window's queue, or
    // headless handed to the same translation the window uses.
    SdlInput headlessInput;
    std::unique_ptr<ScriptPlayer> player;
    if (script)
        player = std::make_unique<ScriptPlayer>(std::move(script->steps), [&](const SDL_Event& e) {
            if (window) {
                SDL_Event copy = e;
                SDL_PushEvent(&copy);
            } else {
                headlessInput.Handle(e, engine);
            }
        });
    if (player)
        if (std::string error = player->AttachPad(!window); !error.empty()) {
            std::cerr << "hillwreck: " << *o.script << ": " << error << "\n";
            return 2;
        }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    int status = 0;
    // Headless frames, and every frame of a scripted run, take one frame of the target rate,
    // so a run repeats exactly and a script does the same with and without a window.
    const bool fixedFrames = o.headless || player;
    if (o.frameStats) engine.frameStats().Enable();
    if (fixedFrames) {
        // So do its scene loads: each is read within its load step, as headless, and the window
        // makes its pictures as it first draws them.
        engine.scenes().waitsForReads = true;
        engine.scenes().SetWarmupSource(nullptr);
    }
    // A window's frames take whole milliseconds of real time, so a recorded run keeps each in a
    // byte or two; the remainder carries over, so the game's time keeps to the clock's.
    long long msGiven = 0;
    const auto windowStart = Clock::now();
    while (!engine.quitRequested()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.replay && o.headless && !o.frames && !o.seconds) {
            const ReplayPlayer* p = ReplayPlayer::Current();
            if (p && p->ended() && replayEndedAt < 0) replayEndedAt = frames;
            if (!p || (replayEndedAt >= 0 && frames >= replayEndedAt + 3) || std::size_t(frames) > replayFrameLimit) break;
        }
        if (o.seconds && engine.clock().unscaledTime() + 1e-9 >= *o.seconds) break;
        if (player) {
            if (std::string error = player->ApplyDue(engine.clock().unscaledTime(), engine); !error.empty()) {
                std::cerr << "hillwreck: " << *o.script << ": " << error << "\n";
                status = 2;
                break;
            }
        }
        auto now = Clock::now();
        float dt = engine.clock().HeadlessFrameTime();
        if (!fixedFrames) {
            const long long ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - windowStart + std::chrono::microseconds(500))
                    .count();
            dt = ReplayFile::WholeMilliseconds(ms - msGiven);
            msGiven = ms;
        }
        dt = ReplayPlayer::NextFrameTime(dt);
        last = now;
        engine.RunFrame(dt);
        ++frames;
        // A scene the game goes to that cannot be loaded, nor its fallback, leaves nothing to play.
        if (const std::optional<std::string>& why = engine.scenes().cannotGoOn()) {
            std::cerr << "hillwreck: cannot go on: " << *why << "\n";
            status = 1;
            break;
        }
        // Esc closes the open window first; with none open it quits, outside a level.
        if (engine.input().GetKeyDown(Key::Escape) && !engine.ui().backHandled() && EscapeQuits(engine))
            engine.RequestQuit();
        if (window) {
            if (window->TakePlacementChange()) windowSettings.Save(window->placement());
            int fps = engine.clock().targetFrameRate();
            if (fps > 0)
                std::this_thread::sleep_until(
                    last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        }
    }

    if (o.screenshot && window && status == 0) {
        std::string error;
        if (!window->SaveScreenshot(*o.screenshot, error)) {
            std::cerr << "hillwreck: " << error << "\n";
            status = 1;
        }
    }
    // A scripted run keeps only what was changed in it (full screen, a resize), not its own size.
    if (window && (remembersWindow || window->TakePlacementChange())) windowSettings.Save(window->placement());
    if (o.dumpState) {
        nlohmann::ordered_json dump = nlohmann::ordered_json::object();
        dump["Run"] = RunState(engine, frames);
        if (o.replay) dump["Replay"] = ReplayState(*o.replay, replay, ReplayPlayer::Current());
        nlohmann::ordered_json state = ClassState::DumpAll();
        dump.update(state);
        std::cout << dump.dump() << std::endl;
    }
    if (o.frameStats) std::cout << FrameStatsLine(engine.frameStats()) << std::endl;
    // Headless, a replay that does not end as recorded is a failure of the game's determinism.
    if (o.replay && o.headless && !o.frames && !o.seconds && status == 0) {
        const ReplayPlayer* p = ReplayPlayer::Current();
        if (!p || !p->ended()) {
            std::cerr << "hillwreck replay: " << *o.replay << ": the replay did not come to its end\n";
            status = 1;
        } else if (!(*p->replayed() == replay.outcome)) {
            std::cerr << "hillwreck replay: " << *o.replay << ": the replay ended otherwise than the run it recorded\n";
            status = 1;
        }
    }
    ReplayPlayer::Stop();
    engine.scenes().UnloadAll();
    // Closing the store folds its journal back into the file.
    PrefsStore::Close();
    Log::CloseFile();
    return status;
}

}  // namespace hw
