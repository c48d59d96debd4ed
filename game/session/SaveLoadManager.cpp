#include "game/session/SaveLoadManager.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/core/SessionLocals.h"
#include "engine/store/PreferenceStore.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/core/GameEnvironment.h"
#include "game/core/SaveFile.h"
#include "game/core/SavedValueLimits.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

// The current session's side of saving.
struct SaveState {
    // True while the loaded record goes round (the managers are only partly restored).
    bool broadcasting = false;
    // The save file could not be read at load: this run never writes it.
    bool savingHeld = false;
    // The record SaveData() gathers into, kept for its lists' capacity.
    ::vx::SaveData record;
    // The save file's path, made again only when the data folder changes.
    std::filesystem::path folder, file;
    // Failed writes of the save writer already logged.
    BackgroundFileWriter::Outcome reported;
    // A failure is logged once until a save gets through again: a full disk fails every kill's
    // save.
    bool failureShown = false;
    // Whether the first tutorial is done (saving starts then), as the preferences said at their
    // version `tutorialAt`: every kill saves, and the answer changes only with the preferences.
    bool tutorialDone = false;
    uint64_t tutorialAt = 0;
};

SaveState& State() {
    return SessionLocals::Current().Get<SaveState>();
}

}  // namespace

bool SaveLoadManager::SavingHeld() {
    return State().savingHeld;
}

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

    if (!prefs.KeepsWrites()) {
        // The store has told the log why; the player sees it for the whole run.
        if (UIController* ui = UIController::Instante; ui && ui->settingsNotKeptInfo)
            ui->settingsNotKeptInfo->SetActive(true);
    }

    ::vx::SaveData loaded;
    std::string problem;
    SaveState& state = State();
    state.savingHeld = false;
    const SaveFile::ReadStatus status = SaveFile::Read(GameEnvironment::SaveFilePath(), loaded, &problem);
    if (status == SaveFile::ReadStatus::Unreadable) {
        // The player's progress is in that file: play on, but never write over it.
        state.savingHeld = true;
        Log::Error(
            "Save file " + GameEnvironment::SaveFilePath().string() + " cannot be read (" + problem +
            "); it is left as it is and this game is not saved. Make it readable and restart the game.");
        if (UIController* ui = UIController::Instante; ui && ui->saveBlockedInfo)
            ui->saveBlockedInfo->SetActive(true);
    }
    if (status == SaveFile::ReadStatus::Ok) {
        saveData = std::move(loaded);
        Log::Info("Game data loaded!");
        for (const std::string& warning : SavedValueLimits::Clamp(saveData)) Log::Warning(warning);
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
    // This game saves on every kill once the first tutorial is done: its writing thread starts
    // here, with the game, rather than in the first frame that saves.
    if (!state.savingHeld) SaveFile::StartWriter();
    // A save requested while the record goes round would gather managers that have not
    // restored their part yet and write zeros over the player's progress.
    state.broadcasting = true;
    onLoaded().Invoke(saveData);
    state.broadcasting = false;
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

// The save file's path, made again only when the data folder changes.
const std::filesystem::path& SavePath() {
    SaveState& state = State();
    if (state.file.empty() || state.folder != GameEnvironment::dataDir()) {
        state.folder = GameEnvironment::dataDir();
        state.file = GameEnvironment::SaveFilePath();
    }
    return state.file;
}

}  // namespace

void SaveLoadManager::SaveData() {
    SaveState& state = State();
    if (state.broadcasting || state.savingHeld) return;
    const PreferenceStore& prefs = PreferenceStore::Instance();
    if (state.tutorialAt != prefs.version() || state.tutorialAt == 0) {
        state.tutorialDone = prefs.HasKey("first_tutorial");
        state.tutorialAt = prefs.version();
    }
    if (!state.tutorialDone) return;
    Gather(state.record);
    SaveFile::WriteInBackground(SavePath(), state.record);
    // Logged as it is handed over, so that the log of a seeded run is the same every time; a
    // write that fails later is logged as an error when the writer reports it.
    Log::Info("Game data saved!");
}

void SaveLoadManager::ReportWrites() {
    SaveState& state = State();
    // Asked every frame: no write has ended since the last look, so there is nothing to report.
    if (SaveFile::BackgroundFinished() == state.reported.written + state.reported.failed) return;
    const BackgroundFileWriter::Outcome now = SaveFile::BackgroundOutcome();
    if (now.written > state.reported.written) state.failureShown = false;
    if (now.failed > state.reported.failed && !state.failureShown) {
        const std::string why = now.lastError == ENOSPC ? "the disk is full" : std::strerror(now.lastError);
        Log::Error("Game data not saved: cannot write " + SavePath().string() + ": " + why +
                   " (further failures are not logged until a save succeeds)");
        state.failureShown = true;
    }
    state.reported = now;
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
