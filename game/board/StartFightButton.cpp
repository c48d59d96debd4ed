#include "game/board/StartFightButton.h"

#include "engine/scene/GameObject.h"
#include "game/core/BattleState.h"

namespace vx {

namespace {
constexpr int BLINK = AnimatorHash("Blink");
constexpr int IDLE = AnimatorHash("Idle");
}  // namespace

void StartFightButton::Awake() {
    anim = gameObject->GetComponent<Animator>();
}

void StartFightButton::FixedUpdate() {
    BattleState* game = BattleState::Instante;
    if (!anim || !game) return;
    // A trigger that found no transition stays set; the opposite one is cleared, so that a stale
    // "Idle" cannot pull the button out of its blinking a step after it started (and back).
    const bool blink = game->wallet.Gold() < BLINK_BELOW_MONEY;
    anim->ResetTrigger(blink ? IDLE : BLINK);
    anim->SetTrigger(blink ? BLINK : IDLE);
}

}  // namespace vx
