/*
 * Passes the panels' calls on to the current host and carries out its order to hide one.
 */
#include "services/PublisherPanel.h"

#include "platform/core/GameObject.h"
#include "platform/host/Host.h"
#include "platform/util/Log.h"

namespace PublisherPanel {

void CallHost(std::string_view method) { hw::HostBridge::host().Call(method); }

void CallHost(std::string_view method, const std::string& a, const std::string& b, const std::string& c) {
    hw::HostBridge::host().Call(method, {a, b, c});
}

bool HideOnMinusOne(hw::Component& panel, const std::string& value) {
    // The match is on the exact text, so "-1 " or "-01" leaves the panel showing.
    if (value != "-1") return false;
    hw::Log::Info("隐藏" + panel.gameObject()->name());
    panel.gameObject()->SetActive(false);
    return true;
}

}  // namespace PublisherPanel
