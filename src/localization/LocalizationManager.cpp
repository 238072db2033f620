/*
 * Reads the XML text resource and reshapes it from one entry per key, holding all languages, into
 * one key-to-text table per language code. A load clears the old tables, fills them again and then
 * turns a language name into the current code, which the one-argument lookup uses. Until init or
 * initStrings has run the tables are empty and lookups return an empty string. The hooks at the
 * end report and drop the single instance.
 */
#include "localization/LocalizationManager.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "localization/XMLLocalizedStringContainer.h"
#include "platform/core/ClassState.h"
#include "platform/host/DeviceLanguage.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

std::unique_ptr<LocalizationManager> LocalizationManager::instance;

namespace {
constexpr std::string_view kResource = "localized_texts/text.xml";

// Returns a reference into the node, or to the static empty string for an unknown code, so the
// result lives as long as the node does. A code added to the languages array without a branch here
// would get a table with every key and blank texts.
const std::string& TextOf(const XMLLocalizedStringNode& node, std::string_view code) {
    static const std::string none;
    if (code == "en") return node.en;
    if (code == "de") return node.de;
    if (code == "es") return node.es;
    if (code == "fr") return node.fr;
    if (code == "it") return node.it;
    if (code == "pt") return node.pt;
    if (code == "cn") return node.cn;
    return none;
}
}  // namespace

LocalizationManager& LocalizationManager::i() {
    if (!instance) instance = std::make_unique<LocalizationManager>();
    return *instance;
}

void LocalizationManager::init(std::string_view currentLanguage) {
    localizedContent.clear();
    initStrings();
    // The lookup is by name, not by code: "German" gives "de", while "de" itself is not found and
    // gives "cn".
    auto found = systemLanguages.find(currentLanguage);
    _currentLanguage = found != systemLanguages.end() ? found->second : "cn";
}

void LocalizationManager::initStrings() {
    const std::filesystem::path file = hw::Paths::Resource(kResource);
    std::vector<XMLLocalizedStringNode> nodes;
    std::string error;
    if (auto bytes = hw::ReadTextFile(file, error)) {
        auto read = XMLLocalizedStringContainer::Read(*bytes);
        if (read.container)
            nodes = std::move(read.container->xmlLocalizedStringNodes);
        else
            error = std::move(read.error);
    }
    // Without a readable resource every language still gets its (empty) table, so lookups
    // simply miss and every label stays blank.
    if (!error.empty()) hw::Log::Error("cannot load the text resource " + file.string() + ": " + error);

    // Both containers point into nodes, so nodes must stay unchanged until the tables below are
    // built.
    std::set<std::string_view> seen;
    std::vector<const XMLLocalizedStringNode*> unique;
    unique.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (seen.insert(node.id).second)
            unique.push_back(&node);
        else
            hw::Log::Error("text resource " + file.string() + ": duplicate key \"" + node.id +
                           "\", the first entry is kept");
    }

    for (const auto& code : languages) {
        TextTable table;
        // An entry without a text in this language is still stored, as an empty string; there is
        // no fallback to another language.
        for (const auto* node : unique) table.emplace(node->id, TextOf(*node, code));
        localizedContent[code] = std::move(table);
    }
}

std::string LocalizationManager::GetText(std::string_view ID) const { return GetText(_currentLanguage, ID); }

std::string LocalizationManager::GetText(std::string_view language, std::string_view ID) const {
    auto table = localizedContent.find(language);
    if (table == localizedContent.end()) return {};
    auto text = table->second.find(ID);
    return text != table->second.end() ? text->second : std::string();
}

std::string LocalizationManager::GetApplicationSystemLanguage() {
    std::string name = hw::DeviceLanguageName();
    // "Unknown" is not a key of systemLanguages, so passing it to init selects "cn".
    return hw::IsSystemLanguageName(name) ? name : "Unknown";
}

// The one instance: whether it exists, its language and how many texts each language holds.
struct LocalizationManagerState {
    static nlohmann::ordered_json Dump() {
        nlohmann::ordered_json out;
        out["created"] = LocalizationManager::instance != nullptr;
        // Reads the pointer directly instead of calling i(), which would create the instance just
        // by dumping it.
        if (auto& instance = LocalizationManager::instance) {
            out["_currentLanguage"] = instance->_currentLanguage;
            nlohmann::ordered_json counts = nlohmann::ordered_json::object();
            for (const auto& [code, table] : instance->localizedContent) counts[code] = table.size();
            out["localizedContent"] = counts;
        }
        return out;
    }
    // Back to process start: no instance.
    static void Reset() { LocalizationManager::instance.reset(); }
};

HW_CLASS_STATE(LocalizationManager, LocalizationManagerState::Dump, LocalizationManagerState::Reset)
