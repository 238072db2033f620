#pragma once
#include <filesystem>

#include "platform/core/Component.h"

// The first-start bootstrap of the menu: loads progress and balance, and on the very first
// start brings over what an earlier version of the game had saved.
class GameController : public hw::Component {
public:
    // Every menu start: the first controller stays for the whole run, each one bootstraps
    // and caps the frame rate.
    void Awake() override;

    // Starts the current section through the menu-to-game loading scene.
    static void PlayGame();

    // Set when a section is finished for the first time; the menu reads and clears it.
    static bool isLevelUp;

    // Loads the store and the balance, migrates the earlier version's save on the first
    // start and grants the starting coins to a player who has none left mid-tutorial.
    static void RunBootstrap();

private:
    static bool created;

    static void MigrateOldKeys();
    static void MigrateOldUpgradeFile(const std::filesystem::path& file);
};
