/*
 * Turns balance values into per-level arrays and, on use, hands the current level's pair of values
 * to the shared effect runner. SetSettings has to run before Use can do anything: it goes through
 * TakeSettings, which fixes how many levels count, then copies that many values as whole numbers
 * or as floats. Use turns currentLevel into an index, finds the runner through the current battle,
 * and starts nothing when either is missing. Cooldown progress is not checked here, so the caller
 * decides when a skill is ready.
 */
#include "game/skills/SkillActive.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "game/core/BattleState.h"
#include "game/skills/SkillEffects.h"
#include "game/skills/SkillsController.h"

namespace vx {

float SkillActive::EffectiveCooldown(float reduction) const {
    // A cooldown of 10 with a reduction of 1 gives 9, provided the floor is lower; a reduction of
    // 10 would give 0, so the floor takes over. cooldownTime itself is left unchanged.
    return std::max(MIN_COOLDOWN, cooldownTime - reduction);
}

namespace {

// The index into values is unchecked, so count must not exceed its size. Callers pass the result
// of TakeSettings, which is never more than either array holds.
std::vector<int> Rounded(const std::vector<float>& values, int count) {
    std::vector<int> out(static_cast<size_t>(count));
    for (size_t i = 0; i < out.size(); ++i) out[i] = RoundToInt(values[i]);
    return out;
}

std::vector<float> Taken(const std::vector<float>& values, int count) {
    return std::vector<float>(values.begin(), values.begin() + count);
}

}  // namespace

int SkillActive::TakeSettings(float cooldown, const std::vector<float>& firstValues,
                              const std::vector<float>& secondValues) {
    cooldownTime = cooldown;
    int levels = static_cast<int>(firstValues.size());
    if (secondValues.size() < firstValues.size()) {
        // A level without its second value could not be played; keep the levels that are whole.
        Log::Warning(std::string("Skill ") + ToString(skillType) + ": fewer second values than levels");
        levels = static_cast<int>(secondValues.size());
    }
    // Set from the trimmed count, so a level up to maxLevel has both values: 5 first and 3 second
    // values give 3. currentLevel is not adjusted.
    maxLevel = levels;
    return levels;
}

SkillEffects* SkillActive::Effects() {
    BattleState* game = BattleState::Instante;
    if (!game || !game->skillsController) return nullptr;
    return &game->skillsController->effects;
}

int SkillActive::LevelIndex() const {
    // Levels start at 1 and the arrays at 0, so level 3 reads index 2. Level 0, or a level above a
    // maxLevel that has since shrunk, gives -1.
    if (currentLevel < 1 || currentLevel > maxLevel) return -1;
    return currentLevel - 1;
}

void ChainLighting::SetSettings(float cooldown, const std::vector<float>& first,
                                const std::vector<float>& second) {
    const int n = TakeSettings(cooldown, first, second);
    hitCount = Rounded(first, n);
    damage = Rounded(second, n);
}

void ChainLighting::Use() {
    const int i = LevelIndex();
    SkillEffects* fx = Effects();
    // The index is tested before the casts below, because -1 as size_t would become a huge index.
    if (i < 0 || !fx) return;
    fx->UseChainLighting(hitCount[static_cast<size_t>(i)], damage[static_cast<size_t>(i)]);
}

void FrostBreath::SetSettings(float cooldown, const std::vector<float>& first,
                              const std::vector<float>& second) {
    const int n = TakeSettings(cooldown, first, second);
    hitCount = Rounded(first, n);
    freezeTime = Taken(second, n);
}

void FrostBreath::Use() {
    const int i = LevelIndex();
    SkillEffects* fx = Effects();
    if (i < 0 || !fx) return;
    fx->UseFrostBreath(hitCount[static_cast<size_t>(i)], freezeTime[static_cast<size_t>(i)]);
}

void Heal::SetSettings(float cooldown, const std::vector<float>& first, const std::vector<float>& second) {
    const int n = TakeSettings(cooldown, first, second);
    hitCount = Rounded(first, n);
    health = Rounded(second, n);
}

void Heal::Use() {
    const int i = LevelIndex();
    SkillEffects* fx = Effects();
    if (i < 0 || !fx) return;
    fx->UseHeal(hitCount[static_cast<size_t>(i)], health[static_cast<size_t>(i)]);
}

void Invulnerability::SetSettings(float cooldown, const std::vector<float>& first,
                                  const std::vector<float>& second) {
    const int n = TakeSettings(cooldown, first, second);
    hitCount = Rounded(first, n);
    invulnerabilityTime = Taken(second, n);
}

void Invulnerability::Use() {
    const int i = LevelIndex();
    SkillEffects* fx = Effects();
    if (i < 0 || !fx) return;
    fx->UseInvulnerability(hitCount[static_cast<size_t>(i)], invulnerabilityTime[static_cast<size_t>(i)]);
}

void Meteor::SetSettings(float cooldown, const std::vector<float>& first, const std::vector<float>& second) {
    const int n = TakeSettings(cooldown, first, second);
    // The radius stays fractional, unlike the hit counts of the other skills, which are rounded to
    // whole units.
    hitRadius = Taken(first, n);
    damage = Rounded(second, n);
}

void Meteor::Use() {
    const int i = LevelIndex();
    SkillEffects* fx = Effects();
    if (i < 0 || !fx) return;
    fx->UseMeteor(hitRadius[static_cast<size_t>(i)], damage[static_cast<size_t>(i)]);
}

void RPG::SetSettings(float cooldown, const std::vector<float>& first, const std::vector<float>& second) {
    const int n = TakeSettings(cooldown, first, second);
    hitCount = Rounded(first, n);
    damage = Rounded(second, n);
}

void RPG::Use() {
    const int i = LevelIndex();
    SkillEffects* fx = Effects();
    if (i < 0 || !fx) return;
    fx->UseRPG(hitCount[static_cast<size_t>(i)], damage[static_cast<size_t>(i)]);
}

}  // namespace vx
