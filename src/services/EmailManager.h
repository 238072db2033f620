#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {
class Label;
}

// The customer-service mail label. Each time it is enabled it announces itself to the host and
// switches off a button on its object, so the label cannot be pressed. The host's answer "-1"
// hides it; any other answer is the address's user part, shown as "客服邮箱：" + user + "@" + the
// mail domain of resources/host.json.
class EmailManager : public hw::Component {
public:
    std::string TestValue = "-1";

    void SetEmail(const std::string& EmailManagerName, const std::string& SetMethod, const std::string& testValue);
    void setEmail(const std::string& value);

    void Awake() override;
    void OnEnable() override;
    // The editor's set-up: the ready line, and the first label among the children when none is set.
    void Reset();

    static void Reflect(hw::Fields<EmailManager>& f);

private:
    void ShowAD(const std::string& method, const std::string& name, const std::string& setMethod,
                const std::string& testValue);
    void TakeLabel();

    hw::Label* EmailNum = nullptr;
};
