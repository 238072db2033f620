/*
 * Ties the shared panel button to the host's privacy-policy calls, one to announce it and one to
 * open the page.
 */
#include "services/PolicyManager.h"

#include "platform/core/FieldTraits.h"
#include "platform/host/HostMethods.h"
#include "platform/util/Log.h"

void PolicyManager::Reflect(hw::Fields<PolicyManager>& f) { f.Inherit<PanelButton<PolicyManager>>(); }

// "setPolicy" is the name the host answers to, so it must stay equal to the one registered in
// RegisterGameTypes.
void PolicyManager::Announce() { SetPolicy(gameObject()->name(), "setPolicy", TestValue); }

void PolicyManager::SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
    ShowAD("SetPolicy", PolicyManagerName, SetMethod, testValue);
}

void PolicyManager::setPolicy(const std::string& value) { PublisherPanel::HideOnMinusOne(*this, value); }

void PolicyManager::Policy() { ShowAD("Policy"); }

void PolicyManager::Reset() { hw::Log::Info("隐私政策检测器已就绪"); }
