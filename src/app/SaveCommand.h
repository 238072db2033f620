#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `hillwreck save ...`: shows and edits the preference store. args are the words after
// "save". Returns the process exit code: 0 done, 1 the store failed, 2 bad command line.
int RunSaveCommand(const std::vector<std::string>& args);
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
