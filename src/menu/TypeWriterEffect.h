#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class MenuController;

// Reveals a story page's text a character at a time, holds it, and then hands the page back to
// the menu, which fades it away. The skip button shows the whole text at once; so do Enter,
// Space, Esc and a controller's A or B while the page shows.
class TypeWriterEffect : public hw::Component {
public:
    hw::Label* textLabel = nullptr;
    MenuController* menuController = nullptr;
    hw::Button* skipButton = nullptr;

    // Binds the skip button.
    void Awake() override;
    // The page starts empty.
    void Start() override;

    void StartTyping();
    void SkipWriting();
    void OnDestroy() override;

    bool isTyping() const { return typing; }

    static void Reflect(hw::Fields<TypeWriterEffect>& f);

private:
    hw::Routine Typing();

    bool typing = false;
    int backHandler_ = 0;
};
