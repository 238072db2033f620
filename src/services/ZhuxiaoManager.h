#pragma once
#include <string>

#include "services/PanelButton.h"

// The publisher's account-cancellation button: shown or hidden as the host answers its announcement; a
// press asks the host to open the page.
class ZhuxiaoManager : public PanelButton<ZhuxiaoManager> {
public:
    void SetZhuxiao(const std::string& MoreGameManagerName, const std::string& SetMethod, const std::string& testValue);
    // The host's answer: "-1" hides the button; anything else changes nothing.
    void setZhuxiao(const std::string& value);
    void Zhuxiao();

    void Announce();
    void Press() { Zhuxiao(); }
    // The editor's set-up line.
    void Reset();

    static void Reflect(hw::Fields<ZhuxiaoManager>& f);
};
