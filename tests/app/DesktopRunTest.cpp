/*
 * Checks how a run ends, what it reports, and how focus, window size and stored placement are
 * handled. The DesktopRun tests start the built program with script files and read its JSON
 * output, exit status and error text; the others mostly call the parsers, the script player and
 * the window settings in this process. In the focus test a script step becomes an SDL event,
 * SdlInput hands it to the engine, and the frame run next tells the components, so due steps must
 * be applied before that frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/WindowSettings.h"
#include "platform/window/SdlInput.h"
#include "support/BinaryRun.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Keeps script files and the game's data in two separate temporary folders. GoogleTest builds a
// new fixture for each test, so stored data carries over between the runs of one test but not from
// test to test.
class DesktopRun : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to a run.
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path file = files_.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    // Appends the fixture's data folder, so callers must not pass --data-dir themselves.
    hwtest::BinaryRun Run(const std::string& args) {
        return hwtest::RunHillwreck(args + " --data-dir " + data_.path().string());
    }
    hwtest::TempDir data_, files_;
};

// Esc in the menu's garage asks whether to quit, and Enter answers yes; in a level section Esc is
// left to the level's own windows, and on the way between the two it does nothing: only the
// script's quit ends those runs.
TEST_F(DesktopRun, EscQuitsOutsideALevelOnly) {
    auto esc = Write("esc.json", R"([[1.0, "key", "Escape", "tap"], [3.0, "quit"]])");
    // The quit at 4.0 is a fallback: if Enter does not end the run, it lasts 4.0 s instead of
    // about 2.65 and the check on the seconds fails.
    auto ask = Write("ask.json", R"([[2.0, "key", "Escape", "tap"], [2.6, "key", "Return", "tap"], [4.0, "quit"]])");
    // An Esc more than the result window needed, on the way back to the garage.
    auto onTheWay = Write("on-the-way.json", R"([[0.0, "key", "Escape", "tap"], [3.0, "quit"]])");
    // With the intro marked as seen, the menu opens on the garage, where Esc has its question to
    // ask. The runs below share this data folder, so setting it once is enough.
    ASSERT_EQ(hwtest::RunHillwreck("save set showIntro int 0 --data-dir " + data_.path().string()).status, 0);
    struct Case {
        const char* scene;
        fs::path script;
        double endsAfter;  // seconds of the run (a button answers as its key comes up)
        const char* endsIn;
    } cases[] = {{"menu", ask, 2.65, "menu"},
                 {"lvl_1_1", esc, 3.0, "lvl_1_1"},
                 {"lvl_4_3", esc, 3.0, "lvl_4_3"},
                 {"gameToMenuLoadingScene", onTheWay, 3.0, "menu"}};
    for (const Case& c : cases) {
        auto r = Run(std::string("--headless --scene ") + c.scene + " --script " + c.script.string() + " --dump-state");
        ASSERT_EQ(r.status, 0) << c.scene << "\n" << r.err;
        auto run = nlohmann::json::parse(r.out)["Run"];
        EXPECT_EQ(run["scene"], c.endsIn);
        // The tolerance is more than one frame of 1/30 s, yet far too small to confuse an answer
        // at 2.65 s with the fallback quit.
        EXPECT_NEAR(run["seconds"].get<double>(), c.endsAfter, 0.05) << c.scene;
    }
    // Headless, Esc is no way to end a script any more; --frames or --seconds are.
    auto escOnly = Write("esc-only.json", R"([[1.0, "key", "Escape", "tap"]])");
    auto r = Run("--headless --scene menu --script " + escOnly.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a headless script must end the run, with [seconds, \"quit\"]"), std::string::npos) << r.err;
    // The same script is accepted once --frames sets the end. At 30 frames a second, 40 frames
    // last about 1.33 s, so the Esc at 1.0 s is still played.
    EXPECT_EQ(Run("--headless --scene lvl_1_1 --frames 40 --script " + escOnly.string()).status, 0);
}

// --seconds counts the run's own seconds, paused or not: a run whose pause window opens (the
// window lost the focus) still ends on time.
TEST_F(DesktopRun, SecondsEndARunThatStandsPaused) {
    // Losing the focus after one second leaves two seconds of the run to pass while paused.
    auto script = Write("lose-focus.json", R"([[1.0, "focus", "lost"]])");
    auto r = Run("--headless --scene lvl_1_1 --seconds 3 --script " + script.string() + " --dump-state");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = nlohmann::json::parse(r.out);
    EXPECT_NEAR(dump["Run"]["seconds"].get<double>(), 3.0, 0.05);
    // 3 s at 30 frames a second: paused frames are counted as well.
    EXPECT_EQ(dump["Run"]["frames"], 90);
}

TEST_F(DesktopRun, FrameStatsArePrintedAsOneLineAtTheEnd) {
    auto r = Run("--headless --scene lvl_1_1 --frames 45 --frame-stats --window 960x720");
    ASSERT_EQ(r.status, 0) << r.err;
    // Searches backwards from the key to the nearest brace, which opens the stats object, and so
    // skips output printed before it. The rest is parsed whole, so stray text after the object
    // would make the parser throw.
    std::string last = r.out.substr(r.out.rfind('{', r.out.find("\"frameStats\"")));
    auto line = nlohmann::json::parse(last);
    auto s = line["frameStats"];
    EXPECT_EQ(s["frames"], 45);
    for (const char* key : {"p50Ms", "p99Ms", "maxMs", "updateP99Ms", "uiP99Ms", "renderP99Ms"})
        EXPECT_TRUE(s[key].is_number()) << key;
    EXPECT_LE(s["p50Ms"].get<double>(), s["p99Ms"].get<double>());
    EXPECT_LE(s["p99Ms"].get<double>(), s["maxMs"].get<double>());
    EXPECT_GT(s["p50Ms"].get<double>(), 0);
    // With the dump both come, the dump first.
    auto both = Run("--headless --scene menu --frames 2 --frame-stats --dump-state");
    // Reading by lines works because each of the two objects is printed on a single line.
    std::istringstream lines(both.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_TRUE(nlohmann::json::parse(first).contains("Run"));
    EXPECT_EQ(nlohmann::json::parse(second)["frameStats"]["frames"], 2);
}

TEST(DesktopOptions, WindowSizeAndFullScreenOptions) {
    auto ok = hw::ParseRunOptions({"--window", "1280x720", "--fullscreen", "--frame-stats"});
    ASSERT_EQ(ok.error, "");
    ASSERT_TRUE(ok.options.window);
    EXPECT_EQ(ok.options.window->width, 1280);
    EXPECT_EQ(ok.options.window->height, 720);
    EXPECT_TRUE(ok.options.fullscreen);
    EXPECT_TRUE(ok.options.frameStats);
    // Both limits are themselves allowed: 200 and 16384 pass here, while 199 and 16385 are refused
    // below.
    EXPECT_EQ(hw::ParseRunOptions({"--window=200x16384"}).error, "");
    // Signs, spaces, a missing side and a third number are refused, not skipped over. The last
    // entry has twenty digits, more than a 64-bit integer holds, and must give the same message
    // rather than wrap round.
    for (const char* bad : {"1280", "x720", "1280x", "0x720", "1280x-720", "+1280x720", "1280 x720", "199x720",
                            "1280x16385", "1280x720x2", "axb", "99999999999999999999x2"}) {
        auto r = hw::ParseRunOptions({"--window", bad});
        EXPECT_NE(r.error.find(std::string("--window needs a size WIDTHxHEIGHT such as 1280x720")), std::string::npos)
            << bad;
        EXPECT_NE(r.error.find(std::string("not '") + bad + "'"), std::string::npos) << r.error;
    }
    EXPECT_NE(
        hw::ParseRunOptions({"--headless", "--frames", "2", "--fullscreen"}).error.find("--fullscreen needs a window"),
        std::string::npos);
    hwtest::TempDir dir;
    // The program turns the parser's refusal into status 2 and prints the offending word.
    auto r = hwtest::RunHillwreck("--window 640by480 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not '640by480'"), std::string::npos) << r.err;
}

// A focus step takes the path a real one does (SDL's window event, then the engine's focus
// step): every active component hears the loss and the return, once each.
class FocusSteps : public hwtest::EngineTest {};

TEST_F(FocusSteps, AScriptLosesAndRegainsTheFocus) {
    // Keeps the calls in order, so the length of the list also tells how many came.
    struct Listener : hw::Component {
        std::vector<bool> heard;
        void OnApplicationFocus(bool has) override { heard.push_back(has); }
    };
    auto* listener = Make("Listener")->AddComponent<Listener>();
    // The second loss at 0.2 s comes while the focus is already gone and must not reach the
    // listener again.
    auto parsed = hw::ParseScript(R"([[0.0, "key", "Right", "down"], [0.1, "focus", "lost"], [0.2, "focus", "lost"],
                                      [0.5, "focus", "gained"], [0.6, "quit"]])",
                                  "focus.json");
    ASSERT_EQ(parsed.error, "");
    hw::SdlInput input;
    hw::ScriptPlayer player(parsed.steps, [&](const SDL_Event& e) { input.Handle(e, engine()); });
    std::vector<bool> lossAt, gasHeld;
    // The frame budget keeps a quit step that never arrives from looping for ever.
    for (int frames = FramesIn(5); !engine().quitRequested(); --frames) {
        ASSERT_GT(frames, 0) << "the script's quit step never came";
        // Steps are applied ahead of the frame, so one due at 0.1 s already shows in the frame
        // that starts then.
        ASSERT_EQ(player.ApplyDue(engine().clock().unscaledTime(), engine()), "");
        engine().RunFrame();
        // True between the loss and the return: after the return the list holds two entries.
        lossAt.push_back(listener->heard.size() == 1);
        gasHeld.push_back(engine().input().GetKey(hw::Key::Right));
        // Frames start at 0, 1/30, 2/30 and 3/30 s, so the fourth is the one at 0.1 s. The key's
        // release has to be asked for here, before later frames run.
        if (lossAt.size() == 4) {
            EXPECT_TRUE(engine().input().GetKeyUp(hw::Key::Right)) << "let go with the focus";
        }
    }
    EXPECT_EQ(listener->heard, (std::vector<bool>{false, true}));
    // Lost in the frame at 0.1 s (the fourth), back in the one at 0.5 s.
    EXPECT_FALSE(lossAt[2]);
    EXPECT_TRUE(lossAt[3]);
    EXPECT_TRUE(gasHeld[2]);
    EXPECT_FALSE(gasHeld[3]) << "a key held as the window goes away is up, as SDL has it for real keys";

    // Minimising is losing the focus too.
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    EXPECT_TRUE(input.Handle(minimised, engine()));
    // The listener hears of the change during a frame, so one must run before the check; its last
    // entry was true until then.
    engine().RunFrame();
    EXPECT_EQ(listener->heard.back(), false);

    for (const char* bad : {R"([[0, "focus"]])", R"([[0, "focus", "away"]])", R"([[0, "focus", true]])"}) {
        auto r = hw::ParseScript(bad, "bad.json");
        EXPECT_NE(r.error.find("a focus step is [seconds, \"focus\", \"lost\" | \"gained\"]"), std::string::npos)
            << r.error;
    }
}

class WindowSettingsFile : public hwtest::GameTest {
protected:
    fs::path file = hwtest::TestDir() / "window.json";
    // Returns the whole text, line breaks included, so a kept file can be compared exactly.
    static std::string Read(const fs::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(WindowSettingsFile, RemembersThePlacementAndSetsABadFileAside) {
    hw::WindowSettings settings(file);
    EXPECT_EQ(settings.Load(), hw::WindowPlacement{}) << "no file: the defaults";
    ASSERT_TRUE(settings.Save({1024, 600, true}));
    // A new object has to read the file, so this proves what was stored and not what the first
    // object remembers.
    EXPECT_EQ(hw::WindowSettings(file).Load(), (hw::WindowPlacement{1024, 600, true}));
    EXPECT_FALSE(fs::exists(hwtest::TestDir() / "window.json.new"));

    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"width\": 1024, \"height\": 600", "not valid JSON"},
        {"[1024, 600]", "not a JSON object"},
        {"{\"width\": 50, \"height\": 600, \"fullscreen\": false}", "\"width\" must be a whole number of pixels"},
        {"{\"width\": 1024.5, \"height\": 600, \"fullscreen\": false}", "\"width\" must be a whole number"},
        {"{\"width\": 1024, \"fullscreen\": false}", "\"height\" must be a whole number"},
        {"{\"width\": 1024, \"height\": 600, \"fullscreen\": 1}", "\"fullscreen\" must be true or false"},
    };
    for (const Case& c : cases) {
        // Removes the settings file and the copies set aside by earlier cases, all of which begin
        // with the same name; otherwise the count of kept files below would grow from case to
        // case.
        for (auto& e : fs::directory_iterator(hwtest::TestDir()))
            if (e.path().filename().string().rfind("window.json", 0) == 0) fs::remove(e.path());
        std::ofstream(file) << c.text;
        hw::WindowSettings bad(file);
        EXPECT_EQ(bad.Load(), hw::WindowPlacement{}) << c.text;
        EXPECT_TRUE(Logged(file.string() + ": " + c.problem)) << c.text;
        // The bad file is moved and not copied, so its old name is free for the next save.
        EXPECT_FALSE(fs::exists(file));
        int kept = 0;
        for (auto& e : fs::directory_iterator(hwtest::TestDir()))
            if (e.path().filename().string().rfind("window.json.damaged-", 0) == 0) {
                ++kept;
                EXPECT_EQ(Read(e.path()), c.text) << "kept as it was";
                EXPECT_TRUE(Logged("the file is kept as " + e.path().string()));
            }
        EXPECT_EQ(kept, 1) << c.text;
        // The next save starts the file afresh.
        ASSERT_TRUE(bad.Save({800, 600, false}));
        EXPECT_EQ(hw::WindowSettings(file).Load(), (hw::WindowPlacement{800, 600, false}));
    }
}

}  // namespace
