#include "game/battle/LevelButtonUnlock.h"

#include "game/battle/LevelController.h"

namespace vx {

LevelButtonUnlock::LevelButtonUnlock() {
    RegisterMethod("UpdateState", [this] { UpdateState(); });
}

void LevelButtonUnlock::Awake() {
    _img = GetComponent<Image>();
    // Once more shortly after creation, when the level controller has its level from the save.
    Invoke("UpdateState", 0.01f);
}

void LevelButtonUnlock::OnEnable() {
    UpdateState();
}

void LevelButtonUnlock::UpdateState() {
    LevelController* level = LevelController::Instante;
    if (!level || !_img) return;
    _img->SetEnabled(level->currentLevel >= minNeedLevel);
}

}  // namespace vx
