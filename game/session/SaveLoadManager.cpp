#include "game/session/SaveLoadManager.h"

#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/store/PreferenceStore.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveFile.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/SkillsController.h"

namespace vx {

void SaveLoadManager::Start() {
    // _startMoneyCount holds the built-in value the scene set from the bundled sheets; only a
    // downloaded value replaces it.
    if (DebugBalanceLoaded* balance = DebugBalanceLoaded::Instante) {
        auto it = balance->data.find("START GAME MONEY");
        if (it != balance->data.end()) _startMoneyCount = RoundToInt(it->second);
    }
    Load();
}

void SaveLoadManager::Load() {
    PreferenceStore& prefs = PreferenceStore::Instance();
    if (!prefs.HasKey("vibration")) prefs.SetInt("vibration", 1);
    if (!prefs.HasKey("sound")) prefs.SetInt("sound", 1);

    ::vx::SaveData loaded;
    if (SaveFile::Read(GameEnvironment::SaveFilePath(), loaded) == SaveFile::ReadStatus::Ok) {
        saveData = std::move(loaded);
        Log::Info("Game data loaded!");
    } else {
        Log::Info("Empty save data. Creating New");
        saveData = ::vx::SaveData{};
        saveData.moneyCount = _startMoneyCount;
        saveData.currentLevel = saveData.levelLoop = saveData.currentChapter = saveData.currentGlobalLevel =
            0;
        saveData.currentPlayerLevel = 1;
        saveData.currentPlayerExperience = 100;
        saveData.allEntity = {{EntityType::Fighter, 1, 0}, {EntityType::Archer, 1, 1}};
    }
    onLoaded.Invoke(saveData);
}

::vx::SaveData SaveLoadManager::Gather() {
    ::vx::SaveData data;
    GameController* game = GameController::Instante;
    if (game) data.moneyCount = game->moneyCount;
    if (LevelController* level = LevelController::Instante) {
        data.currentLevel = level->currentLevel;
        data.levelLoop = level->levelLoop;
        data.currentChapter = level->currentChapter;
        data.currentGlobalLevel = level->currentGlobalLevel;
    }
    if (game && game->playerLevelController) {
        data.currentPlayerLevel = game->playerLevelController->currentLevel;
        data.currentPlayerExperience = game->playerLevelController->currentExperience;
    }
    if (game && game->skillsController) {
        for (const Skill* s : game->skillsController->currentActiveSkills)
            data.activeSkills.push_back({s->skillType, SkillActiveType::Active, s->currentLevel});
        for (const Skill* s : game->skillsController->currentPassiveSkills)
            data.passiveSkills.push_back({s->skillType, SkillActiveType::Passive, s->currentLevel});
    }
    if (MergeGrid* grid = MergeGrid::Instante) {
        data.allEntity.reserve(static_cast<size_t>(grid->GetEntityCount()));
        for (const MergeSlot* slot : grid->_allGridSlots) {
            if (slot && slot->entity)
                data.allEntity.push_back(
                    {slot->entity->entityType, slot->entity->entityLevel, slot->slotIndex});
        }
    }
    return data;
}

void SaveLoadManager::SaveData() {
    if (!PreferenceStore::Instance().HasKey("first_tutorial")) return;
    if (SaveFile::Write(GameEnvironment::SaveFilePath(), Gather())) Log::Info("Game data saved!");
}

}  // namespace vx
