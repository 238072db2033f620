/*
 * Gives the build's product name and version, and asks the current World, if any, to quit.
 */
#include "platform/host/Application.h"

#include "platform/core/World.h"

namespace hw {

std::string Application::productName() { return HILLWRECK_PRODUCT_NAME; }

std::string Application::version() { return HILLWRECK_VERSION; }

void Application::Quit() {
    if (World* w = World::CurrentOrNull()) w->RequestQuit();
}

}  // namespace hw
