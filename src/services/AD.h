#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// The advert bridge to the host activity. It lives on an object that survives every scene load.
class AD : public hw::Component {
public:
    static hw::InstanceSlot<AD> Instance;
    int winLoseRequests = 0;
    int pauseRequests = 0;
    // The periodic advert cycle runs: set by the menu's play button, cleared on the way back
    // to the garage.
    bool isPlaying = false;

    void Awake() override;
    // The advert hook at the end of every run.
    void WinLoseAD();
    // Each time the level's pause window opens.
    void PauseAD();
};
