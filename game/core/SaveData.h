/*
 * Plain records of the saved game, compared by value and written to disk by SaveFile. Its
 * hand-written encoder and reader go through the fields in the same order as the serialize methods
 * here, so the two must change together.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "game/core/Types.h"

namespace vx {

/// One unit on the merge board.
struct EntityData {
    EntityType entityType = EntityType::Fighter;
    int32_t entityLevel = 1;
    int32_t indexInMergeGrid = 0;

    template <class Archive>
    void serialize(Archive& ar) {
        // Three 32-bit values, the 12 bytes per element that SaveFile counts on when sizing a
        // record and checking list lengths.
        ar(entityType, entityLevel, indexInMergeGrid);
    }
    bool operator==(const EntityData&) const = default;
};

/// One owned skill.
struct SkillData {
    SkillType skillType = SkillType::Active_meteor;
    SkillActiveType activeType = SkillActiveType::Active;
    int32_t level = 1;

    template <class Archive>
    void serialize(Archive& ar) {
        ar(skillType, activeType, level);
    }
    bool operator==(const SkillData&) const = default;
};

/// The saved game.
struct SaveData {
    int32_t moneyCount = 0;
    int32_t currentLevel = 0;
    int32_t levelLoop = 0;
    int32_t currentChapter = 0;
    int32_t currentGlobalLevel = 0;
    int32_t currentPlayerLevel = 1;
    int32_t currentPlayerExperience = 100;
    std::vector<EntityData> allEntity;
    std::vector<SkillData> activeSkills;
    std::vector<SkillData> passiveSkills;

    template <class Archive>
    void serialize(Archive& ar) {
        // Seven numbers, then three lists; a field added or moved here changes the stored layout.
        ar(moneyCount, currentLevel, levelLoop, currentChapter, currentGlobalLevel, currentPlayerLevel,
           currentPlayerExperience, allEntity, activeSkills, passiveSkills);
    }
    bool operator==(const SaveData&) const = default;
};

}  // namespace vx
