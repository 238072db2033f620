#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Reflection.h"

namespace hw {
class Button;
class Label;
class RectTransform;
}  // namespace hw
class MenuController;

// The controls page, reached from the settings window: a row per driving control with its two
// keys and its controller button. A cell chosen (clicked, or Enter or A on it) waits for the next
// key or button, which takes the cell unless another control holds it (then a word says which),
// or it is one that cannot be bound; Esc or B ends the wait with nothing changed. The defaults
// button puts every binding back. Every change is stored at once (ControlBindings).
class ControlsPage : public hw::Component {
public:
    MenuController* menuController = nullptr;
    hw::RectTransform* window = nullptr;
    hw::Button* openButton = nullptr;
    hw::Button* closeButton = nullptr;
    hw::Button* resetButton = nullptr;
    // Row by row in the controls' order: key, key, controller button.
    std::vector<hw::Button*> cells;
    std::vector<hw::Label*> cellTexts;
    std::vector<hw::Label*> rowTexts;
    hw::Label* headerText = nullptr;
    hw::Label* keysText = nullptr;
    hw::Label* padText = nullptr;
    hw::Label* statusText = nullptr;
    hw::Label* resetText = nullptr;

    // The cell waiting for a key; -1 while none is.
    int waitingCell = -1;

    // The settings window goes up and the page comes down; and back.
    void Open();
    void Close();
    void ChooseBinding(int cell);
    void ResetToDefaults();
    // The page's words in the current language, and every cell's keys.
    void SetTexts();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(hw::Fields<ControlsPage>& f);

private:
    void Take(hw::Key key);
    void StopWaiting();
    void ShowBindings();
    void Say(const std::string& words);
    int backHandler_ = 0;
};
