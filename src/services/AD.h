#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class AD;

// `AD::Instance`: looks up the scene object named "AD" at every access and hands out its
// component (null when there is none), remembering it in `AD::instance`.
struct ADInstance {
    AD* get() const;
    AD* operator->() const { return get(); }
    operator AD*() const { return get(); }
};

// The advert bridge to the host activity, on the scene object named "AD" that lives through
// every scene load. Each request writes its log line and calls the host's method of that name
// without arguments; what the host shows is its own business, and nothing comes back from the
// call. The host calls back by name when a coin video has been watched.
//
// The first "AD" stays for the whole game: a scene that brings another one (every scene carries
// one, so that a run started in any scene has it) loses its copy as it loads.
class AD : public hw::Component {
public:
    static ADInstance Instance;
    static hw::WeakRef<AD> instance;

    // The periodic advert cycle runs: set by the menu's play button, cleared on the way back
    // to the garage.
    bool isPlaying = false;
    // Seconds of physics steps left until the next periodic request.
    float time = 30;

    void StartAD();
    void WinLoseAD();
    void PauseAD();
    void StartPlayAD();
    void Show30YSAD();
    void VideoAD_Coin();
    void VideoAD_CoinBar();

    // The host's calls after a coin video was watched: both pay the shop's advert reward.
    void BuyCoinCallBack();
    void CoinBarCallBack();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    static void Request(std::string_view logLine, std::string_view hostMethod);
    static void PayShopReward();
};
