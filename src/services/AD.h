#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// The advert bridge to the host activity. It lives on an object that survives every scene load.
class AD : public hw::Component {
public:
    static hw::InstanceSlot<AD> Instance;
    int winLoseRequests = 0;
    int playRequests = 0;
    // Set by the menu's play button: a run is being played.
    bool isPlaying = false;

    void Awake() override;
    // The advert hook at the end of every run.
    void WinLoseAD();
    // The advert hook of the menu's play button.
    void StartPlayAD();
};
