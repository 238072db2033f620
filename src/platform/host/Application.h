#pragma once
#include <string>

namespace hw {

// What the application knows of itself and the way it ends: its product name and version
// string from its package information (the build's project), and quitting.
class Application {
public:
    static std::string productName();
    static std::string version();
    // Ends the application: on the desktop the frame loop stops after this frame.
    static void Quit();
};

}  // namespace hw
