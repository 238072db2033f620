/*
 * Tests scene loads whose file is read on another thread, and build orders with faults in them. A
 * gated reader holds the read at a chosen point while the test runs frames, so progress,
 * activation and shutdown are seen at known moments instead of by luck of timing. The
 * waitsForReads switch decides whether a frame waits for the reader, and both settings are
 * covered. The build order tests write a scene folder of their own and point the resource path at
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/util/Paths.h"
#include "support/EngineTest.h"
#include "support/GatedReader.h"
#include "support/TempDir.h"

namespace {

class BackgroundLoad : public hwtest::FixtureResourcesTest {
protected:
    void TearDown() override {
        // The engine waits for a read under way when it goes, so a gate left shut by a failed test
        // would hang the teardown.
        reader_.Open();
        FixtureResourcesTest::TearDown();
    }
    // Frames until the operation is past its read, at most a few seconds of real time.
    void RunUntilRead(const hw::AsyncOperation& op) {
        // The limit is there so that a stuck read fails the test instead of hanging it. Nothing is
        // reported here, so the caller has to check the progress itself.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Reading fills progress up to 0.9 and the activation takes the rest, so 0.9 means read
        // but perhaps not yet active.
        while (op.progress() < 0.9f && !op.isDone() && std::chrono::steady_clock::now() < end) {
            engine().RunFrame();
            // Gives the reader's thread time to get on, where a bare loop would spin through
            // thousands of frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    hwtest::GatedReader reader_;
};

TEST_F(BackgroundLoad, TheFramesRunWhileTheSceneIsReadOnAThreadOfItsOwn) {
    // Must be off while the gate is shut: a frame that waited for the read would never return, as
    // the gate is opened by this same thread.
    engine().scenes().waitsForReads = false;
    auto op = engine().scenes().LoadSceneAsync("second");
    ASSERT_TRUE(op);
    // Set before a frame runs, so the load cannot slip past 0.9 before the checks below.
    op->allowSceneActivation = false;
    reader_.Let(0.5f);
    const auto before = engine().clock().frameCount();
    engine().RunFrames(10);
    EXPECT_EQ(engine().clock().frameCount(), before + 10);
    EXPECT_NEAR(op->progress(), 0.45f, 1e-4) << "half the read, of the 0.9 that reading takes";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(hw::GameObject::Find("Second"), nullptr);

    reader_.Open();
    RunUntilRead(*op);
    EXPECT_NE(reader_.thread(), std::this_thread::get_id());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(hw::GameObject::Find("Second"), nullptr) << "the activation is held";
    op->allowSceneActivation = true;
    engine().RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(hw::GameObject::Find("Second"), nullptr);
}

TEST_F(BackgroundLoad, HeadlessTheLoadStepWaitsSoARunRepeatsFrameForFrame) {
    // Opened before the first frame, because that frame waits for the read to end.
    reader_.Open();
    auto op = engine().scenes().LoadSceneAsync("second");
    // The first frame waits and ends at 0.9, the second activates the scene: two frames however
    // slow the disk is.
    engine().RunFrame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    engine().RunFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(hw::GameObject::Find("Second"), nullptr);
    EXPECT_NE(reader_.thread(), std::this_thread::get_id());
}

TEST_F(BackgroundLoad, AnEngineThatGoesMidReadWaitsForItAndKeepsNothing) {
    engine().scenes().waitsForReads = false;
    auto op = engine().scenes().LoadSceneAsync("second");
    // Makes sure the read has begun; otherwise the engine might go before there was anything to
    // wait for.
    reader_.AwaitRead();
    engine().RunFrames(2);
    // The gate has to be opened from another thread, since this one is about to block in the
    // engine's destructor until the read is over.
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reader_.Open();
    });
    engine_.reset();
    // Joined before the checks, as a std::thread destroyed while still joinable ends the program.
    later.join();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(hw::Engine::CurrentOrNull(), nullptr);
}

// A build order whose faulty entries are named, each keeping its place so the others keep theirs.
class BuildOrder : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dir_.path() / "scenes");
        // Places 0 to 5 hold a good name, a path, a number, a name without a file, a repeat of
        // place 0 and a good name.
        std::ofstream(dir_.path() / "scenes" / "build.json")
            << R"({"scenes": ["small", "../small", 7, "gone", "small", "other"]})";
        // "gone" gets no file, which makes it a proper name with nothing behind it. Each temporary
        // stream closes at the end of its statement, so the file is complete when it is read.
        for (const char* name : {"small", "other"})
            std::ofstream(dir_.path() / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": ")" << name << R"("}]})";
        hw::Paths::SetResourceDir(dir_.path());
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The resource folder is a static setting that outlives the test, so it is put back or
        // later tests would look in this one's folder.
        hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
    }
    hwtest::TempDir dir_;
};

TEST_F(BuildOrder, FaultyEntriesAreNamedAndKeepTheirPlaces) {
    auto& scenes = engine().scenes();
    ASSERT_EQ(scenes.buildOrder().size(), 6u);
    const std::string file = (dir_.path() / "scenes" / "build.json").string();
    EXPECT_TRUE(Logged(file + ": entry 1 '../small' is not a scene name (letters, digits, '_' and '-' only)"));
    EXPECT_TRUE(Logged(file + ": entry 2 7 is not a scene name in quotes"));
    EXPECT_TRUE(Logged(file + ": entry 3 'gone' has no scene file"));
    EXPECT_TRUE(Logged(file + ": entry 4 'small' is listed twice; its name finds the first"));
    // Dropping the four faulty entries would have moved "other" from 5 to 1, and with it the
    // meaning of the index.
    EXPECT_EQ(scenes.BuildIndexOf("other"), 5);
    EXPECT_EQ(scenes.BuildIndexOf("small"), 0);

    EXPECT_FALSE(scenes.LoadScene(1)) << "never read as a path";
    EXPECT_FALSE(scenes.LoadScene(2));
    // Entry 3 is a proper name, so the request is accepted and the failure only shows in the frame
    // that carries it out. Entries 1 and 2 are turned down at the call.
    ASSERT_TRUE(scenes.LoadScene(3));
    engine().RunFrame();
    EXPECT_TRUE(Logged("gone.json: the scene file cannot be read"));
    ASSERT_TRUE(scenes.LoadScene(5));
    engine().RunFrame();
    ASSERT_NE(scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "other");
    EXPECT_EQ(scenes.GetActiveScene()->buildIndex(), 5);
}

// A build order with no scene leaves the game nothing to start: that is said, not silent.
TEST_F(BuildOrder, AnEmptyOrderIsNamedAsAFault) {
    // Opening the stream replaces the file that SetUp wrote.
    std::ofstream(dir_.path() / "scenes" / "build.json") << R"({"scenes": []})";
    // A manager of its own reads the new file, whatever the engine's manager may have read before.
    hw::SceneManager scenes;
    EXPECT_TRUE(scenes.buildOrder().empty());
    EXPECT_TRUE(Logged((dir_.path() / "scenes" / "build.json").string() +
                       ": expected {\"scenes\": [names in build order]}, with at least one name"));
}

}  // namespace
