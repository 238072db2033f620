#pragma once
#include "app/CommandLine.h"

namespace hw {

// Runs the game with a window, or headless, until the player quits or the run's limit.
int RunGame(const RunOptions& options);

}  // namespace hw
