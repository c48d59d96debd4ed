#include "game/board/MergeGrid.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/input/Physics.h"
#include "engine/store/PreferenceStore.h"
#include "game/board/Entity.h"
#include "game/board/RecycleSlot.h"
#include "game/board/TutorialController.h"
#include "game/board/TutorialMergeHand.h"
#include "game/core/BattleState.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoad.h"

namespace vx {

namespace {

// A dragged unit floats this high above the board, under the finger.
constexpr float DRAG_HEIGHT = 1.5f;
// How fast the dragged unit catches up with the finger (fraction of the gap per second).
constexpr float DRAG_FOLLOW_RATE = 7.5f;
// Length of the drop animation, in seconds.
constexpr float DROP_SECONDS = 0.2f;

void Trigger(Entity* ent, const char* name) {
    if (ent && ent->anim) ent->anim->SetTrigger(name);
}

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int TutorialStep() {
    TutorialController* tutorial = TutorialController::Instante;
    return tutorial ? tutorial->GetCurrentStep() : -1;
}

TutorialMergeHand* TutorialHand() {
    TutorialController* tutorial = TutorialController::Instante;
    return tutorial ? tutorial->mergeHand : nullptr;
}

// The board only answers the finger in the lobby, between drops, with no panel over it.
bool BoardAcceptsTouches(bool canMove) {
    if (!canMove) return false;
    // A scene without a game controller has no fights, so it is always in the lobby.
    if (BattleState* game = BattleState::Instante) {
        if (game->gameState != GameState::Lobby) return false;
    }
    if (HudPanels* ui = HudPanels::Instante) {
        if (ui->HaveOverlayPanel()) return false;
    }
    return true;
}

}  // namespace

bool MergeGrid::AcceptsTouches() const {
    return BoardAcceptsTouches(canMove);
}

MergeSlot* MergeGrid::Slot(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _allGridSlots.size()) return nullptr;
    return _allGridSlots[static_cast<size_t>(index)];
}

void MergeGrid::Awake() {
    Singleton<MergeGrid>::Awake();
    // Child i of the cell parent is cell i. Without a parent the scene's own list stands.
    for (size_t i = 0; i < _allGridSlots.size(); ++i) {
        if (allGrids) {
            Transform* child = allGrids->GetChild(i);
            _allGridSlots[i] = child ? child->gameObject->GetComponent<MergeSlot>() : nullptr;
        }
        if (_allGridSlots[i]) _allGridSlots[i]->slotIndex = static_cast<int>(i);
    }
    SaveLoad::onLoaded().Subscribe(
        this, [this](SaveData d) { OnDataLoaded(std::move(d)); }, SaveLoad::LOAD_GRID);
}

void MergeGrid::Update() {
    // No finger on the screen is the common case (every fight frame): looked at first.
    if (Input::touchCount() < 1 || !BoardAcceptsTouches(canMove)) return;
    const Touch touch = Input::GetTouch(0);
    Camera* cam = Camera::main();
    Vector3 target{0, 0, 0};

    // The finger's ray against the cells (and the board behind them).
    RaycastHit hit;
    auto castRay = [&]() {
        if (!cam) return false;
        return Physics::Raycast(cam->ScreenPointToRay(touch.position), hit,
                                std::numeric_limits<float>::infinity(), _mergeSlotLayerMask);
    };
    auto dragPoint = [&]() { return Vector3{hit.point.x, DRAG_HEIGHT, hit.point.z}; };

    switch (touch.phase) {
        case TouchPhase::Began: {
            if (!castRay()) break;
            MergeSlot* slot = hit.collider->GetComponent<MergeSlot>();
            if (!slot) break;
            isDrag = true;
            _currentSelectIndex = _lastSelectIndex = slot->slotIndex;
            if (slot->entity) target = dragPoint();
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            MergeSlot* start = Slot(_currentSelectIndex);
            if (!start || !start->entity) break;
            // Beside the board, over the recycle slot: the unit would leave the board.
            const bool overRecycle =
                recycleSlot && recycleSlot->Unlocked() && recycleSlot->Contains(touch.position);
            if (recycleSlot) recycleSlot->SetHover(overRecycle);
            if (overRecycle) {
                if (MergeSlot* last = Slot(_lastSelectIndex))
                    last->SetSlotState(MergeSlotState::Default, _defaultColor);
                _lastSelectIndex = RecycleTargetIndex();
                target = castRay() ? dragPoint() : start->entity->transform->position();
                break;
            }
            if (!castRay()) break;
            target = dragPoint();
            if (MergeSlot* last = Slot(_lastSelectIndex))
                last->SetSlotState(MergeSlotState::Default, _defaultColor);
            if (MergeSlot* under = hit.collider->GetComponent<MergeSlot>()) {
                _lastSelectIndex = under->slotIndex;
                const bool fits = CanPlace(_currentSelectIndex, _lastSelectIndex) ||
                                  CanMerge(_currentSelectIndex, _lastSelectIndex);
                under->SetSlotState(MergeSlotState::Dotted, fits ? _selectColor : _replaceColor);
            } else {
                // Over the board but not over a cell: the unit would go back home.
                _lastSelectIndex = _currentSelectIndex;
                start->SetSlotState(MergeSlotState::Dotted, _selectColor);
            }
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // A touch the platform took away drops nothing: the unit goes back to its own cell,
            // instead of hanging in the air with the board stuck in a drag.
            const int drop = touch.phase == TouchPhase::Ended ? _lastSelectIndex : _currentSelectIndex;
            if (recycleSlot) recycleSlot->SetHover(false);
            DropOn(_currentSelectIndex, drop);
            if (MergeSlot* last = Slot(_lastSelectIndex))
                last->SetSlotState(MergeSlotState::Default, _defaultColor);
            _currentSelectIndex = _lastSelectIndex = -1;
            isDrag = false;
            break;
        }
    }

    if (!isDrag) return;
    MergeSlot* start = Slot(_currentSelectIndex);
    if (!start || !start->entity) return;
    // A finger off the board (no ray hit) leaves the unit where it is.
    if (touch.phase != TouchPhase::Began && target == Vector3{0, 0, 0}) return;
    Transform* unit = start->entity->transform;
    const Vector3 p = unit->position();
    unit->SetPosition(p + (target - p) * std::clamp(Time::deltaTime() * DRAG_FOLLOW_RATE, 0.0f, 1.0f));
}

void MergeGrid::DropOn(int from, int target) {
    if (target == RecycleTargetIndex() && recycleSlot) {
        MergeSlot* start = Slot(from);
        // The unit is back on its cell at once: recycled, or waiting there for the confirmation.
        if (start && start->entity) start->entity->transform->SetPosition(start->tr->position());
        if (recycleSlot->Drop(from)) return;
        target = from;  // the slot is locked: the unit goes home
    }
    StartCoroutine(ReplaceSlots(from, target));
}

bool MergeGrid::CanPlace(int firstSelectIndex, int secondSelectIndex) const {
    if (firstSelectIndex == -1 || secondSelectIndex == -1) return false;
    if (firstSelectIndex == secondSelectIndex) return true;
    MergeSlot* second = Slot(secondSelectIndex);
    return second && !second->entity;
}

bool MergeGrid::CanMerge(int firstSelectIndex, int secondSelectIndex) const {
    if (firstSelectIndex == -1 || secondSelectIndex == -1 || firstSelectIndex == secondSelectIndex)
        return false;
    MergeSlot* first = Slot(firstSelectIndex);
    MergeSlot* second = Slot(secondSelectIndex);
    if (!first || !second || !first->entity || !second->entity) return false;
    const Entity* a = first->entity;
    const Entity* b = second->entity;
    return a->entityType == b->entityType && a->entityLevel == b->entityLevel &&
           a->entityLevel < BattleState::MAX_ENTITY_LEVEL;
}

Routine MergeGrid::ReplaceSlots(int firstSelectIndex, int secondSelectIndex) {
    canMove = false;
    MergeSlot* from = Slot(firstSelectIndex);
    MergeSlot* to = Slot(secondSelectIndex);
    if (firstSelectIndex < 0 || secondSelectIndex > MAX_SLOT_INDEX || !from || !from->entity || !to) {
        canMove = true;
        co_return;
    }
    Entity* dragged = from->entity;
    Entity* other = to->entity;

    enum class Outcome { Move, Merge, Swap };
    Outcome outcome = Outcome::Swap;
    if (CanPlace(firstSelectIndex, secondSelectIndex)) {
        outcome = Outcome::Move;
    } else if (CanMerge(firstSelectIndex, secondSelectIndex)) {
        outcome = Outcome::Merge;
        Trigger(dragged, "MergeHide");
        Trigger(other, "MergeHide");
    }

    // Ease the unit (and, for a swap, its partner) toward the new cell, then snap.
    float elapsed = 0;
    while (elapsed <= DROP_SECONDS) {
        elapsed += Time::deltaTime();
        const float fraction = std::clamp(elapsed, 0.0f, 1.0f);
        dragged->transform->SetPosition(
            Vector3::Lerp(dragged->transform->position(), to->tr->position(), fraction));
        if (outcome == Outcome::Swap) {
            other->transform->SetPosition(
                Vector3::Lerp(other->transform->position(), from->tr->position(), fraction));
        }
        co_await WaitForEndOfFrame{};
    }

    switch (outcome) {
        case Outcome::Move:
            dragged->transform->SetPosition(to->tr->position());
            to->entity = dragged;
            if (firstSelectIndex != secondSelectIndex) from->entity = nullptr;
            break;
        case Outcome::Merge:
            // The dragged body hides itself at the end of its merge animation.
            dragged->transform->SetPosition(to->tr->position());
            from->entity = nullptr;
            AddEntity(other->entityType, other->entityLevel + 1, true, secondSelectIndex, false);
            if (TutorialStep() == 1) TutorialController::Instante->NextStep();
            break;
        case Outcome::Swap:
            dragged->transform->SetPosition(to->tr->position());
            other->transform->SetPosition(from->tr->position());
            from->entity = other;
            to->entity = dragged;
            break;
    }
    canMove = true;
    SaveLoad::SaveData();
}

void MergeGrid::AddEntity(EntityType entityType, int entityLvl, bool cloudVfx, int slotIndex, bool saveData) {
    const char* typeName = ToString(entityType);
    if (entityLvl > BattleState::MAX_ENTITY_LEVEL) {
        Log::Info(fmt::format("Can't add {0}LVL{1}, Max entity lvl - {2}", typeName, entityLvl,
                              BattleState::MAX_ENTITY_LEVEL));
        return;
    }
    ObjectPooling* pool = ObjectPooling::Instante;
    GameObject* body = pool ? pool->GetObject(EntityPoolName(entityType, entityLvl), true) : nullptr;
    if (!body) return;  // the pool has said what it is missing
    Entity* ent = body->GetComponent<Entity>();
    if (!ent) {
        body->SetActive(false);
        Log::Error(fmt::format("{}LVL{} has no unit on it", typeName, entityLvl));
        return;
    }
    body->transform->SetRotation(Quaternion::Identity());
    // A unit on the board stands still until a fight switches its agent on; an idle agent would
    // shove its neighbours (and the merging body beside it) off their cells.
    ent->SetAgentActive(false);
    PreferenceStore& prefs = PreferenceStore::Instance();

    if (slotIndex == -1) {
        auto it = std::find_if(_allGridSlots.begin(), _allGridSlots.end(),
                               [](const MergeSlot* s) { return s && !s->entity; });
        if (it == _allGridSlots.end()) {
            body->SetActive(false);
            Log::Warning(fmt::format("No empty cells to add: {0}LVL{1}", typeName, entityLvl));
            // Nothing was placed, but the caller still asked for its save.
            if (saveData) SaveLoad::SaveData();
            return;
        }
        MergeSlot* slot = *it;
        body->transform->SetPosition(slot->tr->position());
        Trigger(ent, "MergeIdle");
        slot->entity = ent;
        if (TutorialStep() == 1) {
            if (TutorialMergeHand* hand = TutorialHand()) hand->SetSecondTarget(ent);
        }
    } else if (MergeSlot* slot = slotIndex <= MAX_SLOT_INDEX ? Slot(slotIndex) : nullptr) {
        if (slot->entity) slot->entity->gameObject->SetActive(false);
        body->transform->SetPosition(slot->tr->position());
        Trigger(ent, "MergeIdle");
        slot->entity = ent;
        if (slotIndex == 0 && !prefs.HasKey("first_tutorial")) {
            if (TutorialMergeHand* hand = TutorialHand()) hand->firstEntity = ent;
        }
        if (cloudVfx) {
            // The first unit of a kind and level made by a merge unlocks its card.
            const std::string cardKey = fmt::format("HaveCard_{0}LVL{1}", typeName, entityLvl);
            if (prefs.GetInt(cardKey, 0) == 0) {
                prefs.SetInt(cardKey, 1);
                const std::string newKey = "have_new_card_" + Lowercase(typeName);
                prefs.SetInt(newKey, prefs.GetInt(newKey, 0) + 1);
                HudPanels* ui = HudPanels::Instante;
                if (ui) ui->ShowCardInfo(entityType, entityLvl, true);
            }
        }
    } else {
        // No such cell: a body standing on no cell would be lost to the board and to the pool.
        body->SetActive(false);
        Log::Warning(fmt::format("No cell {0} to add: {1}LVL{2}", slotIndex, typeName, entityLvl));
        return;
    }

    if (cloudVfx && body->activeSelf()) {
        if (GameObject* cloud = pool->GetObject("CloudVFX", true)) {
            cloud->transform->SetPosition(body->transform->position() + Vector3{0, 1, 0});
        }
    }
    if (saveData) SaveLoad::SaveData();
}

void MergeGrid::EntityToGrid() {
    for (MergeSlot* slot : _allGridSlots) {
        if (!slot || !slot->entity) continue;
        Entity* ent = slot->entity;
        ent->SetAgentActive(false);
        ent->transform->SetPosition(slot->tr->position());
        ent->transform->SetRotation(Quaternion::Identity());
        if (ent->anim) {
            ent->anim->ResetTrigger(unit_anim::DIE);
            ent->anim->ResetTrigger(unit_anim::IDLE);
            ent->anim->ResetTrigger(unit_anim::MOVE);
            ent->anim->SetBool(unit_anim::ATTACK, false);
            ent->anim->SetTrigger(unit_anim::MERGE_IDLE);
        }
        ent->animationState = AnimationState::Idle;
    }
}

void MergeGrid::ClearGrid() {
    for (MergeSlot* slot : _allGridSlots) {
        if (!slot || !slot->entity) continue;
        slot->entity->gameObject->SetActive(false);
        slot->entity = nullptr;
    }
    SaveLoad::SaveData();
}

void MergeGrid::OnDataLoaded(SaveData saveData) {
    for (const EntityData& record : saveData.allEntity) {
        AddEntity(record.entityType, record.entityLevel, false, record.indexInMergeGrid, false);
    }
}

bool MergeGrid::HaveEmptySlots() const {
    return std::any_of(_allGridSlots.begin(), _allGridSlots.end(),
                       [](const MergeSlot* s) { return s && !s->entity; });
}

int MergeGrid::GetEntityCount() const {
    return static_cast<int>(std::count_if(_allGridSlots.begin(), _allGridSlots.end(),
                                          [](const MergeSlot* s) { return s && s->entity; }));
}

}  // namespace vx
