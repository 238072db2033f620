#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"

// What the four publisher panels share: how they call the host and how they take its answer.
// Each panel announces itself to the host when it is enabled (its object's name, the name of
// the method the host is to answer with, its test value); the host answers "-1" to hide it.
namespace PublisherPanel {

// The host method `method` with no arguments, or with the three strings in order.
void CallHost(std::string_view method);
void CallHost(std::string_view method, const std::string& a, const std::string& b, const std::string& c);
// The answer "-1" hides the panel (true then), with the log line "隐藏" and the object's name.
bool HideOnMinusOne(hw::Component& panel, const std::string& value);

}  // namespace PublisherPanel
