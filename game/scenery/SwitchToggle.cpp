#include "game/scenery/SwitchToggle.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace vx {

namespace {
constexpr float HANDLE_STEP = 10.0f;  // units per frame, whatever the frame time

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float dist = d.Magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d * (maxDelta / dist);
}
}  // namespace

void SwitchToggle::Awake() {
    _toggle = GetComponent<Toggle>();
    if (_handleRectTransform) {
        _handlerImg = _handleRectTransform->gameObject->GetComponent<Image>();
        _handlePosition = _handleRectTransform->anchoredPosition();
    }
    if (!_toggle) return;
    _toggle->onValueChanged.AddListener([this](bool on) { OnSwitch(on); });
    PlaceHandle(_toggle->isOn());
    // A stored value that differs from the layout flips the toggle, which slides and stores it.
    _toggle->SetIsOn(PreferenceStore::Instance().GetInt(_toggleName, 0) == 1);
}

// Coming back (the settings reopened) finishes at once a slide that closing the panel cut off.
void SwitchToggle::OnEnable() {
    if (!_toggle) return;
    StopCoroutine(slide_);
    PlaceHandle(_toggle->isOn());
}

void SwitchToggle::PlaceHandle(bool on) {
    if (_handleRectTransform)
        _handleRectTransform->SetAnchoredPosition(on ? _handlePosition * -1.0f : _handlePosition);
    if (_handlerImg) _handlerImg->sprite = on ? _activeSprite : _unactiveSprite;
}

void SwitchToggle::OnSwitch(bool on) {
    // A quick second click replaces the slide under way; two slides toward opposite ends
    // would hold the handle still between them.
    StopCoroutine(slide_);
    slide_ = StartCoroutine(HandleSmooth(on));
    PreferenceStore::Instance().SetInt(_toggleName, on ? 1 : 0);
    if (onStored) onStored(on);
}

Routine SwitchToggle::HandleSmooth(bool on) {
    if (!_handleRectTransform) co_return;
    const Vector2 target = on ? _handlePosition * -1.0f : _handlePosition;
    while (true) {
        const Vector2 next = MoveTowards(_handleRectTransform->anchoredPosition(), target, HANDLE_STEP);
        _handleRectTransform->SetAnchoredPosition(next);
        const Vector2 d = target - next;
        if (d.x * d.x + d.y * d.y < 1e-10f) {
            if (_handlerImg) _handlerImg->sprite = on ? _activeSprite : _unactiveSprite;
            co_return;
        }
        co_await WaitForEndOfFrame{};
    }
}

}  // namespace vx
