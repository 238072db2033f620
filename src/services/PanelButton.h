#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "services/PublisherPanel.h"

// The shape of the three publisher buttons (more games, privacy policy, account cancellation):
// each time it is enabled it announces itself to the host; the first time it also adds its
// press to its object's button. `Self` gives Announce() and Press().
template <class Self>
class PanelButton : public hw::Component {
public:
    std::string TestValue = "-1";

    void OnEnable() override {
        static_cast<Self*>(this)->Announce();
        if (FirstEnable) return;
        FirstEnable = true;
        if (auto* button = GetComponent<hw::Button>()) button->onClick += [this] { static_cast<Self*>(this)->Press(); };
    }

    template <class D>
    static void ReflectBase(hw::Fields<D>& f) {
        f("TestValue", &PanelButton::TestValue);
    }

protected:
    void ShowAD(std::string_view method) { PublisherPanel::CallHost(method); }
    void ShowAD(std::string_view method, const std::string& name, const std::string& setMethod,
                const std::string& testValue) {
        PublisherPanel::CallHost(method, name, setMethod, testValue);
    }

private:
    bool FirstEnable = false;
};
