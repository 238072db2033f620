/*
 * Polls the preference store each frame; told_ limits the panel to one showing per spell of unkept
 * progress.
 */
#include "state/SaveNotice.h"

#include "localization/TextManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Label.h"

void SaveNotice::Reflect(hw::Fields<SaveNotice>& f) {
    f("panel", &SaveNotice::panel)("label", &SaveNotice::label)("showSeconds", &SaveNotice::showSeconds);
}

void SaveNotice::Awake() {
    hw::DontDestroyOnLoad(gameObject());
    if (panel) panel->SetActive(false);
}

void SaveNotice::Update() {
    const bool notKept = hw::PrefsStore::IsKeptOnlyInMemory() || hw::PrefsStore::HasUnsavedChanges();
    if (!notKept) {
        // Rearms the notice for the next spell; a panel still showing is not closed here but runs
        // out its time below.
        told_ = false;
    } else if (!told_) {
        told_ = true;
        shownFor_ = 0;
        if (label) label->SetText(TextManager::progressNotSavedText);
        if (panel) panel->SetActive(true);
        return;
    }
    if (!panel || !panel->activeSelf()) return;
    // Unscaled time keeps counting at time scale 0, so a paused game still hides the panel.
    shownFor_ += hw::Time::unscaledDeltaTime();
    if (shownFor_ >= showSeconds) panel->SetActive(false);
}
