#pragma once

// The screens that offer an advert's reward listen for its outcome; the advert services report
// to whichever listens and include no screen. One screen of each kind listens at a time (the
// one on screen), from its OnEnable to its OnDisable.

// The result screen, which offers the run's total again for a video.
class ResultVideoListener {
public:
    virtual ~ResultVideoListener() = default;
    // The run's total, which a watched video pays again.
    virtual int VideoRewardCoins() const = 0;
    // The video was watched and its reward paid.
    virtual void SetResultAfterAd() = 0;
    // No video came, it was skipped, or it failed: the screen lets the player go on.
    virtual void VideoNotWatched() = 0;
};

// The garage, whose advert button offers the last run's coins for a video.
class MenuVideoListener {
public:
    virtual ~MenuVideoListener() = default;
    // Whether a video is ready changed, or a video ended: the button follows.
    virtual void SetAdButton() = 0;
    // The garage's video was watched and paid.
    virtual void CoinTextAfterAdAnimation() = 0;
};

// The shop, whose coin videos pay the wallet.
class CoinVideoListener {
public:
    virtual ~CoinVideoListener() = default;
    virtual void BuyWalletOfCash() = 0;
};

namespace AdvertListeners {

template <class Listener>
Listener*& Slot() {
    static Listener* listening = nullptr;
    return listening;
}
template <class Listener>
Listener* Get() {
    return Slot<Listener>();
}
template <class Listener>
void Listen(Listener* listener) {
    Slot<Listener>() = listener;
}
// Only the one listening stops: a screen that left after another came leaves it listening.
template <class Listener>
void Stop(Listener* listener) {
    if (Slot<Listener>() == listener) Slot<Listener>() = nullptr;
}

}  // namespace AdvertListeners
