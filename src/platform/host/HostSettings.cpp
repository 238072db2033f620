/*
 * Turns host.json into a HostSettings one value at a time: Parse checks a value's type and form
 * and copies it in only when it passes, so what fails is logged and leaves the default standing
 * without spoiling the rest. Get parses the file on first use and keeps the result in one static
 * slot that later calls share; Reload empties that slot, so a reference from Get must not be kept
 * across it.
 */
#include "platform/host/HostSettings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/util/JsonText.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

namespace hw {
namespace {

std::optional<HostSettings>& Cached() {
    static std::optional<HostSettings> settings;
    return settings;
}

// Plain ASCII ranges rather than isalnum, so the locale has no say and bytes above 0x7f are
// refused.
bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

bool IsMailUser(std::string_view user) {
    if (user.empty() || user.size() > 64) return false;
    for (char c : user)
        if (!(IsHostChar(c) || c == '_' || c == '+')) return false;
    return true;
}

bool IsHttpsAddress(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() > 2048 || url.substr(0, kScheme.size()) != kScheme) return false;
    std::string_view rest = url.substr(kScheme.size());
    std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!IsHostChar(c)) return false;
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and count
    // as a control character.
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>')
            return false;
    return true;
}

// "localhost" fails for want of a dot and "a..b" for an empty label; "mail.example" passes.
bool IsMailDomain(std::string_view domain) {
    if (domain.empty() || domain.size() > 253 || domain.front() == '.' || domain.back() == '.' ||
        domain.find('.') == std::string_view::npos || domain.find("..") != std::string_view::npos)
        return false;
    for (char c : domain)
        if (!IsHostChar(c)) return false;
    return true;
}

// A panel that is not in the map counts as hidden, which is how a refused entry ends up hidden.
bool HostSettings::Shows(std::string_view panel) const {
    auto it = panels.find(panel);
    return it != panels.end() && it->second;
}

std::string HostSettings::PageOf(std::string_view panel) const {
    auto it = pages.find(panel);
    return it == pages.end() ? std::string() : it->second;
}

HostSettings HostSettings::Parse(std::string_view text, const std::string& file) {
    HostSettings s;
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJsonText(text, error);
    if (!parsed || !parsed->is_object()) {
        Log::Error(file + ": " + (parsed ? "not a JSON object" : error) + "; every panel stays hidden");
        return s;
    }
    const nlohmann::json& doc = *parsed;
    auto problem = [&](const std::string& what) { Log::Error(file + ": " + what); };
    if (auto it = doc.find("mailDomain"); it != doc.end()) {
        if (it->is_string() && IsMailDomain(it->get<std::string>()))
            s.mailDomain = it->get<std::string>();
        else
            problem("\"mailDomain\" must be a domain such as \"hillwreck.example\"; the mail address has none");
    }
    if (auto it = doc.find("mailUser"); it != doc.end()) {
        if (it->is_string() && IsMailUser(it->get<std::string>()))
            s.mailUser = it->get<std::string>();
        else
            problem("\"mailUser\" must be letters, digits and . _ + -; the mail label stays hidden");
    }
    if (auto it = doc.find("panels"); it != doc.end()) {
        if (!it->is_object())
            problem("\"panels\" must be an object of true or false by panel");
        else
            for (auto& [name, on] : it->items()) {
                if (on.is_boolean())
                    s.panels[name] = on.get<bool>();
                else
                    problem("\"panels\"." + name + " must be true or false; that panel stays hidden");
            }
    }
    if (auto it = doc.find("pages"); it != doc.end()) {
        if (!it->is_object())
            problem("\"pages\" must be an object of https: addresses by panel");
        else
            for (auto& [name, url] : it->items()) {
                if (url.is_string() && IsHttpsAddress(url.get<std::string>()))
                    s.pages[name] = url.get<std::string>();
                else
                    problem("\"pages\"." + name + " must be an https: address; that button opens nothing");
            }
    }
    if (auto it = doc.find("adverts"); it != doc.end()) {
        if (!it->is_object()) {
            problem(
                "\"adverts\" must be an object of cardIntervalSeconds, firstCardAfterSeconds and videosPerHour; "
                "the defaults hold");
        } else {
            // Seconds up to a day, and videos up to one a minute: anything else is a slip.
            auto seconds = [&](const char* key, double& into) {
                // A missing key is no error. into holds the default until a valid value replaces
                // it, so the message can name what stays, cut to whole seconds.
                auto v = it->find(key);
                if (v == it->end()) return;
                if (v->is_number() && v->get<double>() >= 0 && v->get<double>() <= 86400)
                    into = v->get<double>();
                else
                    problem("\"adverts\"." + std::string(key) + " must be seconds from 0 to 86400; it stays " +
                            std::to_string(int(into)));
            };
            seconds("cardIntervalSeconds", s.adverts.cardIntervalSeconds);
            seconds("firstCardAfterSeconds", s.adverts.firstCardAfterSeconds);
            if (auto v = it->find("videosPerHour"); v != it->end()) {
                // The range is tested as long long before narrowing: 4294967297 would turn into 1
                // as an int and pass. A value written 6.0 is not an integer to the JSON library
                // and is refused.
                if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 60)
                    s.adverts.videosPerHour = int(v->get<long long>());
                else
                    problem("\"adverts\".videosPerHour must be a whole number from 0 to 60; it stays " +
                            std::to_string(s.adverts.videosPerHour));
            }
        }
    }
    // Waits until mailUser and panels have both been read, since it compares them, whatever their
    // order in the file.
    if (s.Shows("email") && s.mailUser.empty()) {
        problem("the mail panel shows but \"mailUser\" is missing; it stays hidden");
        s.panels["email"] = false;
    }
    return s;
}

const HostSettings& HostSettings::Get() {
    if (!Cached()) {
        std::filesystem::path path = Paths::Resource("host.json");
        std::string error;
        if (std::optional<std::string> text = ReadTextFile(path, error)) {
            Cached() = Parse(*text, path.string());
        } else {
            Log::Error(path.string() + ": cannot be read: " + error + "; every panel stays hidden");
            // A failed read is cached too, so the file is not tried again, nor the error logged
            // again, until Reload.
            Cached() = HostSettings{};
        }
    }
    return *Cached();
}

void HostSettings::Reload() { Cached().reset(); }

}  // namespace hw
