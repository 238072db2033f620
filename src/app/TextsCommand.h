#pragma once
#include <string>
#include <vector>

// `hillwreck texts [--lang INDEX] [--data-dir DIR]`: prints every text of TextManager as one JSON
// object, in the language chosen at start-up or in the one given. Returns the exit code
// (0, or 2 for a bad command line).
int RunTextsCommand(const std::vector<std::string>& args);
