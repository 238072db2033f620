// The notice that the progress cannot be saved, over the real menu.
#include <gtest/gtest.h>

#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"
#include "state/SaveNotice.h"
#include "support/FillingDisk.h"
#include "support/MenuTest.h"

namespace {

class SaveNoticeTest : public hwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Returning(1000);
        LoadMenu();
        ASSERT_TRUE(engine().scenes().LoadSceneNow("save_notice", hw::LoadSceneMode::Additive))
            << engine().scenes().lastError();
        hw::GameObject* o = hw::GameObject::Find("SaveNotice");
        ASSERT_NE(o, nullptr);
        notice_ = o->GetComponent<SaveNotice>();
        ASSERT_NE(notice_, nullptr);
    }
    bool Shown() { return notice_->panel->activeInHierarchy(); }
    SaveNotice* notice_ = nullptr;
};

// A purchase that the disk cannot take: the notice comes, in the chosen language, for its time
// and once, however often the store fails meanwhile; once the store writes again, a new failure
// tells again.
TEST_F(SaveNoticeTest, AFailedWriteIsToldOnceInTheGamesOwnWords) {
    hwtest::FillingDisk disk;
    hw::PrefsStore::Close();
    hw::PrefsStore::EnsureOpen();  // again, through the filling disk
    TextManager::ChangeLanguage(1);
    Wait(1);
    EXPECT_FALSE(Shown()) << "nothing to tell while the store writes";
    ASSERT_FALSE(hw::PrefsStore::IsKeptOnlyInMemory());

    disk.FillAfter(0);
    menu().UpgradeUIObjPressed(4);
    Wait(1);
    menu().BuyUpgrade();
    Wait(0.5f);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(notice_->label->text, TextManager::progressNotSavedText);
    EXPECT_NE(notice_->label->text.find("FORTSCHRITT"), std::string::npos) << notice_->label->text;
    Wait(notice_->showSeconds);
    EXPECT_FALSE(Shown()) << "gone after its time";
    menu().BuyUpgrade();
    Wait(1);
    EXPECT_FALSE(Shown()) << "told once";

    disk.Empty();
    Wait(3);  // a frame writes what waited
    EXPECT_FALSE(hw::PrefsStore::HasUnsavedChanges());
    disk.FillAfter(0);
    menu().BuyUpgrade();
    Wait(0.5f);
    EXPECT_TRUE(hw::PrefsStore::HasUnsavedChanges());
    EXPECT_TRUE(Shown()) << "a new failure is told again";
    disk.Empty();
}

// A store that cannot be written from the start (kept in memory only) is told as the game starts.
TEST_F(SaveNoticeTest, AStoreKeptOnlyInMemoryIsToldAtOnce) {
    hw::PrefsStore::OpenThrowaway();
    Wait(0.5f);
    EXPECT_TRUE(Shown());
}

}  // namespace
