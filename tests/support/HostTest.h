#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"

namespace hwtest {

// Puts a desktop host that answers this way in place (the fresh start puts the default back).
// With limits given, they stand for host.json's.
inline std::shared_ptr<hw::DesktopHost> UseDesktopHost(hw::HostAnswer answer,
                                                       std::shared_ptr<hw::NotificationPresenter> presenter = nullptr,
                                                       std::optional<hw::AdvertLimits> limits = std::nullopt) {
    auto host = std::make_shared<hw::DesktopHost>(answer, std::move(presenter), limits);
    hw::HostBridge::SetHost(host);
    return host;
}

// How many of the host's calls were this one.
inline int CountCalls(const hw::DesktopHost& host, const std::string& call) {
    int n = 0;
    for (const std::string& c : host.calls()) n += c == call;
    return n;
}

}  // namespace hwtest
