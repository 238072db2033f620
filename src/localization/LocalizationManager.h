#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// Loads the text resource into one table per language and answers lookups in the current
// language. One instance, created on first use through i().
class LocalizationManager {
public:
    using TextTable = std::map<std::string, std::string, std::less<>>;

    static LocalizationManager& i();

    // Language code -> (key -> text).
    std::map<std::string, TextTable, std::less<>> localizedContent;
    // The language codes that are loaded, in language-index order.
    std::array<std::string, 7> languages{"en", "de", "es", "fr", "it", "pt", "cn"};
    // Language name -> language code.
    std::map<std::string, std::string, std::less<>> systemLanguages{
        {"English", "en"}, {"German", "de"},     {"Spanish", "es"}, {"French", "fr"},
        {"Italian", "it"}, {"Portuguese", "pt"}, {"Chinese", "cn"}};
    std::string _currentLanguage = "cn";

    // Reloads every text and sets the current language from a language name; a name that is
    // not one of the seven selects Chinese.
    void init(std::string_view currentLanguage);
    // Parses the text resource into localizedContent.
    void initStrings();

    // The text of a key in the current language, or "" when the key or the language is missing.
    std::string GetText(std::string_view ID) const;
    std::string GetText(std::string_view language, std::string_view ID) const;

    // The English name of the device's language when it is one of the system-language names,
    // else "Unknown".
    static std::string GetApplicationSystemLanguage();

private:
    friend struct LocalizationManagerState;
    static std::unique_ptr<LocalizationManager> instance;
};
