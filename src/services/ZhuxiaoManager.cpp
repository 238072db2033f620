/*
 * Ties the shared panel button to the host's account-cancellation calls, one to announce it and
 * one to open the page.
 */
#include "services/ZhuxiaoManager.h"

#include "platform/core/FieldTraits.h"
#include "platform/host/HostMethods.h"
#include "platform/util/Log.h"

void ZhuxiaoManager::Reflect(hw::Fields<ZhuxiaoManager>& f) { f.Inherit<PanelButton<ZhuxiaoManager>>(); }

// "setZhuxiao" is the name the host answers to, so it must stay equal to the one registered in
// RegisterGameTypes.
void ZhuxiaoManager::Announce() { SetZhuxiao(gameObject()->name(), "setZhuxiao", TestValue); }

void ZhuxiaoManager::SetZhuxiao(const std::string& MoreGameManagerName, const std::string& SetMethod,
                                const std::string& testValue) {
    ShowAD("SetZhuxiao", MoreGameManagerName, SetMethod, testValue);
}

void ZhuxiaoManager::setZhuxiao(const std::string& value) { PublisherPanel::HideOnMinusOne(*this, value); }

void ZhuxiaoManager::Zhuxiao() { ShowAD("Zhuxiao"); }

void ZhuxiaoManager::Reset() { hw::Log::Info("注销账号检测器已就绪"); }
