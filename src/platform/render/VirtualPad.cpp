/*
 * Attaches a virtual game controller to SDL and turns calls from code into controller events.
 * Attach starts the controller subsystem, adds the device and opens it, and a step that fails
 * undoes the ones before it. The setters only store state on the open joystick; SDL makes events
 * of it when events are next pumped, which Drain does itself.
 */
#include "platform/render/VirtualPad.h"

#include <SDL.h>

namespace hw {

std::unique_ptr<VirtualPad> VirtualPad::Attach(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Hillwreck virtual pad";
    // While controller_ is null the destructor does nothing, so the failure paths below release
    // the device and the subsystem themselves.
    std::unique_ptr<VirtualPad> pad(new VirtualPad());
    pad->deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (pad->deviceIndex_ < 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    // Only an open controller makes events; a window opens its own copy as well.
    pad->controller_ = SDL_GameControllerOpen(pad->deviceIndex_);
    if (!pad->controller_) {
        error = SDL_GetError();
        SDL_JoystickDetachVirtual(pad->deviceIndex_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    return pad;
}

VirtualPad::~VirtualPad() {
    if (controller_) {
        // The instance id has to be read while the controller is still open, as the joystick
        // pointer comes from it.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
        SDL_GameControllerClose(controller_);
        // Device indices shift as other pads come and go, so the device is found again by its
        // instance id and not by deviceIndex_.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void VirtualPad::SetButton(int button, bool down) {
    SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(controller_), button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetTrigger(int axis, bool down) {
    SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(controller_), axis, down ? SDL_JOYSTICK_AXIS_MAX : 0);
}

void VirtualPad::Drain(const std::function<void(const SDL_Event&)>& deliver) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) deliver(e);
    // The joystick's own events say the same again; nobody headless reads them.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

}  // namespace hw
