#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

// The first-start bootstrap of the menu: loads progress and balance, and on the very first
// start brings over what an earlier version of the game had saved.
class GameController {
public:
    // Set when a section is finished for the first time; the menu reads and clears it.
    static bool isLevelUp;

    // Loads the store and the balance, migrates the earlier version's save on the first
    // start and grants the starting coins to a player who has none left mid-tutorial.
    static void RunBootstrap();

    static nlohmann::ordered_json DumpState();
    static void ResetState();

private:
    static bool created;

    static void MigrateOldKeys();
    static void MigrateOldUpgradeFile(const std::filesystem::path& file);
};
