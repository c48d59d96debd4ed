#include "game/battle/LevelController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/store/PreferenceStore.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelBar.h"
#include "game/battle/LocationSwitcher.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeEnemySlot.h"
#include "game/board/MergeGrid.h"
#include "game/core/BalanceRead.h"
#include "game/core/DebugBalance.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoad.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {

constexpr size_t MAX_CANDIDATE_SLOTS = 15;
constexpr int PLACEMENT_ATTEMPTS = 15;
constexpr int LEVEL_TRIES = 10;
// With this many slots or fewer left for a type, the strongest affordable unit is taken.
constexpr size_t FEW_SLOTS = 5;
// Longest wait for the units walking onto their cells in a new room (each gives up well before).
constexpr double ENTER_WAIT_LIMIT_SECONDS = 10;

// A pooled unit body of that type and level, taken without activating it; null (logged by the
// pool) when the pool has no such entry.
Entity* TakeUnit(EntityType type, int level, bool active) {
    GameObject* go = ObjectPooling::Instante->GetObject(EntityPoolName(type, level), active);
    return go != nullptr ? go->GetComponent<Entity>() : nullptr;
}

// The slots open to one unit type, most wanted first (equal ranks keep the slot order).
std::vector<MergeEnemySlot*> CandidateSlots(const std::vector<MergeEnemySlot*>& slots, bool fighters) {
    std::vector<MergeEnemySlot*> list;
    for (MergeEnemySlot* slot : slots) {
        if (slot != nullptr && (fighters ? slot->fighterPriority : slot->archerPriority) >= 1)
            list.push_back(slot);
    }
    std::stable_sort(list.begin(), list.end(), [fighters](const MergeEnemySlot* a, const MergeEnemySlot* b) {
        return fighters ? a->fighterPriority < b->fighterPriority : a->archerPriority < b->archerPriority;
    });
    if (list.size() > MAX_CANDIDATE_SLOTS) list.resize(MAX_CANDIDATE_SLOTS);
    return list;
}

void RemoveSlot(std::vector<MergeEnemySlot*>& list, MergeEnemySlot* slot) {
    std::erase(list, slot);
}

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

bool AnyPlayerUnitMoving(const std::vector<Entity*>& army) {
    for (const Entity* unit : army) {
        if (unit->agent->velocity().Magnitude() >= 0.1f) return true;
    }
    return false;
}

// A unit walking onto its cell keeps its agent on until it has settled there; one held up in the
// crowd stands still meanwhile, and the lobby must not open under it.
bool AnyBoardUnitEntering() {
    for (const MergeSlot* slot : MergeGrid::Instante->_allGridSlots) {
        if (slot != nullptr && slot->entity != nullptr && slot->entity->agent->enabled()) return true;
    }
    return false;
}

}  // namespace

void LevelController::Awake() {
    Singleton<LevelController, LevelPosition>::Awake();
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    SaveLoad::onLoaded().Subscribe(
        this, [this](SaveData d) { OnDataLoaded(std::move(d)); }, SaveLoad::LOAD_LEVEL);
}

void LevelController::Update() {
    timeInLevel += Time::deltaTime();
}

void LevelController::OnBalanceLoaded(const BalanceTable& data) {
    ReadBalanceInt(data, "BASE HP", baseLevelHealth);
    for (size_t i = 0; i < levelChapters.size(); ++i) {
        ReadBalance(data, fmt::format("Chapter {} coefficient", i + 1), levelChapters[i].levelCoefficient);
        ReadBalance(data, fmt::format("Chapter {} money coefficient", i + 1),
                    levelChapters[i].moneyCoefficient);
    }
}

void LevelController::OnDataLoaded(SaveData data) {
    levelLoop = data.levelLoop;
    currentLevel = data.currentLevel;
    currentChapter = data.currentChapter;
    currentGlobalLevel = data.currentGlobalLevel;

    // A save made with a longer chapter list (or edited by hand) may point past this one; play
    // on from the nearest existing level instead of reading past the list.
    const int chapters = static_cast<int>(levelChapters.size());
    if (chapters > 0 && (currentChapter < 0 || currentChapter >= chapters)) {
        Log::Warning(fmt::format("Saved chapter {} does not exist, using chapter {}", currentChapter,
                                 std::clamp(currentChapter, 0, chapters - 1)));
        currentChapter = std::clamp(currentChapter, 0, chapters - 1);
    }
    const int levels = chapters > 0 ? static_cast<int>(GetCurrectChapter().levels.size()) : 0;
    if (levels > 0 && (currentLevel < 0 || currentLevel >= levels)) {
        Log::Warning(fmt::format("Saved level {} does not exist in chapter {}, using level {}", currentLevel,
                                 currentChapter, std::clamp(currentLevel, 0, levels - 1)));
        currentLevel = std::clamp(currentLevel, 0, levels - 1);
    }

    ShowRoom(true);
    levelBar->SetChapter(currentChapter + 1);
    levelBar->UpdateBar(currentLevel, levels);
    LoadLevel();
}

void LevelController::ShowRoom(bool visible) {
    const LevelChapter& chapter = GetCurrectChapter();
    if (currentLevel < 0 || static_cast<size_t>(currentLevel) >= chapter.levels.size()) return;
    if (GameObject* room = locationSwitcher->Get(chapter.levels[static_cast<size_t>(currentLevel)].room)) {
        room->SetActive(visible);
    }
}

void LevelController::NextLevel() {
    EndStreak();
    ShowRoom(false);
    ++currentLevel;
    ++currentGlobalLevel;
    if (currentLevel >= static_cast<int>(GetCurrectChapter().levels.size())) {
        ++currentChapter;
        if (currentChapter >= static_cast<int>(levelChapters.size())) {
            // After the last chapter the list starts over; the budget keeps growing with the
            // total level count, so the second pass is harder than the first.
            currentChapter = 0;
            ++levelLoop;
        }
        currentLevel = 0;
        GameController::Instante->playerLevelController->ResetLevel();
        levelBar->SetChapter(currentChapter + 1);
        levelBar->UpdateBar(0, static_cast<int>(GetCurrectChapter().levels.size()));
    }
    ShowRoom(true);
    levelBar->UpdateBar(currentLevel, static_cast<int>(GetCurrectChapter().levels.size()));
    UIController::Instante->UpdateTopPanelInfo();
    LoadLevel();
    SaveLoad::SaveData();
}

void LevelController::PrevLevel() {
    EndStreak();
    ShowRoom(false);
    --currentLevel;
    --currentGlobalLevel;
    if (currentLevel < 0) {
        --currentChapter;
        if (currentChapter < 0) {
            --levelLoop;
            currentChapter = static_cast<int>(levelChapters.size()) - 1;
        }
        currentLevel = static_cast<int>(GetCurrectChapter().levels.size()) - 1;
        GameController::Instante->playerLevelController->ResetLevel();
        levelBar->SetChapter(currentChapter + 1);
    }
    ShowRoom(true);
    levelBar->UpdateBar(currentLevel, static_cast<int>(GetCurrectChapter().levels.size()));
    UIController::Instante->UpdateTopPanelInfo();
    LoadLevel();
    SaveLoad::SaveData();
}

std::string LevelController::CompositionKey() const {
    const std::string key = fmt::format("{}_{}_{}", currentGlobalLevel, currentChapter, currentLevel);
    // An eased army is stored apart, so the level's own army comes back whole after a win.
    const int streak = LosingStreak();
    return streak >= EASE_FROM_LOSSES ? fmt::format("{}_eased{}", key, streak) : key;
}

namespace {
const std::string STREAK_KEY = "LosingStreak";
const std::string STREAK_LEVEL_KEY = "LosingStreakLevel";
}  // namespace

int LevelController::LosingStreak() const {
    const PreferenceStore& prefs = PreferenceStore::Instance();
    // A streak counted on another level (a save from elsewhere, a debug step back) is no streak.
    if (prefs.GetInt(STREAK_LEVEL_KEY, -1) != currentGlobalLevel) return 0;
    return std::max(0, prefs.GetInt(STREAK_KEY, 0));
}

float LevelController::BudgetEase() const {
    const int streak = LosingStreak();
    if (streak < EASE_FROM_LOSSES) return 1.0f;
    return std::max(EASE_FLOOR, std::pow(EASE_STEP, static_cast<float>(streak - EASE_FROM_LOSSES + 1)));
}

void LevelController::CountLoss() {
    PreferenceStore& prefs = PreferenceStore::Instance();
    const int streak = LosingStreak() + 1;
    prefs.SetInt(STREAK_LEVEL_KEY, currentGlobalLevel);
    prefs.SetInt(STREAK_KEY, streak);
    if (streak >= EASE_FROM_LOSSES)
        Log::Info(fmt::format("Losing streak of {} on level {}: the enemies ease to {:.0f}% of their budget",
                              streak, currentGlobalLevel + 1, 100 * BudgetEase()));
}

void LevelController::EndStreak() {
    PreferenceStore& prefs = PreferenceStore::Instance();
    if (prefs.HasKey(STREAK_KEY)) prefs.DeleteKey(STREAK_KEY);
    if (prefs.HasKey(STREAK_LEVEL_KEY)) prefs.DeleteKey(STREAK_LEVEL_KEY);
}

void LevelController::LoadLevel() {
    GameController* game = GameController::Instante;
    for (Entity* unit : game->enemyArmy) unit->gameObject->SetActive(false);
    game->enemyArmy.clear();

    PreferenceStore& prefs = PreferenceStore::Instance();
    const std::string key = CompositionKey();
    if (prefs.HasKey(key)) {
        RestoreArmy(prefs.GetString(key));
    } else {
        ComposeArmy();
    }

    std::vector<Entity*> army;
    army.reserve(enemySlots.size());
    for (MergeEnemySlot* slot : enemySlots) {
        if (slot == nullptr || slot->entity == nullptr) continue;
        Entity* unit = slot->entity;
        unit->anim->SetTrigger(unit_anim::MERGE_IDLE);
        unit->transform->SetRotation(Quaternion::Euler(0, 180, 0));
        unit->transform->SetPosition(slot->transform->position());
        army.push_back(unit);
    }
    for (MergeEnemySlot* slot : enemySlots) {
        if (slot != nullptr) slot->entity = nullptr;
    }
    game->enemyArmy = std::move(army);

    // An eased army pays its kills as the level's own army would (its composition is stored under
    // the level's own key from the first attempt on).
    killGoldScale_ = 1.0f;
    if (LosingStreak() >= EASE_FROM_LOSSES) {
        const std::string ownKey = fmt::format("{}_{}_{}", currentGlobalLevel, currentChapter, currentLevel);
        int eased = 0;
        for (const Entity* unit : game->enemyArmy) eased += unit->health;
        const int own = prefs.HasKey(ownKey) ? CompositionHealth(prefs.GetString(ownKey)) : 0;
        if (eased > 0 && own > eased) killGoldScale_ = static_cast<float>(own) / static_cast<float>(eased);
    }
}

int LevelController::CompositionHealth(const std::string& composition) const {
    int total = 0;
    std::string_view rest = composition;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        const std::string poolName(entry.substr(0, entry.find('_')));
        if (poolName.empty() || ObjectPooling::Instante->Entry(poolName) == nullptr) continue;
        // A template body, read and not taken out of the pool.
        GameObject* go = ObjectPooling::Instante->GetObject(poolName, false);
        if (const Entity* unit = go != nullptr ? go->GetComponent<Entity>() : nullptr) total += unit->health;
    }
    return total;
}

void LevelController::RestoreArmy(const std::string& composition) {
    // The preference store is outside data: an entry that names no unit body or no slot is
    // skipped with a warning, the rest of the army still comes back.
    std::string_view rest = composition;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (entry.empty()) continue;

        const size_t underscore = entry.find('_');
        int slotIndex = -1;
        if (underscore == std::string_view::npos || !ParseInt(entry.substr(underscore + 1), slotIndex) ||
            slotIndex < 0 || static_cast<size_t>(slotIndex) >= enemySlots.size() ||
            enemySlots[static_cast<size_t>(slotIndex)] == nullptr) {
            Log::Warning(fmt::format("Stored enemy entry '{}' names no enemy slot, skipped", entry));
            continue;
        }
        MergeEnemySlot* slot = enemySlots[static_cast<size_t>(slotIndex)];
        if (slot->entity != nullptr) {
            Log::Warning(fmt::format("Stored enemy entry '{}' repeats a slot, skipped", entry));
            continue;
        }
        const std::string poolName(entry.substr(0, underscore));
        if (ObjectPooling::Instante->Entry(poolName) == nullptr) {
            Log::Warning(fmt::format("Stored enemy entry '{}' names no unit, skipped", entry));
            continue;
        }
        GameObject* go = ObjectPooling::Instante->GetObject(poolName, true);
        Entity* unit = go != nullptr ? go->GetComponent<Entity>() : nullptr;
        if (unit == nullptr) {
            if (go != nullptr) go->SetActive(false);
            Log::Warning(fmt::format("Stored enemy entry '{}' names no unit, skipped", entry));
            continue;
        }
        slot->entity = unit;
    }
}

void LevelController::ComposeArmy() {
    const LevelChapter& chapter = GetCurrectChapter();
    const float m = currentGlobalLevel == 0
                        ? 1.0f
                        : std::pow(chapter.levelCoefficient, static_cast<float>(currentGlobalLevel + 1));
    // Rounded as a float, not through an int: from the hundredth level on the budget passes the
    // int range, where rounding to an int gives INT_MIN and would leave every later level empty.
    float budget =
        static_cast<float>(std::nearbyint(static_cast<double>(static_cast<float>(baseLevelHealth) * m)));
    // After a losing streak on this level the budget eases, measured against the player's board
    // when that is the weaker (see BudgetEase).
    if (const float ease = BudgetEase(); ease < 1.0f) {
        float board = 0;
        if (MergeGrid* grid = MergeGrid::Instante) {
            for (const MergeSlot* slot : grid->_allGridSlots)
                if (slot && slot->entity) board += static_cast<float>(slot->entity->health);
        }
        const float reference = board > 0 ? std::min(budget, board) : budget;
        budget = static_cast<float>(std::nearbyint(static_cast<double>(reference * ease)));
    }
    float allowance = budget * 1.1f;

    std::vector<MergeEnemySlot*> fighterSlots = CandidateSlots(enemySlots, true);
    std::vector<MergeEnemySlot*> archerSlots = CandidateSlots(enemySlots, false);
    MergeEnemySlot* leadSlot = fighterSlots.empty() ? nullptr : fighterSlots.front();
    int placed = 0;

    auto affordable = [&allowance](const Entity* tmpl) {
        return tmpl != nullptr && static_cast<float>(tmpl->health) <= allowance;
    };
    auto place = [&](Entity* unit, MergeEnemySlot* slot) {
        unit->gameObject->SetActive(true);
        slot->entity = unit;
        RemoveSlot(fighterSlots, slot);
        RemoveSlot(archerSlots, slot);
        budget -= static_cast<float>(unit->health);
        allowance = budget * 1.1f;
        ++placed;
    };
    // The strongest unit of that type the allowance pays for, into the type's first slot.
    auto placeStrongest = [&](EntityType type, std::vector<MergeEnemySlot*>& slots) {
        if (slots.empty()) return;
        for (int level = GameController::MAX_ENTITY_LEVEL; level >= 1; --level) {
            Entity* tmpl = TakeUnit(type, level, false);
            if (affordable(tmpl)) {
                place(tmpl, slots.front());
                return;
            }
        }
    };

    for (int attempt = 0; attempt < PLACEMENT_ATTEMPTS; ++attempt) {
        const bool fighterFits = !fighterSlots.empty() && affordable(TakeUnit(EntityType::Fighter, 1, false));
        const bool archerFits = !archerSlots.empty() && affordable(TakeUnit(EntityType::Archer, 1, false));
        if (!fighterFits && !archerFits) break;

        if (attempt == 0) {
            placeStrongest(EntityType::Fighter, fighterSlots);
            continue;
        }
        if (attempt == 1) {
            placeStrongest(EntityType::Archer, archerSlots);
            continue;
        }

        EntityType type;
        if (Random::Range(0, 2) == 1) {
            type = archerSlots.empty() ? EntityType::Fighter : EntityType::Archer;
        } else {
            type = fighterSlots.empty() ? EntityType::Archer : EntityType::Fighter;
        }
        std::vector<MergeEnemySlot*>& slots = type == EntityType::Fighter ? fighterSlots : archerSlots;
        if (slots.empty()) continue;

        int candidates[GameController::MAX_ENTITY_LEVEL];
        int count = GameController::MAX_ENTITY_LEVEL;
        for (int i = 0; i < count; ++i) candidates[i] = i + 1;
        for (int t = 0; t < LEVEL_TRIES && count > 0; ++t) {
            int index = Random::Range(0, count);
            // Few slots left: spend the allowance on the strongest unit that still fits.
            if (slots.size() <= FEW_SLOTS) index = count - 1;
            const int level = candidates[index];
            std::copy(candidates + index + 1, candidates + count, candidates + index);
            --count;
            Entity* tmpl = TakeUnit(type, level, false);
            if (affordable(tmpl)) {
                place(tmpl, slots.front());
                break;
            }
        }
    }

    // A lone unit in the lead slot is split into two fighters a level lower, so a level never
    // shows a single enemy. Without a second fighter slot the army stays as composed.
    if (placed == 1 && leadSlot != nullptr && leadSlot->entity != nullptr &&
        leadSlot->entity->entityLevel >= 2 && !fighterSlots.empty()) {
        Entity* lone = leadSlot->entity;
        const int level = lone->entityLevel - 1;
        MergeEnemySlot* secondSlot = fighterSlots.front();
        lone->gameObject->SetActive(false);
        leadSlot->entity = TakeUnit(EntityType::Fighter, level, true);
        secondSlot->entity = TakeUnit(EntityType::Fighter, level, true);
    }

    std::string composition;
    for (size_t i = 0; i < enemySlots.size(); ++i) {
        const MergeEnemySlot* slot = enemySlots[i];
        if (slot == nullptr || slot->entity == nullptr) continue;
        if (!composition.empty()) composition += ':';
        composition +=
            fmt::format("{}_{}", EntityPoolName(slot->entity->entityType, slot->entity->entityLevel), i);
    }
    if (!composition.empty()) PreferenceStore::Instance().SetString(CompositionKey(), composition);
}

Routine LevelController::ToNextRoom() {
    GameController* game = GameController::Instante;
    UIController* ui = UIController::Instante;

    for (Entity* unit : game->enemyArmy) unit->targetEnemy = nullptr;
    bool anyWalks = false;
    for (Entity* unit : game->playerArmy) {
        unit->targetEnemy = nullptr;
        // The walk ends on the spot; EnterTheRoom gives the fighting distance back.
        unit->agent->stoppingDistance = 0;
        if (unit->isDeath) {
            unit->SetAgentActive(false);
        } else {
            unit->SetAgentActive(true);
            unit->agent->SetDestination(nextRoomPosition->position());
            anyWalks = true;
        }
    }
    if (anyWalks) co_await WaitForSeconds{2.5f};
    co_await ShowResultAndWait();

    for (Entity* unit : game->playerArmy) {
        unit->anim->ResetTrigger(unit_anim::DIE);
        unit->ResetStats();
    }
    // A wrap of a one-chapter list keeps the chapter index but is a chapter change all the same.
    const int chapterBefore = currentChapter;
    const int loopBefore = levelLoop;
    NextLevel();

    for (MergeSlot* slot : MergeGrid::Instante->_allGridSlots) {
        if (slot == nullptr || slot->entity == nullptr) continue;
        Entity* unit = slot->entity;
        unit->SetAgentActive(false);
        unit->transform->SetPosition(prevRoomPosition->position());
        unit->StartCoroutine(unit->EnterTheRoom(slot->transform->position()));
    }

    co_await WaitForSeconds{0.5f};
    co_await WaitForEndOfFrame{};
    // Bounded all the same: each unit's walk gives up and steps onto its cell after a few seconds.
    const double walkStart = Time::time();
    while (AnyPlayerUnitMoving(game->playerArmy) ||
           (AnyBoardUnitEntering() && Time::time() - walkStart < ENTER_WAIT_LIMIT_SECONDS))
        co_await WaitForEndOfFrame{};

    // A new chapter dropped every skill: offer some back for rewarded videos.
    if (chapterBefore != currentChapter || loopBefore != levelLoop)
        game->skillsController->SelectSkills(true);
    ui->lobbyPanel->SetActive(true);
    game->gameState = GameState::Lobby;
    levelBar->UpdateBar(currentLevel, static_cast<int>(GetCurrectChapter().levels.size()));
    // The new room is in place: take the fade away again.
    switchRoomFade->SetActive(false);
}

Routine LevelController::ShowResultAndWait() {
    GameController* game = GameController::Instante;
    UIController* ui = UIController::Instante;
    ui->ResultGame(game->resultType);
    ui->healthIndicator->DisableIndicators();
    // The result screen sets the flag when the player leaves it.
    while (!ui->resultPanel->isCompleted) co_await NextFrame{};
    ui->resultPanel->isCompleted = false;
    switchRoomFade->SetActive(true);
    co_await WaitForSeconds{0.4f};
}

Routine LevelController::ReplayRoom() {
    GameController* game = GameController::Instante;
    UIController* ui = UIController::Instante;

    co_await ShowResultAndWait();

    // The fallen get up again, as after a win: otherwise they would wait on their cells greyed
    // out and without their level badge until the next fight. The stats go first because they
    // switch the agents on, and units on cells stand with their agents off.
    for (Entity* unit : game->playerArmy) unit->ResetStats();
    MergeGrid::Instante->EntityToGrid();
    for (Entity* unit : game->enemyArmy) unit->gameObject->SetActive(false);
    game->enemyArmy.clear();
    // Same level, same key: the stored composition brings the same enemies back, unless the
    // losing streak has grown long enough to ease them.
    CountLoss();
    LoadLevel();
    ui->lobbyPanel->SetActive(true);
    game->gameState = GameState::Lobby;
    switchRoomFade->SetActive(false);
}

}  // namespace vx
