// Each player action that writes several keys reaches the store file whole or not at all: a disk
// that fills at any write of the action leaves the file as it was before it, or as the action
// leaves it, never between.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "menu/MenuController.h"
#include "menu/ShopController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/WallClock.h"
#include "state/CoinManager.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "support/FillingDisk.h"
#include "support/MenuTest.h"
#include "support/OldSave.h"
#include "support/SectionTest.h"

namespace {

using hw::PrefsStore;
namespace fs = std::filesystem;

// Rebuilds the engine and store many times within one test, since every failure point needs the
// same untouched starting state.
class PlayerAction : public hwtest::SectionTest {
protected:
    // A new process on an empty data folder, the disk's layer still in front of the store.
    void Fresh() {
        // The order matters: the scenes go while the store is still open, the store closes before
        // its folder is deleted, and class-wide values are reset before a new engine can use them.
        engine_.reset();
        PrefsStore::Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        hw::ClassState::ResetAll();
        // The time is fixed so that stored values which depend on the clock, such as the bonus
        // date, are equal in every round.
        hw::WallClock::Hold(1700000000, 0);
        engine_ = std::make_unique<hw::Engine>();
        scene_ = engine_->scenes().CreateScene("test");
    }
    // What the file holds now, read by a connection of its own.
    std::string OnDisk() {
        // The file is read instead of the store because, after a failed write, the store's memory
        // can be ahead of the disk.
        auto read = PrefsStore::ReadFile(dir / "prefs.sqlite");
        std::ostringstream out;
        if (read.status != PrefsStore::ReadResult::Status::Ok) return "unreadable: " + read.reason;
        for (const auto& e : read.entries) {
            out << e.key << '=';
            std::visit([&](const auto& v) { out << v; }, e.value);
            out << '\n';
        }
        return out.str();
    }
    // Set by the menu cases in setUp. Fresh destroys the engine that menu was loaded into, so it
    // must be assigned again each round.
    MenuController* menu_ = nullptr;
};

// Writes made by setUp are not counted. Only those of act are made to fail.
struct Action {
    const char* name;
    std::function<void()> setUp, act;
};

// Each action first runs with room to spare, giving the file before, the file after and the number
// of writes. It is then repeated once per write: an action of 3 writes is tried with room for 0, 1
// and 2.
TEST_F(PlayerAction, ADiskThatFillsAtAnyWriteLeavesTheStoreBeforeOrAfterTheWholeAction) {
    hwtest::FillingDisk disk;
    const Action actions[] = {
        {"a purchase (coins, the car's levels, the turbo tutorial)",
         [&] {
             hwtest::ReturningPlayer(1000);
             menu_ = hwtest::LoadMenuScene(engine());
             menu_->UpgradeUIObjPressed(0);
             Seconds(1);
         },
         [&] { menu_->BuyUpgrade(); }},
        {"a stage finish (best results, car, section, stage)",
         [&] {
             PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
             LoadSection(1, 3);
             Frames(2);
         },
         [&] { run().SectionFinished(); }},
        {"a result's payout (coins and menuAdReward)",
         [&] {
             PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
             LoadSection(1, 1);
             Frames(2);
             const auto start = run().startPosition->transform().position();
             Teleport({start.x + 150, start.y + 2});
             run().GameLost();
         },
         [&] {
             // The payout runs over many frames, so frames are stepped until the result can be
             // skipped, 200 at most. The coin check then fails if nothing was paid.
             for (int i = 0; i < 200 && !ui().canSkip; ++i) Frames(1);
             ASSERT_GT(ui().totalCoins, 0);
         }},
        {"the daily bonus (coins, playDate, bonusDays, the first claim's flag)",
         [&] {
             hwtest::ReturningPlayer(100);
             menu_ = hwtest::LoadMenuScene(engine());
         },
         [&] { menu_->shopController->ClaimBonus(); }},
        {"the first start with an old save (stage, section, car, coins, flags, upgrades)",
         [&] { hwtest::WriteOldSave(dir); }, [&] { GameController::RunBootstrap(); }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        Fresh();
        a.setUp();
        const std::string before = OnDisk();
        // The disk's counter keeps running, so the action's share is a difference.
        const int start = disk.writes();
        a.act();
        const int writes = disk.writes() - start;
        const std::string after = OnDisk();
        // If the two were equal, the comparison in the loop below could not tell a finished action
        // from one that never wrote.
        ASSERT_NE(before, after) << "the action writes";
        // Whatever the game stores is a key of its list, which the save format documents.
        for (const auto& e : PrefsStore::ReadFile(dir / "prefs.sqlite").entries)
            EXPECT_NE(PrefKeys::Find(e.key), nullptr) << e.key << " is not in HW_PREF_KEYS";

        for (int room = 0; room < writes; ++room) {
            SCOPED_TRACE("the disk full after " + std::to_string(room) + " of the action's " +
                         std::to_string(writes) + " writes");
            Fresh();
            a.setUp();
            // The texts from the first run are valid for comparison only if setUp reproduces
            // exactly the same file.
            ASSERT_EQ(OnDisk(), before);
            // Limited only now, so that setUp uses up none of the room.
            disk.FillAfter(room);
            a.act();
            // No frame runs between this and the read, so a retried write cannot complete the file
            // first.
            disk.Empty();
            const std::string now = OnDisk();
            EXPECT_TRUE(now == before || now == after) << "half done:\n" << now << "\nbefore:\n" << before
                                                       << "\nafter:\n" << after;
        }
    }
    // Removes the last action's scene and save while the disk layer still exists.
    Fresh();
}

}  // namespace
