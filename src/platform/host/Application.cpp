#include "platform/host/Application.h"

#include "platform/core/Engine.h"

namespace hw {

std::string Application::productName() { return HILLWRECK_PRODUCT_NAME; }

std::string Application::version() { return HILLWRECK_VERSION; }

void Application::Quit() {
    if (Engine* e = Engine::CurrentOrNull()) e->RequestQuit();
}

}  // namespace hw
