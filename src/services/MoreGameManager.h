#pragma once
#include <string>

#include "services/PanelButton.h"

// The publisher's more-games button: shown or hidden as the host answers its announcement; a
// press asks the host to open the page.
class MoreGameManager : public PanelButton<MoreGameManager> {
public:
    void SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                     const std::string& testValue);
    // The host's answer: "-1" hides the button; anything else changes nothing.
    void setMoreGame(const std::string& value);
    void MoreGame();

    void Announce();
    void Press() { MoreGame(); }
    // The editor's set-up line.
    void Reset();

    static void Reflect(hw::Fields<MoreGameManager>& f);
};
