#include "services/AD.h"

#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/host/HostMethods.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "services/AdvertListeners.h"

ADInstance AD::Instance;
hw::WeakRef<AD> AD::instance;

namespace {
// The cycle's state lives on the kept object; the dump shows it with the class.
nlohmann::ordered_json DumpAD() {
    AD* ad = AD::instance.get();
    nlohmann::ordered_json out;
    out["instance"] = ad != nullptr;
    out["isPlaying"] = ad ? ad->isPlaying : false;
    out["time"] = ad ? ad->time : 30.0f;
    return out;
}
void ResetAD() { AD::instance.reset(); }
}  // namespace

HW_CLASS_STATE(AD, DumpAD, ResetAD)

AD* ADInstance::get() const {
    hw::GameObject* object = hw::GameObject::Find("AD");
    AD* ad = object ? object->GetComponent<AD>() : nullptr;
    AD::instance = hw::WeakRef<AD>(ad);
    return ad;
}

void AD::Awake() {
    // The kept one carries the cycle's state; a scene's own copy gives way to it.
    if (hw::Scene* kept = hw::World::Current().scenes().dontDestroyScene(); kept && gameObject()->scene() != kept)
        for (auto& object : kept->objects())
            if (object->name() == "AD" && !object->isPendingDestroy())
                if (AD* other = object->GetComponent<AD>(); other && other != this) {
                    hw::Destroy(gameObject());
                    return;
                }
}

void AD::Start() {
    // Only the bridge is kept: placed inside a scene's rig, it leaves it first.
    if (transform().parent()) transform().SetParent(nullptr);
    hw::DontDestroyOnLoad(gameObject());
}

void AD::FixedUpdate() {
    if (isPlaying) Show30YSAD();
}

void AD::Request(std::string_view logLine, std::string_view hostMethod) {
    hw::Log::Info(logLine);
    // The host's own failures stay with the host: a request never stops the game.
    hw::HostBridge::host().Call(hostMethod);
}

void AD::StartAD() {
    Request("startAD", "ShowStartAD");
    hw::World::Current().scenes().LoadScene(1);
}

void AD::WinLoseAD() { Request("WinLoseAD", "ShowWinLoseAD"); }
void AD::PauseAD() { Request("PauseAD", "ShowPauseAD"); }
void AD::StartPlayAD() { Request("StartPlayAD", "ShowStartPlayAD"); }
void AD::VideoAD_Coin() { Request("VideoAD_Coin", "ShowVideoAD_Coin"); }
void AD::VideoAD_CoinBar() { Request("VideoBarAD", "ShowVideoAD_CoinBar"); }

void AD::Show30YSAD() {
    time -= hw::Time::deltaTime();
    if (time > 0) return;
    time = 30;
    Request("30AD", "Show30AD");
}

void AD::BuyCoinCallBack() { PayShopReward(); }
void AD::CoinBarCallBack() { PayShopReward(); }

void AD::PayShopReward() {
    if (CoinVideoListener* shop = AdvertListeners::Get<CoinVideoListener>()) {
        shop->BuyWalletOfCash();
        return;
    }
    hw::Log::Error("a coin video was watched, but this scene has no shop to pay its reward");
}
