/*
 * Drives AD inside a running engine and checks what it asks of the desktop host, how it lives
 * through scene loads and when its repeating advert fires. The fixture installs a host with a
 * fixed answer; the tests then step frames or game seconds and read the outcome from two shared
 * records, the host's call list and the captured log. AD starts in a frame, and a video's end and
 * its callback each wait for a frame's start, so checks on them need enough frames run first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "services/AD.h"
#include "support/HostTest.h"
#include "support/SectionTest.h"

namespace {

using hw::HostAnswer;

// Where a line was logged, counted from the start of the test; -1 when it was not.
int LoggedAt(const std::string& line) {
    // Takes the first line that contains the text, so a short text can also match inside a longer
    // line. Positions are comparable only when no ClearCaptured came between them.
    const auto& lines = hw::Log::Captured();
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != l.npos; });
    return it == lines.end() ? -1 : int(it - lines.begin());
}

class Adverts : public hwtest::SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        // Kept in the fixture because Calls reads through it; a test that installs another host
        // must store it here too, or it would go on counting the old one's calls.
        host = hwtest::UseDesktopHost(HostAnswer::Finish);
    }
    // An "AD" in the current scene, started (so kept across loads).
    AD* MakeAD(const std::string& name = "AD") {
        AD* ad = level().CreateObject(name)->AddComponent<AD>();
        Frames(1);
        return ad;
    }
    int Calls(const std::string& call) const { return hwtest::CountCalls(*host, call); }
    std::shared_ptr<hw::DesktopHost> host;
};

TEST_F(Adverts, EveryRequestWritesItsLineAndThenCallsItsHostMethodWithoutArguments) {
    AD* ad = MakeAD();
    struct Case {
        void (AD::*request)();
        const char* line;
        const char* method;
    };
    // StartAD stays last because it also asks for a scene load, which the frames after the loop
    // carry out.
    const Case cases[] = {{&AD::WinLoseAD, "WinLoseAD", "ShowWinLoseAD"},
                          {&AD::PauseAD, "PauseAD", "ShowPauseAD"},
                          {&AD::StartPlayAD, "StartPlayAD", "ShowStartPlayAD"},
                          {&AD::VideoAD_Coin, "VideoAD_Coin", "ShowVideoAD_Coin"},
                          {&AD::VideoAD_CoinBar, "VideoBarAD", "ShowVideoAD_CoinBar"},
                          {&AD::StartAD, "startAD", "ShowStartAD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        hw::Log::ClearCaptured();
        std::size_t before = host->calls().size();
        (ad->*c.request)();
        ASSERT_EQ(host->calls().size(), before + 1);
        EXPECT_EQ(host->calls().back(), c.method);
        ASSERT_GE(LoggedAt(c.line), 0);
        // The strict order matters: "WinLoseAD" is also part of "host: ShowWinLoseAD", so without
        // AD's own line both searches would give the same position and only this check would fail.
        EXPECT_LT(LoggedAt(c.line), LoggedAt(std::string("host: ") + c.method));
    }
    // StartAD loads the scene at build index 1 whatever the host did: the menu.
    Frames(2);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "menu");
}

TEST_F(Adverts, InstanceLooksTheObjectUpByNameAtEveryAccess) {
    EXPECT_EQ(AD::Instance.get(), nullptr);
    AD* ad = MakeAD();
    EXPECT_EQ(AD::Instance.get(), ad);
    EXPECT_EQ(AD::instance.get(), ad);
    // The object is still alive after this; only its name no longer matches, which is enough to
    // empty both accessors.
    ad->gameObject()->SetName("NotAD");
    EXPECT_EQ(AD::Instance.get(), nullptr);
    EXPECT_EQ(AD::instance.get(), nullptr);
}

TEST_F(Adverts, TheFirstADLivesThroughLoadsAndALaterScenesCopyGivesWay) {
    LoadSection(1, 1);
    Frames(1);
    AD* ad = AD::Instance.get();  // the level rig's
    ASSERT_NE(ad, nullptr);
    ad->isPlaying = true;
    ad->time = 12;
    LoadSection(1, 2);
    ASSERT_EQ(AD::Instance.get(), ad);
    AD* copy = MakeAD();
    // Only the address is compared. The copy has given way during MakeAD's frame, so it must not
    // be dereferenced here.
    EXPECT_NE(copy, ad);
    EXPECT_EQ(AD::Instance.get(), ad);
    EXPECT_EQ(hw::GameObject::FindObjectsOfType<AD>().size(), 1u);
    EXPECT_TRUE(AD::Instance->isPlaying);
}

TEST_F(Adverts, PlacedInsideARigOnlyTheBridgeIsKept) {
    // The level rig holds one.
    LoadSection(1, 1);
    ASSERT_NE(hw::GameObject::Find("LevelRig"), nullptr);
    Frames(1);
    AD* ad = AD::Instance.get();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->transform().parent(), nullptr);
    LoadSection(1, 2);
    EXPECT_EQ(AD::Instance.get(), ad);
    // Reports each unexpected child by name, which says more than a failed count would.
    for (hw::Transform* child : ad->transform().children()) ADD_FAILURE() << child->gameObject()->name();
    EXPECT_EQ(engine().scenes().dontDestroyScene()->objects().size(), 1u);
}

TEST_F(Adverts, ThePeriodicAdvertFiresEveryThirtySecondsOfGameTimeAndHoldsWhilePaused) {
    LoadSection(1, 1);
    Frames(1);
    AD* ad = AD::Instance.get();
    Seconds(40);
    EXPECT_EQ(Calls("Show30AD"), 0) << "not before the cycle runs";
    EXPECT_FLOAT_EQ(ad->time, 30);

    ad->isPlaying = true;
    Seconds(29.9);
    EXPECT_EQ(Calls("Show30AD"), 0);
    Seconds(0.2);
    EXPECT_EQ(Calls("Show30AD"), 1);
    EXPECT_TRUE(Logged("30AD"));

    // Paused for a minute: no physics steps, no countdown.
    Seconds(10);
    // About 19.9: the advert fired roughly 0.1 s before these ten seconds began, and the count
    // restarted from 30.
    float left = ad->time;
    hw::Time::SetTimeScale(0);
    engine().RunFrames(30 * 60);
    EXPECT_EQ(Calls("Show30AD"), 1);
    EXPECT_FLOAT_EQ(ad->time, left);
    hw::Time::SetTimeScale(1);
    Seconds(left - 0.1);
    EXPECT_EQ(Calls("Show30AD"), 1);
    Seconds(0.2);
    EXPECT_EQ(Calls("Show30AD"), 2);
    Seconds(60);
    // The second advert came about 0.1 s before this minute, so the next two fall near 29.9 s and
    // 59.9 s into it.
    EXPECT_EQ(Calls("Show30AD"), 4);

    // Stopping the cycle keeps the count where it is, so the next cycle's first advert comes sooner.
    Seconds(20);
    ad->isPlaying = false;
    left = ad->time;
    Seconds(40);
    EXPECT_EQ(Calls("Show30AD"), 4);
    ad->isPlaying = true;
    // About 9.9 s were left when the cycle stopped, so this advert comes after some 10 s instead
    // of 30.
    Seconds(left + 0.1);
    EXPECT_EQ(Calls("Show30AD"), 5);
}

TEST_F(Adverts, ThePeriodicCycleRunsOnThroughSceneLoads) {
    LoadSection(1, 1);
    AD* ad = MakeAD();
    ad->isPlaying = true;
    Seconds(20);
    LoadSection(2, 1);
    Seconds(10.1);
    // 20 s before the load and 10.1 s after it make 30.1; a count restarted by the load would not
    // have fired yet.
    EXPECT_EQ(Calls("Show30AD"), 1);
}

TEST_F(Adverts, AWatchedCoinVideoCallsBackOnADAndASkippedOneDoesNot) {
    AD* ad = MakeAD();
    ad->VideoAD_Coin();
    ad->VideoAD_CoinBar();
    Frames(1);
    EXPECT_FALSE(Logged("no shop")) << "the video's end and its callback each wait for a frame's start";
    Frames(1);
    // This scene has no shop: the callback arrives and says so, and nothing is paid.
    auto lines = std::count_if(hw::Log::Captured().begin(), hw::Log::Captured().end(),
                               [](const std::string& l) { return l.find("no shop to pay") != l.npos; });
    EXPECT_EQ(lines, 2);

    for (HostAnswer answer : {HostAnswer::Skip, HostAnswer::Fail, HostAnswer::None}) {
        host = hwtest::UseDesktopHost(answer);
        // The finished videos above left their "no shop" lines in the log, and they would fail the
        // check below.
        hw::Log::ClearCaptured();
        ad->VideoAD_Coin();
        // As many frames as a finished video needs to call back, so silence here means no
        // callback, not a late one.
        Frames(2);
        EXPECT_FALSE(Logged("no shop")) << hw::HostAnswerName(answer);
    }
}

}  // namespace
