#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/host/AdvertPolicy.h"

namespace hw {

// resources/host.json: the domain of the customer-service mail address (the game's own
// setting), and what the desktop host answers for the publisher's panels: the mail address's
// user part, which panels show and the pages their buttons open.
//
//   {"mailDomain": "hillwreck.example", "mailUser": "support",
//    "panels": {"email": true, "moreGame": true, "policy": true, "zhuxiao": false},
//    "pages": {"moreGame": "https://...", "policy": "https://...", "zhuxiao": "https://..."},
//    "adverts": {"cardIntervalSeconds": 180, "firstCardAfterSeconds": 60, "videosPerHour": 6}}
//
// A missing or malformed file, or a value of the wrong form, is logged naming the file and the
// key; that part then takes its safe default: no domain, every panel hidden, no page, and the
// advert limits of AdvertLimits.
struct HostSettings {
    std::string mailDomain;
    std::string mailUser;
    // By panel: "email", "moreGame", "policy", "zhuxiao".
    std::map<std::string, bool, std::less<>> panels;
    // Only https: addresses are kept.
    std::map<std::string, std::string, std::less<>> pages;
    AdvertLimits adverts;

    bool Shows(std::string_view panel) const;
    // The page of a panel; empty when it has none.
    std::string PageOf(std::string_view panel) const;

    // Read from resources/host.json the first time it is asked for (again after Reload).
    static const HostSettings& Get();
    static void Reload();
    // Reads a document; `file` names it in the log lines.
    static HostSettings Parse(std::string_view text, const std::string& file);
};

// "https://host/path" with a host of letters, digits, dots and hyphens, and no spaces or
// control characters anywhere.
bool IsHttpsAddress(std::string_view url);
// Letters, digits, hyphens and dots, with a dot inside: "hillwreck.example".
bool IsMailDomain(std::string_view domain);
// The part before the at sign: letters, digits and . _ + -, at most 64.
bool IsMailUser(std::string_view user);

}  // namespace hw
