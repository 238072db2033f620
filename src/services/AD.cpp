#include "services/AD.h"

#include "platform/core/ClassState.h"

#include "platform/util/Log.h"

HW_REGISTER_COMPONENT(AD);

HW_STATE(AD, Instance);

void AD::Awake() { Instance.TryRegister(this); }

void AD::WinLoseAD() {
    ++winLoseRequests;
    hw::Log::Info("advert request: ShowWinLoseAD");
}

void AD::StartPlayAD() {
    ++playRequests;
    hw::Log::Info("advert request: StartPlayAD");
}
