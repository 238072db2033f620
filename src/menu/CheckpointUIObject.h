#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

class MenuController;

// A checkpoint marker of the map: one section. A reached one takes the reached colour; once
// the game is finished a tap on it makes its section the current one.
class CheckpointUIObject : public hw::Component {
public:
    int stageId = 1;
    int sectionId = 1;
    hw::Image* checkpointImage = nullptr;
    hw::Color checkpointColor{1, 1, 1, 1};

    // Binds the marker's button to OnClick.
    void Awake() override;
    void Start() override;

    // Colours the marker as reached; its button takes taps from the end of the game on.
    void SetCheckpoint();
    void OnClick();

    static void Reflect(hw::Fields<CheckpointUIObject>& f);

private:
    MenuController* menuController = nullptr;
};
