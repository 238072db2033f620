/*
 * Ties the shared panel button to the host's more-games calls, one to announce it and one to open
 * the page.
 */
#include "services/MoreGameManager.h"

#include "platform/core/FieldTraits.h"
#include "platform/host/HostMethods.h"
#include "platform/util/Log.h"

void MoreGameManager::Reflect(hw::Fields<MoreGameManager>& f) { f.Inherit<PanelButton<MoreGameManager>>(); }

// The second argument must match the name RegisterGameTypes gives this method, or the host's
// answer finds nothing to call.
void MoreGameManager::Announce() { SetMoreGame(gameObject()->name(), "setMoreGame", TestValue); }

void MoreGameManager::SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                                  const std::string& testValue) {
    ShowAD("SetMoreGame", MoreGameManagerName, SetMethod, testValue);
}

void MoreGameManager::setMoreGame(const std::string& value) { PublisherPanel::HideOnMinusOne(*this, value); }

void MoreGameManager::MoreGame() { ShowAD("MoreGame"); }

void MoreGameManager::Reset() { hw::Log::Info("更多精彩检测器已就绪"); }
