#pragma once
#include <SDL_events.h>

#include <functional>
#include <memory>
#include <string>

typedef struct _SDL_GameController SDL_GameController;

namespace hw {

// A game controller made by SDL's virtual joystick driver: its buttons and triggers are set by
// code, and SDL turns them into the controller events a real pad makes (with its mapping), so a
// scripted run or a test plays with a pad's buttons on any machine. In a window the events come
// through the window's own poll; headless, Drain hands them on.
class VirtualPad {
public:
    // Starts SDL's controller support if need be; null with `error` when SDL cannot.
    static std::unique_ptr<VirtualPad> Attach(std::string& error);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // A button (SDL_GameControllerButton) or a trigger (SDL_GameControllerAxis: the left or right
    // trigger), down or up.
    void SetButton(int button, bool down);
    void SetTrigger(int axis, bool down);
    // The controller events SDL has made since the last call, for a run without a window.
    void Drain(const std::function<void(const SDL_Event&)>& deliver);

private:
    VirtualPad() = default;
    int deviceIndex_ = -1;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace hw
