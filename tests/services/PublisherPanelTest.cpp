/*
 * Checks the panels whose visibility, text and pages the host decides. An enabled panel announces
 * itself to the host with its object name, the method to answer and a value; the answer is posted
 * back and arrives with a later frame. An answer of "-1" hides the panel, and the mail panel turns
 * an accepted one into its label text. The fixture builds panels inactive, so that a test chooses
 * when they announce, and can put its own host.json in place. The last test parses settings text
 * directly, without an engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/host/HostSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/util/Paths.h"
#include "services/EmailManager.h"
#include "services/MoreGameManager.h"
#include "services/PolicyManager.h"
#include "services/ZhuxiaoManager.h"
#include "support/EngineTest.h"
#include "support/HostTest.h"

namespace {

using hw::HostAnswer;

class PublisherPanels : public hwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = hwtest::UseDesktopHost(HostAnswer::Finish);
    }
    // A panel object with a button, made inactive so that its components wake when it is shown.
    template <class T>
    T* Panel(const std::string& name, bool withButton = true) {
        hw::GameObject* o = Make(name);
        o->SetActive(false);
        if (withButton) o->AddComponent<hw::Button>();
        T* panel = o->AddComponent<T>();
        return panel;
    }
    // The label sits on a child object, and its "designed" text shows whether an answer has
    // replaced it. The label member follows the latest call, so a test with two mail panels would
    // lose sight of the first one's label.
    EmailManager* MailLabel(const std::string& name = "Mail", bool withButton = false) {
        auto* panel = Panel<EmailManager>(name, withButton);
        label = Make("Text", &panel->transform())->AddComponent<hw::Label>();
        label->text = "designed";
        return panel;
    }
    // Our own host.json in place of the game's.
    void HostSettings(const std::string& json) {
        std::filesystem::path dir = hwtest::TestDir() / "resources";
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before it is read.
        std::ofstream(dir / "host.json") << json;
        hw::Paths::SetResourceDir(dir);
        // Comes after the directory is switched, so that the host answers from the file just
        // written.
        hw::HostSettings::Reload();
    }
    std::shared_ptr<hw::DesktopHost> host;
    hw::Label* label = nullptr;
};

TEST_F(PublisherPanels, TheMailLabelAnnouncesItselfAndShowsTheAnsweredAddressWithTheDomain) {
    EmailManager* mail = MailLabel();
    mail->gameObject()->SetActive(true);
    ASSERT_EQ(host->calls().size(), 1u);
    // The first two values are the address for the answer: Post uses the same object name and
    // method name below.
    EXPECT_EQ(host->calls()[0], "SetEmail(Mail, setEmail, -1)");
    EXPECT_EQ(label->text, "designed") << "the answer comes with the next frame";
    engine().RunFrame();
    // The answer holds the user part alone; the fixed prefix goes before it, the @ and the domain
    // from the settings after it.
    EXPECT_EQ(label->text, "客服邮箱：support@hillwreck.example");

    // The host may answer again; the label follows.
    hw::HostBridge::Post("Mail", "setEmail", "help");
    engine().RunFrame();
    EXPECT_EQ(label->text, "客服邮箱：help@hillwreck.example");
}

TEST_F(PublisherPanels, MinusOneHidesAPanelAtOnceWithItsLogLine) {
    EmailManager* mail = MailLabel();
    auto* more = Panel<MoreGameManager>("MoreGames");
    mail->gameObject()->SetActive(true);
    more->gameObject()->SetActive(true);
    // Enabling the panels has already drawn the host's own answers, so this "-1" is a second
    // answer and must win over the first.
    hw::HostBridge::Post("Mail", "setEmail", "-1");
    hw::HostBridge::Post("MoreGames", "setMoreGame", "-1");
    engine().RunFrames(2);
    EXPECT_FALSE(mail->gameObject()->activeSelf());
    EXPECT_FALSE(more->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("隐藏Mail"));
    EXPECT_TRUE(Logged("隐藏MoreGames"));
    // Shown again, it announces itself again.
    more->gameObject()->SetActive(true);
    // One announcement from the first enable and one from this one.
    EXPECT_EQ(hwtest::CountCalls(*host, "SetMoreGame(MoreGames, setMoreGame, -1)"), 2);
}

TEST_F(PublisherPanels, ButtonsAnnounceAtEveryEnableAndAddTheirPressOnce) {
    struct Case {
        hw::Component* panel;
        const char* announcement;
        const char* press;
    };
    auto* more = Panel<MoreGameManager>("More");
    auto* policy = Panel<PolicyManager>("Policy");
    auto* zhuxiao = Panel<ZhuxiaoManager>("Zhuxiao");
    // The other two panels send -1; a different value here shows that the third argument is read
    // from TestValue.
    zhuxiao->TestValue = "t";
    for (Case c : {Case{more, "SetMoreGame(More, setMoreGame, -1)", "MoreGame"},
                   Case{policy, "SetPolicy(Policy, setPolicy, -1)", "Policy"},
                   Case{zhuxiao, "SetZhuxiao(Zhuxiao, setZhuxiao, t)", "Zhuxiao"}}) {
        SCOPED_TRACE(c.press);
        hw::GameObject* o = c.panel->gameObject();
        for (int i = 0; i < 3; ++i) {
            o->SetActive(true);
            o->SetActive(false);
        }
        // Counted before the fourth enable below, so three enables give exactly three
        // announcements.
        EXPECT_EQ(hwtest::CountCalls(*host, c.announcement), 3);
        o->SetActive(true);
        o->GetComponent<hw::Button>()->Click();
        // The panel has been enabled four times by now; a press handler added at each enable would
        // give four calls for this one click.
        EXPECT_EQ(hwtest::CountCalls(*host, c.press), 1);
    }
    // The game's host.json gives these pages; headless they are only logged.
    EXPECT_EQ(host->pages(),
              (std::vector<std::string>{"https://hillwreck.example/games", "https://hillwreck.example/privacy",
                                        "https://hillwreck.example/account/delete"}));
    EXPECT_TRUE(Logged("not opened outside an interactive window"));
}

TEST_F(PublisherPanels, AnAnswerOtherThanMinusOneChangesNothingOnAButton) {
    auto* policy = Panel<PolicyManager>("Policy");
    policy->gameObject()->SetActive(true);
    engine().RunFrame();  // the host's own answer, "1"
    hw::HostBridge::Post("Policy", "setPolicy", "whatever");
    engine().RunFrame();
    EXPECT_TRUE(policy->gameObject()->activeSelf());
    // The log line for hiding starts with this word and goes on with the object's name, so the
    // word alone covers any panel.
    EXPECT_FALSE(Logged("隐藏"));
}

TEST_F(PublisherPanels, TheMailLabelsButtonIsSwitchedOffAtEveryEnable) {
    EmailManager* mail = MailLabel("Mail", true);
    auto* button = mail->GetComponent<hw::Button>();
    mail->gameObject()->SetActive(true);
    EXPECT_FALSE(button->enabled());
    // Switched on by hand, so that the second check proves the second enable switches it off
    // again.
    button->SetEnabled(true);
    mail->gameObject()->SetActive(false);
    mail->gameObject()->SetActive(true);
    EXPECT_FALSE(button->enabled());
}

TEST_F(PublisherPanels, TheHostAnswersFromItsSettingsAndARejectedAnswerKeepsTheLabel) {
    // One file sets up four different panels: mail has a user and domain of its own, moreGame is
    // turned off, policy is shown with a page that is refused, and zhuxiao is left out.
    HostSettings(R"j({"mailDomain": "mail.test", "mailUser": "care",
                     "panels": {"email": true, "moreGame": false, "policy": true},
                     "pages": {"policy": "javascript:alert(1)"}})j");
    EmailManager* mail = MailLabel();
    auto* more = Panel<MoreGameManager>("More");
    auto* policy = Panel<PolicyManager>("Policy");
    auto* zhuxiao = Panel<ZhuxiaoManager>("Zhuxiao");
    // The element type is spelled out because the four pointers have different types, and a plain
    // braced list could not settle on one.
    for (hw::Component* c : std::initializer_list<hw::Component*>{mail, more, policy, zhuxiao})
        c->gameObject()->SetActive(true);
    engine().RunFrame();
    EXPECT_EQ(label->text, "客服邮箱：care@mail.test");
    EXPECT_FALSE(more->gameObject()->activeSelf());
    EXPECT_TRUE(policy->gameObject()->activeSelf());
    EXPECT_FALSE(zhuxiao->gameObject()->activeSelf()) << "a panel the file does not name stays hidden";
    EXPECT_TRUE(Logged("\"pages\".policy must be an https: address"));
    policy->GetComponent<hw::Button>()->Click();
    // A refused page does not hide its panel; the press simply opens nothing.
    EXPECT_TRUE(host->pages().empty());

    // An answer that is not a plain user part never reaches the label.
    for (const char* bad : {"<color=red>x</color>", "a b", "x@y", ""}) {
        hw::HostBridge::Post("Mail", "setEmail", bad);
        engine().RunFrame();
        // The label keeps the last accepted answer instead of going blank or showing part of a
        // refused one.
        EXPECT_EQ(label->text, "客服邮箱：care@mail.test") << bad;
    }
}

TEST(HostSettingsFile, BadValuesAreNamedAndTakeTheirSafeDefaults) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // The mail panel case is valid in each value it gives and fails only as a whole: the panel is
    // asked for, but there is no user part to build its address from.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"mailDomain\": \"no domain\"}", "\"mailDomain\" must be a domain"},
        {"{\"mailDomain\": \"@evil\"}", "\"mailDomain\" must be a domain"},
        {"{\"mailUser\": \"a b\"}", "\"mailUser\" must be letters"},
        {"{\"panels\": {\"email\": true}}", "the mail panel shows but \"mailUser\" is missing"},
        {"{\"panels\": {\"policy\": \"yes\"}}", "\"panels\".policy must be true or false"},
        {"{\"pages\": {\"policy\": \"http://plain.example\"}}", "\"pages\".policy must be an https: address"},
        {"{\"pages\": {\"policy\": \"https://a.example/x y\"}}", "\"pages\".policy must be an https: address"},
        {"{\"pages\": {\"policy\": \"https://user@a.example/\"}}", "\"pages\".policy must be an https: address"},
        {"{\"pages\": []}", "\"pages\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        hw::Log::ClearCaptured();
        hw::HostSettings s = hw::HostSettings::Parse(c.json, "host.json");
        // The name handed to Parse leads the log line, so a message tells which file it is about.
        EXPECT_TRUE(hwtest::Logged(std::string("host.json: ") + c.logged));
        // No case holds a valid domain, a valid policy page or a complete mail panel, so the same
        // defaults fit them all.
        EXPECT_FALSE(s.Shows("email"));
        EXPECT_FALSE(s.Shows("policy"));
        EXPECT_TRUE(s.PageOf("policy").empty());
        EXPECT_TRUE(s.mailDomain.empty());
    }
    // Parse returns its result and leaves the shared settings alone, so Get still gives the values
    // of the game's own file.
    hw::HostSettings game = hw::HostSettings::Get();
    EXPECT_EQ(game.mailDomain, "hillwreck.example");
    EXPECT_TRUE(game.Shows("email"));
    EXPECT_FALSE(game.Shows("zhuxiao"));
}

}  // namespace
