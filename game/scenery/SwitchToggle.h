#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace vx {

class Image;
class RectTransform;
class Toggle;

/// A settings switch: stores its preference (1 on, 0 off) the moment it changes and slides its
/// handle to the mirrored position, 10 units a frame, changing the handle's picture on arrival.
class SwitchToggle : public Behaviour {
public:
    std::string _toggleName;  // the preference key: "sound" or "vibration"
    RectTransform* _handleRectTransform = nullptr;
    std::string _activeSprite;
    std::string _unactiveSprite;
    Toggle* _toggle = nullptr;
    Image* _handlerImg = nullptr;
    Vector2 _handlePosition;  // the off position as laid out; on is its negation

    /// Called after each change has been stored (the sound switch applies the new setting).
    std::function<void(bool on)> onStored;

    void Awake() override;
    void OnEnable() override;
    void OnSwitch(bool on);

private:
    Routine HandleSmooth(bool on);
    void PlaceHandle(bool on);
    Coroutine slide_;
};

}  // namespace vx
