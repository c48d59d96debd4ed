/*
 * Keeps the catalogue of skills and the lists of owned ones, draws offers from the catalogue and
 * loads per-level values into it. The constructor splits the assets into an active and a passive
 * list, and TakeBalance matches those lists to its key tables by position, so their orders have to
 * agree. An offer is filtered by CanTake, which compares owned lists, levels and caps. Drawing
 * changes neither ownership nor levels; it only reads them.
 */
#include "game/skills/SkillBook.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/skills/SkillCatalog.h"

namespace vx {

namespace {

// Balance keys by position in passiveSkills.
constexpr const char* PASSIVE_KEYS[] = {
    "ARMOR", "ATTACK BOOST", "COOLDOWN REDUCTION", "EXPERIENCE BOOST", "GOLD INCOME", "HPBOOST"};
struct ActiveKeys {
    const char* first;
    const char* second;
    const char* cooldown;
};
// Balance keys by position in activeSkills; one cooldown (suffix 1) for all levels.
constexpr ActiveKeys ACTIVE_KEYS[] = {
    {"CHAINLIGHTING HITCOUNT", "CHAINLIGHTING DAMAGE", "CHAINLIGHTING COOLDOWN1"},
    {"FROST BREATH HITCOUNT", "FROST BREATH FREEZETIME", "FROST BREATH COOLDOWN1"},
    {"HEAL HITCOUNT", "HEAL HEALTH", "HEAL COOLDOWN1"},
    {"INVULNERABILITY HITCOUNT", "INVULNERABILITY TIME", "INVULNERABILITY COOLDOWN1"},
    {"METEOR HITRADIUS", "METEOR DAMAGE", "METEOR COOLDOWN1"},
    {"RPG HITCOUNT", "RPG DAMAGE", "RPG COOLDOWN1"},
};

// Compares addresses, so another object of the same skill type does not count as owned. The
// lookups by type below answer a different question.
template <class T>
bool Owns(const std::vector<T*>& list, const Skill* skill) {
    return std::find(list.begin(), list.end(), skill) != list.end();
}

}  // namespace

SkillBook::SkillBook() {
    // ownAssets_ keeps the objects alive, while the two public lists only borrow them. Going
    // through the assets in order preserves the catalogue's order within each kind, which the
    // balance keys depend on.
    ownAssets_ = MakeSkillAssets();
    for (auto& asset : ownAssets_) {
        if (auto* a = dynamic_cast<SkillActive*>(asset.get())) activeSkills.push_back(a);
        if (auto* p = dynamic_cast<SkillPassive*>(asset.get())) passiveSkills.push_back(p);
    }
}

SkillBook::~SkillBook() = default;

// Searches the whole catalogue, owned or not, and tolerates null entries. GetActiveSkill searches
// only the owned skills.
SkillActive* SkillBook::FindActive(SkillType type) const {
    for (SkillActive* s : activeSkills) {
        if (s && s->skillType == type) return s;
    }
    return nullptr;
}

SkillPassive* SkillBook::FindPassive(SkillType type) const {
    for (SkillPassive* s : passiveSkills) {
        if (s && s->skillType == type) return s;
    }
    return nullptr;
}

SkillPassive* SkillBook::GetPassiveSkill(SkillType type) const {
    for (SkillPassive* s : currentPassiveSkills) {
        if (s->skillType == type) return s;
    }
    return nullptr;
}

SkillActive* SkillBook::GetActiveSkill(SkillType type) const {
    for (SkillActive* s : currentActiveSkills) {
        if (s->skillType == type) return s;
    }
    return nullptr;
}

bool SkillBook::OwnsActive(const Skill* skill) const {
    return Owns(currentActiveSkills, skill);
}

bool SkillBook::OwnsPassive(const Skill* skill) const {
    return Owns(currentPassiveSkills, skill);
}

float SkillBook::GetMultiplier(SkillType type) const {
    const SkillPassive* skill = GetPassiveSkill(type);
    // 1 is neutral where the result is multiplied, but a caller that subtracts it, as the cooldown
    // does, still takes off one second.
    return skill ? skill->GetMultiplier() : 1.0f;
}

std::vector<Skill*> SkillBook::GetNewSkills(int count) {
    // Works on copies, so erasing candidates leaves the catalogue untouched.
    std::vector<Skill*> a(activeSkills.begin(), activeSkills.end());
    std::vector<Skill*> p(passiveSkills.begin(), passiveSkills.end());
    std::vector<Skill*> offer;
    while (count > 0) {
        // Each pass removes one candidate, so the loop ends even if nothing can be taken; the
        // offer may then be shorter than count, or empty.
        if (a.empty() && p.empty()) break;
        // The kind is drawn afresh for every candidate, ineligible ones included.
        const bool passive = Random::Range(0, 2) == 1;
        std::vector<Skill*>* list = passive ? &p : &a;
        if (list->empty()) list = passive ? &a : &p;
        const int pick = Random::Range(0, static_cast<int>(list->size()));
        Skill* candidate = (*list)[static_cast<size_t>(pick)];
        if (CanTake(candidate)) {
            offer.push_back(candidate);
            --count;
        }
        // Removed whether or not it was accepted, which keeps the offer free of repeats. A
        // rejected candidate does not use up count.
        list->erase(list->begin() + pick);
    }
    return offer;
}

bool SkillBook::CanTake(const Skill* skill) const {
    if (!skill) return false;
    if (skill->activeType == SkillActiveType::Passive) {
        // The cap limits new skills only. With 3 passives owned and a cap of 3, an owned one at
        // level 2 of 5 can still be taken, while one not yet owned cannot.
        return OwnsPassive(skill) ? skill->currentLevel < skill->maxLevel
                                  : static_cast<int>(currentPassiveSkills.size()) < maxPassiveSkillCount;
    }
    return OwnsActive(skill) ? skill->currentLevel < skill->maxLevel
                             : static_cast<int>(currentActiveSkills.size()) < maxActiveSkillCount;
}

void SkillBook::ForgetOwned() {
    currentActiveSkills.clear();
    currentPassiveSkills.clear();
    // Levels are reset through the catalogue lists, so an asset that is in neither of them keeps
    // its level. Balance values, caps and cooldown progress also stay.
    for (SkillActive* s : activeSkills) {
        if (s) s->currentLevel = 0;
    }
    for (SkillPassive* s : passiveSkills) {
        if (s) s->currentLevel = 0;
    }
}

void SkillBook::TakeBalance(const BalanceTable& data) {
    for (size_t k = 0; k < std::size(PASSIVE_KEYS) && k < passiveSkills.size(); ++k) {
        std::vector<float> values;
        // Stops at the first gap: with ARMOR1, ARMOR2 and ARMOR4 present, two levels are taken and
        // the fourth is ignored.
        for (int i = 1;; ++i) {
            auto it = data.find(fmt::format("{}{}", PASSIVE_KEYS[k], i));
            if (it == data.end()) break;
            values.push_back(it->second);
        }
        if (!values.empty() && passiveSkills[k]) passiveSkills[k]->SetMultiplier(std::move(values));
    }
    for (size_t k = 0; k < std::size(ACTIVE_KEYS) && k < activeSkills.size(); ++k) {
        const ActiveKeys& keys = ACTIVE_KEYS[k];
        std::vector<float> first, second;
        bool whole = true;
        for (int i = 1;; ++i) {
            auto f = data.find(fmt::format("{}{}", keys.first, i));
            if (f == data.end()) break;
            auto s = data.find(fmt::format("{}{}", keys.second, i));
            // A first value without its partner rejects the whole skill, even if earlier levels
            // were complete. A surplus second value is never looked up.
            if (s == data.end()) {
                whole = false;
                break;
            }
            first.push_back(f->second);
            second.push_back(s->second);
        }
        // No first key at level 1 means the table does not mention this skill, so it is skipped
        // silently. If level 1 lacks only its second value, first is empty too, but whole is false
        // and the warning is given.
        if (first.empty() && whole) continue;
        auto cooldown = data.find(keys.cooldown);
        if (!whole || cooldown == data.end()) {
            // An incomplete skill keeps the values it had rather than half of new ones.
            Log::Warning(
                fmt::format("Balance: skill values of {} incomplete, kept as they were", keys.first));
            continue;
        }
        if (activeSkills[k]) activeSkills[k]->SetSettings(cooldown->second, first, second);
    }
}

}  // namespace vx
