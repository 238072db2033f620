/*
 * Starts the program: registers the game's types, then picks a path from the first argument. The
 * words save, texts, simulate and campaign hand the remaining arguments to their own commands and
 * return those commands' exit codes. Anything else is parsed as options for the game itself, with
 * replay choosing a parser of its own.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CampaignCommand.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/SaveCommand.h"
#include "app/SimulateCommand.h"
#include "app/TextsCommand.h"
#include "scenes/GameTypes.h"

int main(int argc, char** argv) {
    RegisterGameTypes();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (args[0] == "save") return RunSaveCommand(rest);
        if (args[0] == "texts") return RunTextsCommand(rest);
        if (args[0] == "simulate") return RunSimulateCommand(rest);
        if (args[0] == "campaign") return RunCampaignCommand(rest);
    }
    const bool replay = !args.empty() && args[0] == "replay";
    hw::ParseResult parsed =
        replay ? hw::ParseReplayOptions({args.begin() + 1, args.end()}) : hw::ParseRunOptions(args);
    // An error wins over help and version, and its exit code 2 tells it from their 0.
    if (!parsed.error.empty()) {
        std::cerr << "hillwreck: " << parsed.error << "\n" << hw::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << hw::Usage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "hillwreck " << HILLWRECK_VERSION << "\n";
        return 0;
    }
    return hw::RunGame(parsed.options);
}
