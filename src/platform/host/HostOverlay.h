#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/host/RewardedVideo.h"

namespace hw {

class Button;
class World;
class GameObject;
class Image;
class Label;
class Selectable;

// What the desktop host shows over the game where a phone would show an advert: the house card
// (the game's logo; its close button comes after 2 s) and the stand-in rewarded video (5 s
// with a countdown and a skip button). Both are UI of a canvas of their own, drawn over every
// scene's and kept across loads, and catch every press while they show. Like an advert's
// activity on a phone, each takes the game's focus while it shows and gives it back when it
// goes; a video also pauses the game's sound. It runs on real frame time, so a paused game
// clock does not hold it.
//
// The objects, for scripts: "HostOverlay/Card/Close" and "HostOverlay/Video/Skip". Esc, Enter
// and a controller's A or B close the card once its close button shows; Esc or B skips the
// video. Being drawn over everything, the overlay takes those keys before any window below.
class HostOverlay : public Component {
public:
    static constexpr float kCloseAfter = 2;
    static constexpr float kVideoSeconds = 5;
    static constexpr int kSortingOrder = 32000;
    static constexpr float kNoticeSeconds = 4;
    enum class Showing { Nothing, Card, Video };

    // Builds the overlay in the engine's kept-on-load scene, hidden.
    static HostOverlay* Create(World& world);

    Showing showing() const { return showing_; }
    // Neither starts while the other shows (false then).
    bool ShowCard(std::function<void()> onClosed = nullptr);
    bool ShowVideo(std::function<void(ShowResult)> onEnd);
    void CloseCard();
    void SkipVideo();
    // A line at the bottom of the screen for a few seconds, over whatever shows; it takes no
    // presses and no focus.
    void ShowNotice(const std::string& text);

    void Update() override;
    void OnDestroy() override;

private:
    void Begin(Showing what);
    void End();
    void FinishVideo(ShowResult result);
    void TakeFocus(Selectable* control);

    Showing showing_ = Showing::Nothing;
    float elapsed_ = 0;
    std::function<void()> onCardClosed_;
    std::function<void(ShowResult)> onVideoEnd_;
    int backHandler_ = 0;
    GameObject* card_ = nullptr;
    Button* close_ = nullptr;
    GameObject* video_ = nullptr;
    Button* skip_ = nullptr;
    Label* countdown_ = nullptr;
    Image* progress_ = nullptr;
    GameObject* notice_ = nullptr;
    Label* noticeText_ = nullptr;
    float noticeLeft_ = 0;
    WeakRef<Selectable> focusBefore_;
};

}  // namespace hw
