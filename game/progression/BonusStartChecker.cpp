/*
 * Waits a few seconds after Start, then shows a panel if either button is visible; the name given
 * to Invoke must match the one registered in the constructor.
 */
#include "game/progression/BonusStartChecker.h"

#include "engine/scene/GameObject.h"

namespace vx {

BonusStartChecker::BonusStartChecker() {
    RegisterMethod("Init", [this] { Init(); });
}

void BonusStartChecker::Start() {
    Invoke("Init", DELAY_SECONDS);
}

void BonusStartChecker::Init() {
    const bool waiting =
        (bonusBtn_1 && bonusBtn_1->activeInHierarchy()) || (bonusBtn_2 && bonusBtn_2->activeInHierarchy());
    if (waiting && bonusPanel) bonusPanel->SetActive(true);
}

}  // namespace vx
