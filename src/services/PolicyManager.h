#pragma once
#include <string>

#include "services/PanelButton.h"

// The publisher's privacy-policy button: shown or hidden as the host answers its announcement; a
// press asks the host to open the page.
class PolicyManager : public PanelButton<PolicyManager> {
public:
    void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod, const std::string& testValue);
    // The host's answer: "-1" hides the button; anything else changes nothing.
    void setPolicy(const std::string& value);
    void Policy();

    void Announce();
    void Press() { Policy(); }
    // The editor's set-up line.
    void Reset();

    static void Reflect(hw::Fields<PolicyManager>& f);
};
