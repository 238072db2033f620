/*
 * Checks how the driving controls are bound, stored and read back through the controls file. Bind
 * first judges the key against the slot and the other controls, then writes the file, and the
 * change holds only if that worked. Restart clears the class-wide state, so the next lookup reads
 * the file again as a new process would. The tests use real files in the test's folder and compare
 * them with what At, Labels and AreDefaults report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/KeyNames.h"
#include "platform/util/Log.h"
#include "platform/util/TextFile.h"
#include "state/ControlBindings.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;
using hw::Key;
using C = DrivingControl;
using Outcome = ControlBindings::Outcome;

class ControlsFile : public hwtest::GameTest {
protected:
    fs::path File() const { return dir / ControlBindings::kFileName; }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next lookup.
    void Write(const std::string& text) const { std::ofstream(File()) << text; }
    // A file that is missing or cannot be read gives an empty string, not a failure.
    std::string Stored() const {
        std::string error;
        return hw::ReadTextFile(File(), error).value_or("");
    }
    // What the next start reads: the class-wide state as a new process has it.
    static void Restart() { ControlBindings::Reset(); }
    // Counts the files renamed with ".damaged-" in their name. Earlier cases leave theirs in the
    // folder, so callers compare counts before and after.
    int SetAside() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".damaged-") != std::string::npos;
        return n;
    }
};

TEST_F(ControlsFile, WithoutAFileTheDefaultsDriveAndNothingIsWritten) {
    EXPECT_TRUE(ControlBindings::AreDefaults());
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), Key::Right);
    // Slots 0 and 1 hold keys and kPadSlot holds the pad button; the refusal cases further down
    // write that slot as 2.
    EXPECT_EQ(ControlBindings::At(C::Turbo, ControlBindings::kPadSlot), Key::PadRightShoulder);
    EXPECT_EQ(ControlBindings::Labels(C::Gas), "→ / D\nPad A");
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(ControlsFile, ABindingIsStoredAtOnceAndReadByTheNextStart) {
    ASSERT_EQ(ControlBindings::Bind(C::Gas, 0, Key::K).outcome, Outcome::Bound);
    ASSERT_EQ(ControlBindings::Bind(C::Pause, ControlBindings::kPadSlot, Key::PadY).outcome, Outcome::Bound);
    EXPECT_FALSE(fs::exists(dir / "controls.json.new")) << "written aside, then put in place";
    Restart();
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), Key::K);
    // The slot that was not touched comes back from the file with its default.
    EXPECT_EQ(ControlBindings::At(C::Gas, 1), Key::D);
    EXPECT_EQ(ControlBindings::At(C::Pause, ControlBindings::kPadSlot), Key::PadY);
    EXPECT_FALSE(ControlBindings::AreDefaults());

    // The control's own other key moves to the slot chosen.
    ASSERT_EQ(ControlBindings::Bind(C::Gas, 1, Key::K).outcome, Outcome::Bound);
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), Key::Unknown);
    EXPECT_EQ(ControlBindings::At(C::Gas, 1), Key::K);
    // The emptied slot leaves no separator behind, unlike the "→ / D" of two filled slots.
    EXPECT_EQ(ControlBindings::Labels(C::Gas), "K\nPad A");

    ASSERT_TRUE(ControlBindings::ResetToDefaults());
    // The restart shows that the reset reached the file and not just the values in memory.
    Restart();
    EXPECT_TRUE(ControlBindings::AreDefaults());
}

TEST_F(ControlsFile, AKeyAnotherControlHoldsIsRefusedAndNamesIt) {
    // The comma runs Bind first and then reads the file, so before holds the text with K already
    // stored for gas.
    const std::string before = (ControlBindings::Bind(C::Gas, 0, Key::K), Stored());
    struct Case {
        C control;
        int slot;
        Key key;
        Outcome outcome;
        C holder;
    };
    // A taken key names the control that holds it; the other refusals name none, which is
    // C::Count. The last two cases put the wrong kind in a slot, a pad button among the keys and a
    // key in the pad slot.
    const Case cases[] = {
        {C::Turbo, 0, Key::K, Outcome::Taken, C::Gas},
        {C::Gas, 1, Key::Space, Outcome::Taken, C::Turbo},
        {C::TiltBack, 2, Key::PadA, Outcome::Taken, C::Gas},
        {C::Pause, 1, Key::Escape, Outcome::NotBindable, C::Count},
        {C::Pause, 2, Key::PadB, Outcome::NotBindable, C::Count},
        {C::Gas, 0, Key::F11, Outcome::NotBindable, C::Count},
        {C::Gas, 0, Key::PadX, Outcome::NotBindable, C::Count},
        {C::Gas, 2, Key::X, Outcome::NotBindable, C::Count},
    };
    for (const Case& c : cases) {
        ControlBindings::BindResult r = ControlBindings::Bind(c.control, c.slot, c.key);
        EXPECT_EQ(r.outcome, c.outcome) << hw::KeyName(c.key);
        EXPECT_EQ(r.holder, c.holder) << hw::KeyName(c.key);
    }
    EXPECT_EQ(Stored(), before) << "nothing refused was stored";
    EXPECT_EQ(ControlBindings::At(C::Turbo, 0), Key::Space);
}

TEST_F(ControlsFile, AChangeTheFileDoesNotTakeIsNotMade) {
    // Nothing can be written where a folder stands in the new file's way.
    fs::create_directories(dir / "controls.json.new");
    EXPECT_EQ(ControlBindings::Bind(C::Gas, 0, Key::K).outcome, Outcome::NotStored);
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), Key::Right);
    // Asking again gives the same outcome, so the failed first try left no K in memory that could
    // pass as already bound.
    ASSERT_EQ(ControlBindings::Bind(C::Gas, 0, Key::K).outcome, Outcome::NotStored);
    fs::remove(dir / "controls.json.new");
    ASSERT_EQ(ControlBindings::Bind(C::Gas, 0, Key::K).outcome, Outcome::Bound);
    fs::create_directories(dir / "controls.json.new");
    // A reset obeys the same rule as a binding: if it cannot be stored, the bound K stays.
    EXPECT_FALSE(ControlBindings::ResetToDefaults());
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), Key::K);
    EXPECT_TRUE(Logged("controls.json")) << "the log names the file";
}

TEST_F(ControlsFile, ADamagedFileIsSetAsideAndTheDefaultsDrive) {
    // Holds the controls other than gas, without the outer braces, so that each case can put its
    // own gas in front or leave it out.
    const std::string good = R"("tiltBack": {"keys": ["Left"], "pad": "PadLeft"},
        "tiltForward": {"keys": ["Down"], "pad": "PadRight"}, "turbo": {"keys": ["Space"], "pad": "PadRightShoulder"},
        "pause": {"keys": [], "pad": ""})";
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    // The cases run from text that does not parse to a well-shaped file that breaks a binding
    // rule. In the last one gas takes Space, which the shared part already gives to turbo.
    const Case cases[] = {
        {"not JSON", "{\"gas\": [", ""},
        {"a list", "[]", "not a JSON object"},
        {"a control missing", "{" + good + "}", "\"gas\" must be"},
        {"three keys", R"({"gas": {"keys": ["K", "L", "M"], "pad": "PadA"}, )" + good + "}", "\"gas\" must be"},
        {"an unknown key", R"({"gas": {"keys": ["Hyper"], "pad": "PadA"}, )" + good + "}", "\"Hyper\""},
        {"Esc bound", R"({"gas": {"keys": ["Escape"], "pad": "PadA"}, )" + good + "}", "cannot hold Escape"},
        {"a key as the button", R"({"gas": {"keys": ["K"], "pad": "L"}, )" + good + "}", "cannot hold L"},
        {"a key twice", R"({"gas": {"keys": ["Space"], "pad": "PadA"}, )" + good + "}", "Space is bound twice"},
    };
    for (const Case& c : cases) {
        Restart();
        hw::Log::ClearCaptured();
        Write(c.text);
        // Must be counted before AreDefaults, which is the first lookup after the restart and so
        // the one that reads the file and sets it aside.
        const int asideBefore = SetAside();
        EXPECT_TRUE(ControlBindings::AreDefaults()) << c.what;
        EXPECT_TRUE(Logged(File().string())) << c.what;
        EXPECT_TRUE(Logged(c.said)) << c.what;
        EXPECT_FALSE(fs::exists(File())) << c.what << ": set aside";
        EXPECT_EQ(SetAside(), asideBefore + 1) << c.what;
    }
    // The sound one of the same shape reads, the empty pause slots too.
    Restart();
    Write(R"({"gas": {"keys": ["K"], "pad": "PadA"}, )" + good + "}");
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), Key::K);
    // A list of one key fills slot 0 and leaves slot 1 empty; the default D does not come back to
    // fill it.
    EXPECT_EQ(ControlBindings::At(C::Gas, 1), Key::Unknown);
    EXPECT_EQ(ControlBindings::At(C::Pause, ControlBindings::kPadSlot), Key::Unknown);
    EXPECT_EQ(ControlBindings::Labels(C::Pause), "");
}

}  // namespace
