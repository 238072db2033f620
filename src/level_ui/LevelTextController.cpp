/*
 * Marks the controller as initialised once Init is called.
 */
#include "level_ui/LevelTextController.h"

HW_REGISTER_COMPONENT(LevelTextController);

void LevelTextController::Init() { initialised = true; }
