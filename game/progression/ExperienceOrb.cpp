#include "game/progression/ExperienceOrb.h"

#include "engine/core/Random.h"
#include "game/battle/GameController.h"
#include "game/battle/UIController.h"
#include "game/progression/PlayerLevelController.h"

namespace vx {

namespace {
constexpr float ARRIVAL_DISTANCE = 25.0f;  // UI units around the HUD icon
}

void ExperienceOrb::Awake() {
    // The rectangle is cached in Start, not here: the pool's first activation must leave the
    // template's scale alone (the appearing animation handles every later flight).
}

void ExperienceOrb::Start() {
    rectTransform = dynamic_cast<RectTransform*>(transform);
    if (UIController* ui = UIController::Instante) target = ui->experienceOrb;
}

void ExperienceOrb::OnEnable() {
    canMove = false;
    if (rectTransform) rectTransform->localScale = Vector3::Zero();
    currentSpeed = speed * Random::Range(0.8f, 1.2f);
}

void ExperienceOrb::FixedUpdate() {
    if (!canMove || !target) return;
    // A fixed distance per step (not per second), flat in the UI plane.
    const Vector3 from = transform->position();
    const Vector3 to = target->position();
    Vector3 pos = Vector3::MoveTowards({from.x, from.y, 0}, {to.x, to.y, 0}, currentSpeed);
    pos.z = 0;
    transform->SetPosition(pos);
    if (Vector2::Distance({pos.x, pos.y}, {to.x, to.y}) > ARRIVAL_DISTANCE) return;
    // Back to the pool first, so a level-up that pauses the game never sees this orb in flight.
    gameObject->SetActive(false);
    GameController* game = GameController::Instante;
    if (game && game->playerLevelController) game->playerLevelController->CollectExperience(experienceCount);
}

}  // namespace vx
