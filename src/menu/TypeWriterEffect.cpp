/*
 * Types a story page by raising the label's limit of visible characters from a coroutine, which
 * then waits and calls the menu's IntroOutroOut. Skipping does not stop that coroutine: it clears
 * the shared typing flag, so the loop ends at its next check. A finished and a skipped text
 * therefore go through the same hold and the same call to the menu.
 */
#include "menu/TypeWriterEffect.h"

#include "platform/core/FieldTraits.h"

#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "platform/routine/Routine.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Random.h"

namespace {
constexpr float kFirstWait = 1.0f;
constexpr float kShortestStep = 0.02f, kLongestStep = 0.07f;
// How long the whole text stays on the page before it leaves.
constexpr float kHold = 1.5f;
}  // namespace

void TypeWriterEffect::Reflect(hw::Fields<TypeWriterEffect>& f) {
    f("textLabel", &TypeWriterEffect::textLabel)("menuController", &TypeWriterEffect::menuController)(
        "skipButton", &TypeWriterEffect::skipButton);
}

void TypeWriterEffect::Awake() {
    BindClick(skipButton, this, &TypeWriterEffect::SkipWriting);
    if (skipButton)
        for (hw::Key k : {hw::Key::Return, hw::Key::Space, hw::Key::PadA}) skipButton->BindKey(k);
}

void TypeWriterEffect::Start() {
    if (textLabel) textLabel->maxVisibleCharacters = 0;
}

void TypeWriterEffect::StartTyping() {
    StartCoroutine(Typing());
    // Typing first reads the flag after its opening wait, so setting it after the coroutine starts
    // is soon enough.
    typing = true;
    // Esc and B skip as the button does; newer than the menu's own, which leaves a story page
    // alone. It hears nothing once the page is gone.
    if (!backHandler_)
        backHandler_ = hw::UiSystem::Current().PushBackHandler(this, [this] {
            if (skipButton && skipButton->CanBePressed()) skipButton->Click();
        });
}

void TypeWriterEffect::OnDestroy() {
    if (backHandler_)
        if (hw::UiSystem* ui = hw::UiSystem::CurrentOrNull()) ui->RemoveBackHandler(backHandler_);
    backHandler_ = 0;
}

hw::Routine TypeWriterEffect::Typing() {
    const int total = textLabel ? textLabel->characterCount() : 0;
    int counter = 0;
    co_await hw::WaitSeconds(kFirstWait);
    while (typing) {
        // Three characters give 0, 1, 2, 3 and the loop ends; an empty text gives 0 and ends on
        // its first pass.
        const int shown = counter % (total + 1);
        if (textLabel) textLabel->maxVisibleCharacters = shown;
        if (shown >= total) typing = false;
        ++counter;
        co_await hw::WaitSeconds(hw::Random::Range(kShortestStep, kLongestStep));
    }
    co_await hw::WaitSeconds(kHold);
    if (menuController) menuController->IntroOutroOut();
}

void TypeWriterEffect::SkipWriting() {
    if (menuController && menuController->musicController) menuController->musicController->PlayClickSound();
    if (skipButton) skipButton->interactable = false;
    // This removes the limit. The loop tests typing before it writes again, so no partial count
    // replaces it.
    if (textLabel) textLabel->maxVisibleCharacters = -1;
    typing = false;
}
