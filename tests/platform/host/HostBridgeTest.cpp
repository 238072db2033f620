/*
 * Tests the way the host's answers come into the game: Post queues an object name, a method name
 * and perhaps a value, and the next RunFrame hands them to the matching components before the
 * update phase. The fixture registers two methods of a listener that records its calls and puts
 * one on an object named Listener. The tests then compare what was heard, in order, and read the
 * captured log for what was dropped. The last test checks the text filter by itself, with no
 * engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/host/Host.h"
#include "platform/host/HostMethods.h"
#include "support/EngineTest.h"

namespace {

// A component the host can call: what it heard, in order.
class TestHostListener : public hw::Component {
public:
    std::vector<std::string> heard;
    void Hear(const std::string& value) { heard.push_back("Hear:" + value); }
    void Ping() { heard.push_back("Ping"); }
};

class HostBridgeTest : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hw::HostMethods::Add<TestHostListener>("Hear", &TestHostListener::Hear);
        hw::HostMethods::Add<TestHostListener>("Ping", &TestHostListener::Ping);
        listener = Make("Listener")->AddComponent<TestHostListener>();
    }
    TestHostListener* listener = nullptr;
};

TEST_F(HostBridgeTest, AnAnswerReachesItsObjectAtTheStartOfTheNextFrame) {
    hw::HostBridge::Post("Listener", "Hear", "first");
    hw::HostBridge::Post("Listener", "Ping");
    // Ping takes no value, so the one sent along is left out and the call still arrives as a plain
    // "Ping".
    hw::HostBridge::Post("Listener", "Ping", "ignored");
    EXPECT_TRUE(listener->heard.empty());
    // Before anything else of the frame: a component's Update already sees it.
    std::vector<std::string> seenInUpdate;
    // The copy is taken during the update phase; looking after RunFrame would not show whether
    // delivery came before or after it. It must be compared before the second frame, which
    // overwrites it.
    engine().SetPhaseTrace([&](const char* phase) {
        if (std::string(phase) == "update") seenInUpdate = listener->heard;
    });
    engine().RunFrame();
    EXPECT_EQ(seenInUpdate, (std::vector<std::string>{"Hear:first", "Ping", "Ping"}));
    // The queue was emptied by the first frame, so a second one delivers nothing again.
    engine().RunFrame();
    EXPECT_EQ(listener->heard.size(), 3u);
}

TEST_F(HostBridgeTest, AnswersThatMatchNothingOrAreMalformedAreLoggedAndDropped) {
    // This object does have the method, so being inactive is what makes the call to it fail.
    Make("Hidden")->AddComponent<TestHostListener>();
    hw::GameObject::Find("Hidden")->SetActive(false);
    struct Case {
        std::string object, method;
        std::optional<std::string> value;
        std::string logged;
    };
    // The logged text is a part of the message to look for. The string with a null inside gives
    // its length, 3 + 1 + 6 = 10 bytes, or it would end at the null; c0 af is an overlong form of
    // "/".
    const std::vector<Case> cases = {
        {"Nobody", "Hear", "x", "no live object named 'Nobody'"},
        {"Hidden", "Hear", "x", "no live object named 'Hidden'"},
        {"Listener", "Shout", "x", "no component has a method 'Shout'"},
        {"Listener", "Hear", std::nullopt, "takes a value, and the call brought none"},
        {"Listener", "He ar", "x", "is not a method name"},
        {"", "Hear", "x", "an empty object name"},
        {std::string(200, 'L'), "Hear", "x", "an object name of 200 bytes"},
        {"Listener", "Hear", std::string(5000, 'v'), "a value of 5000 bytes"},
        {"Listener", "Hear", std::string("bad \xff byte"), "is not clean UTF-8"},
        {"Listener", "Hear", std::string("over\xc0\xaflong"), "is not clean UTF-8"},
        {"Listener", "Hear", std::string("nul\0inside", 10), "is not clean UTF-8"},
        {"List\x1b[2Jener", "Hear", "x", "is not clean UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Without this, a line left by an earlier case could satisfy the checks of this one.
        hw::Log::ClearCaptured();
        hw::HostBridge::Post(c.object, c.method, c.value);
        engine().RunFrame();
        EXPECT_TRUE(Logged("host answer dropped: ")) << c.object;
        EXPECT_TRUE(Logged(c.logged));
    }
    EXPECT_TRUE(listener->heard.empty());
    // Clean text of any script, line breaks included, goes through as it stands.
    hw::HostBridge::Post("Listener", "Hear", "客服 ✓\nok");
    engine().RunFrame();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Hear:客服 ✓\nok"}));
}

TEST_F(HostBridgeTest, AnswersFromAnotherThreadArriveInOrderAndAFloodIsCut) {
    std::thread host([] {
        for (int i = 0; i < 300; ++i) hw::HostBridge::Post("Listener", "Hear", std::to_string(i));
    });
    // Joined before the frame, so all 300 calls are waiting when it starts.
    host.join();
    engine().RunFrame();
    ASSERT_EQ(listener->heard.size(), hw::HostBridge::kMaxPending);
    // The earliest calls are the ones kept: 0 to 255 arrive, and 256 to 299 are the 44 that the
    // log counts.
    for (std::size_t i = 0; i < listener->heard.size(); ++i) EXPECT_EQ(listener->heard[i], "Hear:" + std::to_string(i));
    EXPECT_TRUE(Logged("44 more than 256 came in one frame"));
    // What is over the limit is dropped, not carried into the next frame.
    EXPECT_EQ(hw::HostBridge::pendingCount(), 0u);
}

TEST_F(HostBridgeTest, EveryComponentWithTheMethodHearsIt) {
    auto* second = hw::GameObject::Find("Listener")->AddComponent<TestHostListener>();
    hw::HostBridge::Post("Listener", "Ping");
    engine().RunFrame();
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(second->heard.size(), 1u);
}

// The second argument lets line breaks and tabs through, but not other controls such as 7f. The
// refused bytes would decode to U+D800 (ed a0 80), U+110000 (f4 90 80 80) and U+0085 (c2 85); e4
// b8 lacks its third byte.
TEST(CleanUtf8, TellsWellFormedTextFromTheRest) {
    EXPECT_TRUE(hw::IsCleanUtf8("plain", false));
    EXPECT_TRUE(hw::IsCleanUtf8("客服邮箱：", false));
    EXPECT_TRUE(hw::IsCleanUtf8("\xf0\x9f\x9a\x97", false));   // a car, four bytes
    EXPECT_FALSE(hw::IsCleanUtf8("\xed\xa0\x80", false));      // a surrogate
    EXPECT_FALSE(hw::IsCleanUtf8("\xf4\x90\x80\x80", false));  // past the last plane
    EXPECT_FALSE(hw::IsCleanUtf8("\xe4\xb8", false));          // cut short
    EXPECT_FALSE(hw::IsCleanUtf8("\xc2\x85", false));          // a C1 control
    EXPECT_FALSE(hw::IsCleanUtf8("a\nb", false));
    EXPECT_TRUE(hw::IsCleanUtf8("a\nb\tc", true));
    EXPECT_FALSE(hw::IsCleanUtf8("a\x7f", true));
}

}  // namespace
