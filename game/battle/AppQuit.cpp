/*
 * Polls Escape in Update and acts on release, not press.
 */
#include "game/battle/AppQuit.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace vx {

void AppQuit::Update() {
    if (Input::GetKeyUp(Key::Escape)) Application::Quit();
}

}  // namespace vx
