/*
 * Chooses a language and prints TextManager's class state as indented JSON. The data directory is
 * set first, then the language comes either from --lang or from TextManager's own start-up choice.
 */
#include "app/TextsCommand.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/Options.h"
#include "localization/TextManager.h"
#include "platform/core/ClassState.h"
#include "platform/util/Paths.h"

namespace {
constexpr const char* kUsage = "usage: hillwreck texts [--lang INDEX] [--data-dir DIR]";

}  // namespace

int RunTextsCommand(const std::vector<std::string>& args) {
    std::optional<long long> language;
    std::optional<std::string> dataDir;
    hw::Options options;
    options.DataDir(dataDir).WholeNumber("--lang", "a language index 0 to 6", 0, 6, language);
    const std::string usage = std::string(kUsage) + "\n";
    // An outcome with a value ends the command with that exit code before anything is changed.
    if (auto exit = hw::ParseOutcome(options, options.Parse(args), "texts", usage, std::cout, std::cerr)) return *exit;

    if (dataDir) hw::Paths::SetDataDir(*dataDir);
    if (language) {
        // Showing another language must not change the player's stored choice.
        TextManager::languageIdx = int(*language);
        TextManager::ChangeLanguage(int(*language));
    } else {
        TextManager::InitLanguage();
    }
    // The replace handler prints a substitute character for invalid UTF-8, where the default
    // handler would throw.
    std::cout << hw::ClassState::Dump("TextManager").dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
    return 0;
}
