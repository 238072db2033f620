#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `hillwreck simulate SCENE ...`: plays one section headless as fast as it can and prints the
// run's result as one JSON object. args are the words after "simulate"; returns the exit code.
int RunSimulateCommand(const std::vector<std::string>& args);
int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
