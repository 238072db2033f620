#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/ReplayFile.h"

// The replays in the data folder's replays/: the last runs (run-NNNNNN.hwr, the newest 20)
// and the best run of each section with each car (best-lvl_S_N-carC.hwr). Every file is
// written whole or not at all (a temporary file renamed into place); a file that cannot be
// read is set aside beside it with a log line and never stops the game.
class ReplayLibrary {
public:
    static constexpr int kKeptRuns = 20;
    // Off for a run whose data folder is thrown away afterwards (a simulation on no save).
    static bool keepsRuns;

    static std::filesystem::path Folder();
    static std::filesystem::path BestFile(const std::string& scene, int carIndex);

    // Keeps a run: as the newest of the last runs and, when it beats the best of its section
    // with its car (or that one cannot be played here), as the best. Returns the run's file, or
    // nothing when it could not be written (logged).
    static std::optional<std::filesystem::path> Keep(const Replay& run);
    // The best run of a section with a car that this game can play, if there is one.
    static std::optional<Replay> Best(const std::string& scene, int carIndex);
    // The kept last runs, oldest first.
    static std::vector<std::filesystem::path> Runs();
    // The file of the run kept last in this process (empty before any).
    static const std::filesystem::path& LastKept();

    // Reads a replay file; false with `error` naming the file and what is wrong with it.
    static bool Read(const std::filesystem::path& file, Replay& out, std::string& error);
    // Whether run a beats run b: finishing beats not finishing, then the faster finish, then
    // the longer distance.
    static bool Better(const ReplayOutcome& a, const ReplayOutcome& b);

private:
    // Reads a file of the folder; a damaged one is set aside (renamed, never deleted).
    static std::optional<Replay> ReadOwn(const std::filesystem::path& file);
    static bool WriteWhole(const std::filesystem::path& file, const std::string& bytes);
};
