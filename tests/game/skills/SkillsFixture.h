#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "fixtures/BattleSceneFixture.h"
#include "game/battle/GameController.h"
#include "game/board/Entity.h"
#include "game/core/ObjectPooling.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/AddSkillButton.h"
#include "game/skills/SkillButton.h"
#include "game/skills/SkillsController.h"

namespace vx::testing {

/// The battle room with skill values that are easy to reckon with: three levels of every skill,
/// a 10 s cooldown for every active one.
class SkillsFixture : public BattleSceneFixture {
protected:
    void Build(BattleSceneConfig config = {}) {
        BattleSceneFixture::Build(std::move(config));
        skills->OnBalanceLoaded(Values());
    }

    static BalanceTable Values() {
        BalanceTable t;
        auto levels = [&t](const std::string& key, std::vector<float> v) {
            for (size_t i = 0; i < v.size(); ++i) t[key + std::to_string(i + 1)] = v[i];
        };
        levels("ARMOR", {0.9f, 0.8f, 0.7f});
        levels("ATTACK BOOST", {1.1f, 1.2f, 1.3f});
        levels("COOLDOWN REDUCTION", {2, 3, 4});
        levels("EXPERIENCE BOOST", {1.5f, 2, 2.5f});
        levels("GOLD INCOME", {2, 3, 4});
        levels("HPBOOST", {1.2f, 1.4f, 1.6f});
        levels("CHAINLIGHTING HITCOUNT", {3, 4, 5});
        levels("CHAINLIGHTING DAMAGE", {40, 60, 80});
        levels("FROST BREATH HITCOUNT", {2, 3, 4});
        levels("FROST BREATH FREEZETIME", {2, 2.5f, 3});
        levels("HEAL HITCOUNT", {2, 3, 4});
        levels("HEAL HEALTH", {50, 60, 70});
        levels("INVULNERABILITY HITCOUNT", {2, 3, 4});
        levels("INVULNERABILITY TIME", {2, 2.5f, 3});
        levels("METEOR HITRADIUS", {10, 12, 14});
        levels("METEOR DAMAGE", {60, 80, 100});
        levels("RPG HITCOUNT", {2, 3, 4});
        levels("RPG DAMAGE", {70, 200, 300});
        for (const char* k : {"CHAINLIGHTING", "FROST BREATH", "HEAL", "INVULNERABILITY", "METEOR", "RPG"})
            t[std::string(k) + " COOLDOWN1"] = 10;
        return t;
    }

    /// Owns these skills at these levels, as a loaded save gives them.
    void Own(std::vector<SkillData> records) {
        SaveData data;
        for (const SkillData& r : records)
            (r.activeType == SkillActiveType::Active ? data.activeSkills : data.passiveSkills).push_back(r);
        skills->OnDataLoaded(data);
    }
    static SkillData Active(SkillType t, int level = 1) { return {t, SkillActiveType::Active, level}; }
    static SkillData Passive(SkillType t, int level = 1) { return {t, SkillActiveType::Passive, level}; }

    AddSkillButton* Card(size_t i) const { return skills->allAddSkillButtons[i]; }
    static bool Shown(const Component* c) { return c->gameObject->activeSelf(); }
    /// The player's click on a card: false when it cannot be clicked (hidden).
    static bool Click(Component* c) { return c->GetComponent<Button>()->Click(); }
    /// Active objects of a pool entry.
    int ActiveOf(const char* name) const {
        int n = 0;
        for (GameObject* go : pool->Entry(name)->allObjects) n += go->activeInHierarchy() ? 1 : 0;
        return n;
    }
    GameObject* FirstActive(const char* name) const {
        for (GameObject* go : pool->Entry(name)->allObjects)
            if (go->activeInHierarchy()) return go;
        return nullptr;
    }

    /// Living fighters of level 1 (health 100) on both sides, outside a fight.
    void Armies(int players, int enemies) {
        // The level's own enemies go back to the pool: the test sets up its own.
        for (Entity* e : game->enemyArmy) e->gameObject->SetActive(false);
        game->enemyArmy.clear();
        for (int i = 0; i < players; ++i) {
            Entity* unit = AddPlayerUnit(EntityType::Fighter, 1, i);
            game->playerArmy.push_back(unit);
            unit->ResetStats();
        }
        for (int i = 0; i < enemies; ++i) {
            Entity* unit = AddEnemy(EntityType::Fighter, 1, {static_cast<float>(i) * 20, 0, 20});
            unit->isEnemy = true;
            unit->ResetStats();
        }
    }
};

}  // namespace vx::testing
