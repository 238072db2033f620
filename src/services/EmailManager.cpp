/*
 * Asks the host for a mail user part each time the object is enabled, and writes the full address
 * into a label when the answer comes. The request leaves through SetEmail, ShowAD and
 * PublisherPanel; the answer arrives later in setEmail, which hides the panel, keeps the old text
 * or sets the new one.
 */
#include "services/EmailManager.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/host/HostMethods.h"
#include "platform/host/HostSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/util/Log.h"
#include "services/PublisherPanel.h"

void EmailManager::Reflect(hw::Fields<EmailManager>& f) {
    f("EmailNum", &EmailManager::EmailNum)("TestValue", &EmailManager::TestValue);
}

void EmailManager::TakeLabel() {
    // A label already set, such as one filled in through the reflected field, is kept.
    if (!EmailNum) EmailNum = GetComponentInChildren<hw::Label>(true);
}

void EmailManager::Reset() {
    hw::Log::Info("邮箱检测器已就绪");
    TakeLabel();
}

void EmailManager::Awake() { TakeLabel(); }

void EmailManager::OnEnable() {
    SetEmail(gameObject()->name(), "setEmail", TestValue);
    if (auto* button = GetComponent<hw::Button>()) button->SetEnabled(false);
}

void EmailManager::SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                            const std::string& testValue) {
    ShowAD("SetEmail", EmailManagerName, SetMethod, testValue);
}

void EmailManager::ShowAD(const std::string& method, const std::string& name, const std::string& setMethod,
                          const std::string& testValue) {
    PublisherPanel::CallHost(method, name, setMethod, testValue);
}

void EmailManager::setEmail(const std::string& value) {
    // This test must come before the character check: "-1" is only a hyphen and a digit, which
    // that check accepts, so it would be shown as an address.
    if (PublisherPanel::HideOnMinusOne(*this, value)) return;
    // The label shows the answer as it stands: only a plain user part may go there.
    if (!hw::IsMailUser(value)) {
        hw::Log::Error("the host's mail user part is not letters, digits and . _ + -; the label keeps its text");
        return;
    }
    const std::string& domain = hw::HostSettings::Get().mailDomain;
    if (domain.empty()) {
        hw::Log::Error("resources/host.json gives no mail domain; the label keeps its text");
        return;
    }
    if (EmailNum) EmailNum->SetText("客服邮箱：" + value + "@" + domain);
}
