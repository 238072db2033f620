#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `hillwreck campaign`: the whole game played from a fresh install by the autopilot, every run
// paid by the result screen's own rules and the coins spent in the garage by a policy, to tell
// how many runs each section takes.
int RunCampaignCommand(const std::vector<std::string>& args);
int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
