#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct UnlockedUpdateLevelsRead;

// The upgrade levels an earlier version of the game kept in its own file, one array of
// eight levels per car in upgrade-kind order. A member the file holds as null is nullopt.
class UnlockedUpdateLevels {
public:
    using Levels = std::optional<std::vector<std::int32_t>>;

    Levels miniCooper{std::vector<std::int32_t>(8)};
    Levels porshce{std::vector<std::int32_t>(8)};
    Levels mercedes{std::vector<std::int32_t>(8)};
    Levels dodge{std::vector<std::int32_t>(8)};

    // Reads the object from the bytes of the earlier version's serialized file. A member
    // missing from the file is nullopt like a null one.
    static UnlockedUpdateLevelsRead FromBytes(std::span<const std::uint8_t> bytes);
    static UnlockedUpdateLevelsRead ReadFile(const std::filesystem::path& file);
};

struct UnlockedUpdateLevelsRead {
    std::optional<UnlockedUpdateLevels> levels;
    std::string error;  // why the bytes are not such an object, when levels is empty
};
