#include "game/scenes/SettingsBuilder.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/scenery/AudioManager.h"
#include "game/scenery/SwitchToggle.h"
#include "game/scenes/SceneKit.h"
#include "game/services/Rate.h"
#include "game/services/ShareButton.h"
#include "game/services/ShareNotice.h"

namespace vx {

namespace {

constexpr Color TRACK_OFF{0.28f, 0.30f, 0.36f, 1};
constexpr Color TRACK_ON{0.22f, 0.70f, 0.32f, 1};
constexpr Color HANDLE{0.95f, 0.95f, 0.97f, 1};
constexpr Color BUTTON_BLUE{0.20f, 0.45f, 0.85f, 1};
constexpr Color PANEL_DARK{0.10f, 0.12f, 0.18f, 0.95f};
constexpr Vector2 TRACK_SIZE{190, 84};
constexpr float HANDLE_OFFSET = 52;  // the handle sits this far left of the track's centre when off

// A switch laid out off: the track, a green fill shown while on, and the handle at the left.
SwitchToggle* MakeSwitch(Scene& scene, Transform* window, const std::string& name, const std::string& caption,
                         const std::string& key, float y) {
    kit::Text(scene, window, name + "Caption", {400, y}, {360, 84}, caption, 44);
    const Vector2 at{720, y};
    Image* track = kit::Panel(scene, window, name, at, TRACK_SIZE, TRACK_OFF, "button");
    auto* toggle = track->gameObject->AddComponent<Toggle>();
    Image* fill = kit::Panel(scene, track->transform, "On", at, TRACK_SIZE, TRACK_ON, "button");
    toggle->graphic = fill;
    fill->SetEnabled(false);
    Image* handle = kit::Panel(scene, track->transform, "Handle", {at.x - HANDLE_OFFSET, at.y}, {72, 72},
                               HANDLE, "circle");
    auto* sw = track->gameObject->AddComponent<SwitchToggle>();
    sw->_toggleName = key;
    sw->_handleRectTransform = static_cast<RectTransform*>(handle->transform);
    sw->_activeSprite = "knob";
    sw->_unactiveSprite = "circle";
    return sw;
}

}  // namespace

SettingsControls BuildSettingsControls(Scene& scene, Transform* window) {
    SettingsControls controls;
    controls.sound = MakeSwitch(scene, window, "SoundToggle", "SOUND", "sound", 1100);
    controls.vibration = MakeSwitch(scene, window, "VibrationToggle", "VIBRATION", "vibration", 990);
    // The switch stores the preference first; the sound follows it at once.
    controls.sound->onStored = [](bool) {
        if (AudioManager* audio = AudioManager::Instante) audio->UpdateSettings();
    };

    Button* share =
        kit::MakeButton(scene, window, "ShareButton", {290, 860}, {220, 84}, "SHARE", BUTTON_BLUE);
    auto* sharer = share->gameObject->AddComponent<ShareButton>();
    share->AddListener([sharer] { sharer->ShareMsg(); });
    auto* rate = window->gameObject->AddComponent<Rate>();
    kit::MakeButton(scene, window, "RateButton", {540, 860}, {220, 84}, "RATE", BUTTON_BLUE,
                    [rate] { rate->RateApp(); });
    kit::MakeButton(scene, window, "MoreGamesButton", {790, 860}, {220, 84}, "MORE GAMES", BUTTON_BLUE,
                    [rate] { rate->MoreGames(); });
    return controls;
}

void BuildShareNotice(Scene& scene, Transform* root) {
    GameObject* holder = kit::Group(scene, root, "ShareNoticeController");
    auto* notice = holder->AddComponent<ShareNotice>();
    // On a canvas of its own above the house ads, so a link refused from an ad is seen to be.
    GameObject* layer = kit::Canvas(scene, "NoticeCanvas", 950);
    Image* panel =
        kit::Panel(scene, layer->transform, "ShareNotice", {540, 420}, {760, 110}, PANEL_DARK, "button");
    notice->text = kit::Text(scene, panel->transform, "Text", {540, 420}, {720, 90}, "", 42);
    notice->panel = panel->gameObject;
    panel->gameObject->SetActive(false);
}

}  // namespace vx
