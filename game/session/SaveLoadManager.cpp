#include "game/session/SaveLoadManager.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/store/PreferenceStore.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveFile.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/SkillsController.h"

namespace vx {

void SaveLoadManager::Start() {
    // _startMoneyCount holds the bundled value the scene set; only a downloaded value replaces it.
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
    std::string problem;
    savingHeld_ = false;
    const SaveFile::ReadStatus status = SaveFile::Read(GameEnvironment::SaveFilePath(), loaded, &problem);
    if (status == SaveFile::ReadStatus::Unreadable) {
        // The player's progress is in that file: play on, but never write over it.
        savingHeld_ = true;
        Log::Error(
            "Save file " + GameEnvironment::SaveFilePath().string() + " cannot be read (" + problem +
            "); it is left as it is and this game is not saved. Make it readable and restart the game.");
        if (UIController* ui = UIController::Instante; ui && ui->saveBlockedInfo)
            ui->saveBlockedInfo->SetActive(true);
    }
    if (status == SaveFile::ReadStatus::Ok) {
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
    // A save requested while the record goes round would gather managers that have not
    // restored their part yet and write zeros over the player's progress.
    broadcasting_ = true;
    onLoaded.Invoke(saveData);
    broadcasting_ = false;
}

::vx::SaveData SaveLoadManager::Gather() {
    ::vx::SaveData data;
    Gather(data);
    return data;
}

void SaveLoadManager::Gather(::vx::SaveData& data) {
    // A fresh record that keeps the lists' storage from the last save.
    std::vector<EntityData> entities = std::move(data.allEntity);
    std::vector<SkillData> active = std::move(data.activeSkills);
    std::vector<SkillData> passive = std::move(data.passiveSkills);
    entities.clear();
    active.clear();
    passive.clear();
    data = ::vx::SaveData{};
    data.allEntity = std::move(entities);
    data.activeSkills = std::move(active);
    data.passiveSkills = std::move(passive);
    GameController* game = GameController::Instante;
    if (game) data.moneyCount = game->wallet.Gold();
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
}

namespace {

// The save file's path, made again only when the data folder changes (a new test game).
const std::filesystem::path& SavePath() {
    static std::filesystem::path folder, file;
    if (file.empty() || folder != GameEnvironment::dataDir) {
        folder = GameEnvironment::dataDir;
        file = GameEnvironment::SaveFilePath();
    }
    return file;
}

// Failed writes of the save writer already logged.
BackgroundFileWriter::Outcome g_reported;
// A failure is logged once until a save gets through again: a full disk fails every kill's save.
bool g_failureShown = false;

}  // namespace

void SaveLoadManager::SaveData() {
    if (broadcasting_ || savingHeld_) return;
    if (!PreferenceStore::Instance().HasKey("first_tutorial")) return;
    static ::vx::SaveData record;
    Gather(record);
    SaveFile::WriteInBackground(SavePath(), record);
    // Logged as it is handed over, so that the log of a seeded run is the same every time; a
    // write that fails later is logged as an error when the writer reports it.
    Log::Info("Game data saved!");
}

void SaveLoadManager::ReportWrites() {
    const BackgroundFileWriter::Outcome now = SaveFile::BackgroundOutcome();
    if (now.written > g_reported.written) g_failureShown = false;
    if (now.failed > g_reported.failed && !g_failureShown) {
        const std::string why = now.lastError == ENOSPC ? "the disk is full" : std::strerror(now.lastError);
        Log::Error("Game data not saved: cannot write " + SavePath().string() + ": " + why +
                   " (further failures are not logged until a save succeeds)");
        g_failureShown = true;
    }
    g_reported = now;
}

void SaveLoadManager::FlushSaves() {
    SaveFile::Flush();
    ReportWrites();
}

void SaveLoadManager::Update() {
    ReportWrites();
}

void SaveLoadManager::OnDestroy() {
    FlushSaves();
}

}  // namespace vx
