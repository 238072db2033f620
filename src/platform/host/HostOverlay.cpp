/*
 * Builds one canvas with three hidden parts, a card, a video and a notice, and shows them by
 * switching their objects on and off. A card or video passes through Begin, is timed by Update in
 * elapsed_, and finishes in CloseCard or FinishVideo, which run End and then the caller's
 * callback. showing_ holds which of the two is up and turns away a second start or a late finish.
 * The notice has its own timer and ignores showing_.
 */
#include "platform/host/HostOverlay.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Log.h"

namespace hw {
namespace {

constexpr Color kInk{0.106f, 0.106f, 0.106f, 1};

// With stretch, the anchors sit at the parent's corners and a zero sizeDelta makes the element
// fill it, so size is not used; position still shifts it.
RectTransform* Element(GameObject* parent, const char* name, Vec2 position, Vec2 size, bool stretch = false) {
    GameObject* o = parent->scene()->CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    if (stretch) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    } else {
        rt->sizeDelta = size;
    }
    rt->anchoredPosition = position;
    return rt;
}

Image* Picture(RectTransform* rt, const char* file) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    std::string error;
    image->sprite = LoadSprite(file, 100, error);
    if (!image->sprite) Log::Error("the desktop host's overlay has no picture: " + error);
    return image;
}

Label* Text(RectTransform* rt, const char* text, float size, Color color) {
    auto* label = rt->gameObject()->AddComponent<Label>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    label->alignment = TextAlign::Center;
    label->color = color;
    return label;
}

}  // namespace

HostOverlay* HostOverlay::Create(World& world) {
    GameObject* root = world.scenes().dontDestroyScene()->CreateObject("HostOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // The video is 1600 wide with its countdown and skip button at its corners: a window narrower
    // than 16:9 shows it whole, scaled to the window's width.
    canvas->expand = true;

    // Each part is hidden before its components come, so nothing of it wakes until it shows.
    GameObject* card = Element(root, "Card", {}, {}, true)->gameObject();
    card->SetActive(false);
    card->AddComponent<Image>()->color = {0, 0, 0, 0.72f};
    Picture(Element(card, "Panel", {0, 0}, {1200, 640}), "sprites/host/house_card.svg");
    RectTransform* close = Element(card, "Close", {570, 290}, {120, 120});
    // Hidden on its own as well as with the card, so switching the card on does not bring the
    // button with it; Update does that later.
    close->gameObject()->SetActive(false);
    Picture(close, "sprites/host/close.svg");

    GameObject* video = Element(root, "Video", {}, {}, true)->gameObject();
    video->SetActive(false);
    video->AddComponent<Image>()->color = {0, 0, 0, 1};
    Picture(Element(video, "Picture", {0, 20}, {1600, 900}), "sprites/host/video.svg");
    auto* progress = Element(video, "Progress", {0, -440}, {1600, 18})->gameObject()->AddComponent<Image>();
    progress->color = {0.95f, 0.72f, 0.02f, 1};
    progress->imageType = ImageType::Filled;
    progress->fillAmount = 0;
    Label* countdown = Text(Element(video, "Countdown", {700, 400}, {160, 110}), "5", 80, kInk);
    RectTransform* skip = Element(video, "Skip", {600, -340}, {300, 100});
    Picture(skip, "sprites/host/button.svg");
    Text(Element(skip->gameObject(), "Text", {0, 0}, {}, true), "Skip", 52, kInk);

    GameObject* notice = Element(root, "Notice", {0, -400}, {1500, 110})->gameObject();
    notice->SetActive(false);
    auto* noticeBox = notice->AddComponent<Image>();
    noticeBox->color = {0.06f, 0.06f, 0.06f, 0.88f};
    noticeBox->raycastTarget = false;
    Label* noticeText = Text(Element(notice, "Text", {0, 0}, {}, true), "", 42, {1, 1, 1, 1});
    noticeText->raycastTarget = false;

    auto* overlay = root->AddComponent<HostOverlay>();
    overlay->notice_ = notice;
    overlay->noticeText_ = noticeText;
    overlay->card_ = card;
    overlay->close_ = close->gameObject()->AddComponent<Button>();
    overlay->video_ = video;
    overlay->skip_ = skip->gameObject()->AddComponent<Button>();
    overlay->countdown_ = countdown;
    overlay->progress_ = progress;
    overlay->close_->onClick += [overlay] { overlay->CloseCard(); };
    // Wherever the keyboard's focus is, Enter or A closes the card once it can be closed.
    overlay->close_->BindKey(Key::Return);
    overlay->close_->BindKey(Key::PadA);
    overlay->skip_->onClick += [overlay] { overlay->SkipVideo(); };
    return overlay;
}

// A refused call drops its own onClosed uncalled and leaves the callback of what is showing
// untouched, because the check comes before the assignment.
bool HostOverlay::ShowCard(std::function<void()> onClosed) {
    if (showing_ != Showing::Nothing) return false;
    onCardClosed_ = std::move(onClosed);
    // An earlier card may have left its button switched on; then the new one could be closed at
    // once and Update would not move the focus to it.
    close_->gameObject()->SetActive(false);
    card_->SetActive(true);
    Begin(Showing::Card);
    return true;
}

bool HostOverlay::ShowVideo(std::function<void(ShowResult)> onEnd) {
    if (showing_ != Showing::Nothing) return false;
    onVideoEnd_ = std::move(onEnd);
    progress_->fillAmount = 0;
    countdown_->text = std::to_string(int(kVideoSeconds));
    video_->SetActive(true);
    TakeFocus(skip_);
    AudioDevice::Current().SetPaused(true);
    Begin(Showing::Video);
    return true;
}

void HostOverlay::Begin(Showing what) {
    showing_ = what;
    elapsed_ = 0;
    // For a card whose close button is still hidden the handler does nothing, so going back cannot
    // close it early. The id returned is what End needs to take the handler off.
    backHandler_ = UiSystem::Current().PushBackHandler(this, [this] {
        if (showing_ == Showing::Video)
            SkipVideo();
        else if (close_->gameObject()->activeSelf())
            CloseCard();
    });
    World::Current().PostFocusChange(false);
}

void HostOverlay::End() {
    UiSystem& ui = UiSystem::Current();
    ui.RemoveBackHandler(backHandler_);
    backHandler_ = 0;
    // Needs the old showing_, which is why the state is cleared further down: only a video paused
    // the sound.
    if (showing_ == Showing::Video) AudioDevice::Current().SetPaused(false);
    // The focus goes back where it was (the pause window's Resume, say), if that is still there.
    Selectable* focus = ui.selected();
    // Only a focus still on the overlay's own buttons is moved; a control selected meanwhile by
    // other code keeps it. If the earlier one is gone or disabled, nothing is selected.
    if (focus == close_ || focus == skip_) {
        Selectable* before = focusBefore_.get();
        ui.SetSelected(before && before->isActiveAndEnabled() ? before : nullptr);
    }
    focusBefore_.reset();
    card_->SetActive(false);
    video_->SetActive(false);
    showing_ = Showing::Nothing;
    World::Current().PostFocusChange(true);
}

void HostOverlay::TakeFocus(Selectable* control) {
    UiSystem& ui = UiSystem::Current();
    // A selection already on one of the overlay's buttons is not remembered, or End would hand the
    // focus back to a button it is hiding.
    if (ui.selected() != close_ && ui.selected() != skip_) focusBefore_ = WeakRef<Selectable>(ui.selected());
    ui.SetSelected(control);
}

void HostOverlay::CloseCard() {
    if (showing_ != Showing::Card) return;
    End();
    // Taken out of the member before it runs, and after End, so the callback may itself show the
    // next card without its new callback being lost.
    if (auto done = std::exchange(onCardClosed_, nullptr)) done();
}

void HostOverlay::SkipVideo() { FinishVideo(ShowResult::Skipped); }

void HostOverlay::FinishVideo(ShowResult result) {
    if (showing_ != Showing::Video) return;
    End();
    if (auto done = std::exchange(onVideoEnd_, nullptr)) done(result);
}

void HostOverlay::ShowNotice(const std::string& text) {
    noticeText_->text = text;
    notice_->SetActive(true);
    noticeLeft_ = kNoticeSeconds;
}

void HostOverlay::Update() {
    const float dt = GameClock::Current().unscaledDeltaTime();
    // Counted before the early return below, so a notice also runs out while nothing shows. Once
    // the time is at or below zero the first test stops further calls.
    if (noticeLeft_ > 0 && (noticeLeft_ -= dt) <= 0) notice_->SetActive(false);
    if (showing_ == Showing::Nothing) return;
    elapsed_ += dt;
    if (showing_ == Showing::Card) {
        // The activeSelf test lets this happen once per card; otherwise the focus would be pulled
        // back to the button each frame.
        if (elapsed_ >= kCloseAfter && !close_->gameObject()->activeSelf()) {
            close_->gameObject()->SetActive(true);
            TakeFocus(close_);
        }
        return;
    }
    float left = std::max(0.0f, kVideoSeconds - elapsed_);
    // Rounded up: at 0.5 s there are 4.5 s left and it reads 5, at 4.2 s it reads 1, and 0 comes
    // only in the frame that ends the video.
    countdown_->text = std::to_string(int(std::ceil(left)));
    progress_->fillAmount = std::min(1.0f, elapsed_ / kVideoSeconds);
    if (elapsed_ >= kVideoSeconds) FinishVideo(ShowResult::Finished);
}

void HostOverlay::OnDestroy() {
    // The engine is going: nobody is left to hear how it ended.
    onCardClosed_ = nullptr;
    onVideoEnd_ = nullptr;
}

}  // namespace hw
