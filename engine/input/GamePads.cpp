/*
 * Turns SDL game controller events into Input key presses and releases, and can drive a virtual
 * controller through the same path. Start brings up the SDL subsystem; events passed to
 * HandleEvent then open and close controllers and translate their buttons. AttachVirtual creates a
 * joystick that SDL announces like a real one, so a button set on it returns through HandleEvent
 * as a key. Stop releases everything and can be followed by another Start.
 */
#include "engine/input/GamePads.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace vx {

namespace {

SDL_GameControllerButton SdlButton(PadButton button) {
    switch (button) {
        case PadButton::A:
            return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B:
            return SDL_CONTROLLER_BUTTON_B;
        case PadButton::Up:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::Down:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::Left:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::Right:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::LeftShoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// The key a controller button stands for, so that every control works alike on both.
bool KeyOfButton(uint8_t button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Return;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            key = Key::Backspace;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key = Key::BackTab;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            key = Key::Tab;
            return true;
        default:
            return false;
    }
}

}  // namespace

GamePads::~GamePads() {
    Stop();
}

bool GamePads::Start() {
    // SDL counts subsystem starts, so a repeated call must not start it again: Stop quits it once.
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void GamePads::Stop() {
    // Controllers and the virtual joystick are closed while the subsystem is still up; quitting it
    // first would leave their handles invalid.
    for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
    open_.clear();
    DetachVirtual();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool GamePads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event `which` is a device index, the form SDL_GameControllerOpen takes,
            // unlike the instance id of a removal.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                open_.push_back(pad);
                const char* name = SDL_GameControllerName(pad);
                Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // `which` is the instance id here: the controller that went away.
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                auto it = std::find(open_.begin(), open_.end(), pad);
                // Only a controller in the list is closed, so each handle pushed above is released
                // once.
                if (it != open_.end()) {
                    open_.erase(it);
                    SDL_GameControllerClose(pad);
                    Log::Info("Game controller disconnected");
                }
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key key;
            if (KeyOfButton(e.cbutton.button, key)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    Input::PressKey(key);
                } else {
                    Input::ReleaseKey(key);
                }
            }
            // Buttons without a key are still controller events, so they count as handled.
            return true;
        }
        default:
            return false;
    }
}

bool GamePads::AttachVirtual() {
    if (virtual_) return true;
    if (!Start()) return false;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        Log::Warning(std::string("Cannot plug in a virtual game controller: ") + SDL_GetError());
        return false;
    }
    // This handle is for setting button states; HandleEvent opens the same device separately, as a
    // game controller, when its added event arrives.
    virtual_ = SDL_JoystickOpen(index);
    if (!virtual_) {
        // Without a handle DetachVirtual would do nothing, so the device is unplugged here by its
        // index.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    return true;
}

bool GamePads::DetachVirtual() {
    if (!virtual_) return false;
    // Read before the close: the handle cannot be used afterwards, and the id is what finds the
    // device below.
    const SDL_JoystickID id = SDL_JoystickInstanceID(virtual_);
    SDL_JoystickClose(virtual_);
    virtual_ = nullptr;
    // The index may have moved since other controllers came and went: find it by instance.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    return true;
}

bool GamePads::SetVirtualButton(PadButton button, bool down) {
    if (!virtual_) return false;
    // The joystick was made with SDL_CONTROLLER_BUTTON_MAX buttons, so controller button values
    // serve as its button indices. LeftShoulder, for one, comes back as
    // SDL_CONTROLLER_BUTTON_LEFTSHOULDER and presses Key::BackTab.
    return SDL_JoystickSetVirtualButton(virtual_, SdlButton(button), down ? 1 : 0) == 0;
}

bool GamePads::ButtonNamed(std::string_view name, PadButton& button) {
    static constexpr std::pair<std::string_view, PadButton> NAMES[] = {
        {"a", PadButton::A},
        {"b", PadButton::B},
        {"up", PadButton::Up},
        {"down", PadButton::Down},
        {"left", PadButton::Left},
        {"right", PadButton::Right},
        {"lb", PadButton::LeftShoulder},
        {"rb", PadButton::RightShoulder},
    };
    for (const auto& [n, b] : NAMES) {
        // The match is exact and case-sensitive, and `button` is left untouched when nothing
        // matches.
        if (n == name) {
            button = b;
            return true;
        }
    }
    return false;
}

}  // namespace vx
