#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/Singleton.h"

namespace vx {

class GameObject;
class Label;

/// The short notice the desktop share sheet shows ("Link copied to the clipboard"): the panel
/// appears for two seconds of real time, so it also goes away while the game stands still. The
/// game says the same way that a service the player asked for is not there (a store page or a
/// link that cannot open).
class ShareNotice : public Singleton<ShareNotice> {
public:
    static constexpr float SHOW_SECONDS = 2.0f;

    GameObject* panel = nullptr;
    Label* text = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Show(const std::string& message);
    /// Shows `message` on the scene's notice, if there is one.
    static void Post(const std::string& message);

private:
    Routine HideLater();
    Coroutine hiding_;
};

}  // namespace vx
