#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace vx {

class GameObject;
class Label;

/// The short notice the desktop share sheet shows ("Link copied to the clipboard"): the panel
/// appears for two seconds of real time, so it also goes away while the game stands still.
class ShareNotice : public Behaviour {
public:
    static constexpr float SHOW_SECONDS = 2.0f;

    GameObject* panel = nullptr;
    Label* text = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Show(const std::string& message);

private:
    Routine HideLater();
    Coroutine hiding_;
};

}  // namespace vx
