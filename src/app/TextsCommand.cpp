#include "app/TextsCommand.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "localization/TextManager.h"
#include "platform/core/ClassState.h"
#include "platform/util/Paths.h"

namespace {
constexpr const char* kUsage = "usage: hillwreck texts [--lang INDEX] [--data-dir DIR]";

std::optional<int> ParseLanguageIndex(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 6) return std::nullopt;
    return value;
}
}  // namespace

int RunTextsCommand(const std::vector<std::string>& args) {
    std::optional<int> language;
    std::optional<std::string> dataDir;
    for (std::size_t a = 0; a < args.size(); ++a) {
        const std::string& arg = args[a];
        if (arg != "--lang" && arg != "--data-dir") {
            std::cerr << "texts: unknown option '" << arg << "'\n" << kUsage << '\n';
            return 2;
        }
        if (a + 1 >= args.size()) {
            std::cerr << "texts: " << arg << " needs a value\n" << kUsage << '\n';
            return 2;
        }
        const std::string& value = args[++a];
        if (arg == "--data-dir") {
            dataDir = value;
            continue;
        }
        language = ParseLanguageIndex(value);
        if (!language) {
            std::cerr << "texts: --lang '" << value << "' is not a language index 0 to 6\n" << kUsage << '\n';
            return 2;
        }
    }

    if (dataDir) hw::Paths::SetDataDir(*dataDir);
    if (language) {
        // Showing another language must not change the player's stored choice.
        TextManager::languageIdx = *language;
        TextManager::ChangeLanguage(*language);
    } else {
        TextManager::InitLanguage();
    }
    std::cout << hw::ClassState::Dump("TextManager").dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
    return 0;
}
