/*
 * Builds a JSON snapshot of the running game for the automation and finds single values in it by a
 * dotted path. `BuildGameState` and `BuildGameStateField` both run `Build`, which reads the live
 * singletons and the active scene anew at each call and hands the larger parts to the helpers
 * above it. A top-level field whose controller or scene object does not exist is left out, while a
 * JSON null inside a field mostly says that the thing is there but has nothing to show.
 * `FindStatePath` then walks the finished value and needs no game running.
 */
#include "game/automation/GameStateJson.h"

#include <charconv>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/MediationSdk.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "game/ads/MediationAds.h"
#include "game/ads/NewCustomAds.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/BoardCursor.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/board/RecycleSlot.h"
#include "game/board/TutorialController.h"
#include "game/core/DebugBalanceLoaded.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/BonusEntityReward.h"
#include "game/progression/BonusEntityRewardButton.h"
#include "game/progression/CardInfoPanel.h"
#include "game/progression/CollectionCard.h"
#include "game/progression/CollectionPanel.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"
#include "game/scenery/AudioManager.h"
#include "game/session/SaveLoadManager.h"
#include "game/skills/SkillButton.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

using nlohmann::json;

// What the sound is doing: the device, the music clip, each layer's volume as heard (the
// source's volume times the master volume) and every clip sounding now.
json AudioState(const AudioManager& audio) {
    const float master = AudioDevice::masterVolume();
    // A missing source counts as silent. With a source volume of 0.5 and a master of 0.5 the
    // snapshot says 0.25, so muting the master brings all three volumes to 0.
    auto volume = [master](const AudioSource* source) { return source ? source->volume() * master : 0.0f; };
    json playing = json::array();
    for (const AudioSource* source : {audio._musicSource, audio._ambienceSource, audio._soundSource}) {
        // The list is not cleared of duplicates: a clip that sounds on a source and as a one-shot,
        // or as two one-shots at once, appears once for each.
        if (source && source->playingClip()) playing.push_back(source->playingClip()->name());
    }
    std::vector<const AudioClip*> oneShots;
    AudioDevice::PlayingOneShots(oneShots);
    for (const AudioClip* clip : oneShots) playing.push_back(clip->name());
    // This is the clip assigned to the music source, whether or not it is sounding; `playing`
    // above tells what is heard.
    const AudioClip* music = audio._musicSource ? audio._musicSource->clip : nullptr;
    return {{"device", AudioDevice::BackendName()},
            {"music", music ? json(music->name()) : json(nullptr)},
            {"musicVolume", volume(audio._musicSource)},
            {"sfxVolume", volume(audio._soundSource)},
            {"ambienceVolume", volume(audio._ambienceSource)},
            {"playing", playing}};
}

// Null entries are skipped, so an index in the JSON can differ from the index in the army vector.
// Units marked dead stay in the list with `dead` set, so the array's length is not the number
// still fighting. `health` is what is left and `maxHealth` is the entity's `health` field.
json Army(const std::vector<Entity*>& army) {
    json out = json::array();
    for (const Entity* e : army) {
        if (!e) continue;
        Vector3 p = e->transform->position();
        out.push_back({{"type", ToString(e->entityType)},
                       {"level", e->entityLevel},
                       {"health", e->currentHealth},
                       {"maxHealth", e->health},
                       {"dead", e->isDeath},
                       {"position", {p.x, p.y, p.z}}});
    }
    return out;
}

// Writes the save data under the same key names as its fields, with the enums as text. A new saved
// field shows up in the snapshot only once it is added here too.
json SaveRecord(const SaveData& d) {
    json units = json::array();
    for (const EntityData& e : d.allEntity)
        units.push_back({{"entityType", ToString(e.entityType)},
                         {"entityLevel", e.entityLevel},
                         {"indexInMergeGrid", e.indexInMergeGrid}});
    // Shared by the active and the passive list, so that both come out with the same shape; an
    // empty list gives an empty array, not null.
    auto skills = [](const std::vector<SkillData>& list) {
        json out = json::array();
        for (const SkillData& s : list)
            out.push_back({{"skillType", ToString(s.skillType)},
                           {"activeType", ToString(s.activeType)},
                           {"level", s.level}});
        return out;
    };
    return {{"moneyCount", d.moneyCount},
            {"currentLevel", d.currentLevel},
            {"levelLoop", d.levelLoop},
            {"currentChapter", d.currentChapter},
            {"currentGlobalLevel", d.currentGlobalLevel},
            {"currentPlayerLevel", d.currentPlayerLevel},
            {"currentPlayerExperience", d.currentPlayerExperience},
            {"allEntity", units},
            {"activeSkills", skills(d.activeSkills)},
            {"passiveSkills", skills(d.passiveSkills)}};
}

// Joins two sources of ads, the mediation SDK and the game's own house ads, into one answer, so
// that a reader need not know which of them is showing.
json AdsState() {
    MediationSdk& sdk = MediationSdk::Agent();
    json ads;
    NewCustomAds* house = NewCustomAds::Instance;
    AdFormat onScreen = sdk.AdOnScreen();
    // The SDK's answer wins: a house interstitial is looked at only when the SDK reports nothing
    // on screen, and is then reported just like an SDK one.
    if (onScreen == AdFormat::None && house && house->interShown()) onScreen = AdFormat::Interstitial;
    switch (onScreen) {
        case AdFormat::Rewarded:
            ads["onScreen"] = "rewarded";
            break;
        case AdFormat::Interstitial:
            ads["onScreen"] = "interstitial";
            break;
        case AdFormat::None:
            ads["onScreen"] = nullptr;
            break;
    }
    ads["banner"] = sdk.BannerShown() || (house && house->bannerShown());
    PreferenceStore& prefs = PreferenceStore::Instance();
    // The key is tested first so that a preference never stored gives null, which a reader can
    // tell apart from a stored empty string.
    if (prefs.HasKey("CustomAdsCheck"))
        ads["houseAds"] = prefs.GetString("CustomAdsCheck");
    else
        ads["houseAds"] = nullptr;
    return ads;
}

// The collection: the owned cards per type, the new-card counts, the tab and card view in view.
json CardsState(const UIController& ui) {
    // The pointer is followed without a test here; `Build` calls this only after checking
    // `collectionPanel`, and another caller would have to do the same.
    const CollectionPanel& collection = *ui.collectionPanel;
    json owned = json::object(), fresh = json::object();
    PreferenceStore& prefs = PreferenceStore::Instance();
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        json levels = json::array();
        // Levels count from 1 and the top level is included, so the array holds level numbers:
        // cards owned at levels 1 and 3 give [1, 3].
        for (int level = 1; level <= GameController::MAX_ENTITY_LEVEL; ++level) {
            if (CollectionCard::IsOwned(type, level)) levels.push_back(level);
        }
        owned[ToString(type)] = levels;
        fresh[ToString(type)] = prefs.GetInt(CollectionPanel::NewCardsKey(type), 0);
    }
    json out = {{"owned", owned}, {"new", fresh}, {"opened", CollectionPanel::OpenedCards()}};
    // Whether the panel itself is showing decides first: with it closed `tab` is null whatever the
    // two tab objects say.
    const bool open = collection.panel && collection.panel->activeInHierarchy();
    if (open && collection.fighterCollection && collection.fighterCollection->activeInHierarchy())
        out["tab"] = "Fighter";
    else if (open && collection.archerCollection && collection.archerCollection->activeInHierarchy())
        out["tab"] = "Archer";
    else
        out["tab"] = nullptr;
    const CardInfoPanel* view = collection.cardInfoPanel;
    if (view && view->gameObject->activeInHierarchy())
        out["view"] = {
            {"type", ToString(view->entityType)}, {"level", view->entityLevel}, {"isNew", view->isNewCard}};
    else
        out["view"] = nullptr;
    return out;
}

// The bonus offers: the one in the open panel, and the one each side button keeps.
json BonusState(const BonusEntityReward& reward) {
    json out;
    const BonusEntityPanel* panel = BonusEntityPanel::Find();
    if (panel && panel->gameObject->activeInHierarchy())
        out["offer"] = {{"type", ToString(panel->entityType)}, {"level", panel->entityLevel}};
    else
        out["offer"] = nullptr;
    json side = json::object();
    for (const BonusEntityRewardButton* button : {reward.fighterButton, reward.archerButton}) {
        // A button that is not set leaves its type out of `side` altogether, while one that is set
        // but hidden gets null.
        if (!button) continue;
        // Both branches are wrapped in `json` because a conditional needs one common type; an int
        // and a nullptr have none.
        side[ToString(button->type)] =
            button->gameObject->activeInHierarchy() ? json(button->level) : json(nullptr);
    }
    out["side"] = side;
    return out;
}

// Returns the first match in the scene's object order, or null. It looks only in the scene it is
// given, not in the persistent one, and does not ask whether the object is active. The cost grows
// with the number of objects, so `Build` calls it only for a field that is wanted.
template <class T>
T* FindInScene(Scene* scene) {
    if (!scene) return nullptr;
    for (auto& o : scene->objects()) {
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace

namespace {

// The state, or only its top-level field `only` when that is not empty: the automation's
// wait-for looks at one path every frame and must not pay for the rest.
json Build(std::string_view only) {
    // The match is on the whole name, so a path such as "player.level" must be cut to "player"
    // before it is passed in. Each new field needs its own `want` test with exactly the key it
    // writes, or asking for that field alone would miss it.
    auto want = [only](std::string_view field) { return only.empty() || only == field; };
    // Starts as JSON null and becomes an object at the first key written. Asking for one unknown
    // or absent field therefore returns null, in which `FindStatePath` finds nothing.
    json s;
    SceneManager* sm = SceneManager::Current();
    Scene* scene = sm ? sm->activeScene() : nullptr;
    if (want("scene")) s["scene"] = scene ? scene->name() : "";
    if (want("frame")) s["frame"] = Time::frameCount();
    if (want("time")) s["time"] = Time::time();
    if (want("timeScale")) s["timeScale"] = Time::timeScale();

    // Before a `GameController` exists none of the keys in this block are written, so a reader
    // waiting on `gameState` has to accept a missing key.
    if (GameController* game = GameController::Instante) {
        if (want("gameState")) s["gameState"] = ToString(game->gameState);
        if (want("money")) s["money"] = game->wallet.Gold();
        if (want("moneyVisible")) s["moneyVisible"] = game->wallet.Visible();
        if (want("collectMoney")) s["collectMoney"] = game->wallet.FightGold();
        if (want("playerArmy")) s["playerArmy"] = Army(game->playerArmy);
        if (want("enemyArmy")) s["enemyArmy"] = Army(game->enemyArmy);
        if (PlayerLevelController* p = game->playerLevelController; p && want("player")) {
            s["player"] = {{"level", p->currentLevel},
                           {"experience", p->currentExperience},
                           {"pendingLevels", p->recievedNewLevels},
                           {"flyingOrbs", p->flyingOrbs}};
        }
        if (SkillsController* sk = game->skillsController; sk && want("skills")) {
            json active = json::array(), passive = json::array();
            for (const SkillActive* k : sk->currentActiveSkills) {
                // Seconds left until the skill is ready again, and whether its button can use it.
                const SkillButton* button = sk->ButtonOf(k);
                active.push_back({{"type", ToString(k->skillType)},
                                  {"level", k->currentLevel},
                                  {"cooldown", sk->CooldownLeft(k)},
                                  {"ready", button != nullptr && button->canUse}});
            }
            for (const Skill* k : sk->currentPassiveSkills)
                passive.push_back({{"type", ToString(k->skillType)}, {"level", k->currentLevel}});
            s["skills"] = {{"active", active}, {"passive", passive}};
        }
    }
    if (LevelController* level = LevelController::Instante; level && want("level")) {
        s["level"] = {{"chapter", level->currentChapter},
                      {"level", level->currentLevel},
                      {"global", level->currentGlobalLevel},
                      {"loop", level->levelLoop}};
    }
    if (MergeGrid* grid = MergeGrid::Instante; grid && want("board")) {
        json board = json::array();
        // Free cells are skipped, so the place in the array is not the cell number. Units in cells
        // 0 and 4 alone give two entries, and the second one carries `cell` 4.
        for (const MergeSlot* slot : grid->_allGridSlots) {
            if (slot && slot->entity)
                board.push_back({{"cell", slot->slotIndex},
                                 {"type", ToString(slot->entity->entityType)},
                                 {"level", slot->entity->entityLevel}});
        }
        s["board"] = board;
    }
    if (UIController* ui = UIController::Instante; ui && want("panels")) {
        json panels = json::array();
        // Takes null, which lets the calls below pass optional panels straight in. What is listed
        // is the scene object's name, so renaming an object changes what the automation sees.
        auto add = [&](const GameObject* go) {
            if (go && go->activeInHierarchy()) panels.push_back(go->name);
        };
        add(ui->lobbyPanel);
        add(ui->inGamePanel);
        add(ui->skillButtons);
        add(ui->resultPanel ? ui->resultPanel->gameObject : nullptr);
        add(ui->settingsPanel);
        add(ui->gameModesPanel);
        add(ui->collectionPanel ? ui->collectionPanel->panel : nullptr);
        if (ui->collectionPanel && ui->collectionPanel->cardInfoPanel)
            add(ui->collectionPanel->cardInfoPanel->gameObject);
        add(ui->bonusEntityPanel ? ui->bonusEntityPanel->gameObject : nullptr);
        add(ui->debugPanel);
        add(ui->noAdInfo);
        add(ui->noEmptyCellsInfo);
        add(ui->notEnoughGoldInfo);
        add(ui->saveBlockedInfo);
        add(ui->settingsNotKeptInfo);
        if (MergeGrid* grid = MergeGrid::Instante; grid && grid->recycleSlot)
            add(grid->recycleSlot->confirmPanel);
        if (GameController* game = GameController::Instante; game && game->skillsController)
            add(game->skillsController->addSkillPanel);
        s["panels"] = panels;
    }
    if (scene && want("buttons")) {
        json buttons = json::array();
        // The active scene's buttons, then those of the objects that survive scene changes.
        for (Scene* from : {scene, sm->persistentScene()}) {
            for (auto& o : from->objects()) {
                Button* b = o->GetComponent<Button>();
                // Buttons that are visible but cannot be pressed stay in the list with
                // `interactable` false; only hidden ones are dropped.
                if (!b || !o->activeInHierarchy()) continue;
                json entry = {{"name", o->name}, {"interactable", b->interactable}};
                // The text comes from the first label on the button or its children. A button
                // without one has no `label` key at all.
                if (Label* label = o->GetComponentInChildren<Label>()) entry["label"] = label->text;
                buttons.push_back(entry);
            }
        }
        s["buttons"] = buttons;
    }
    if (UIController* ui = UIController::Instante;
        want("result") && ui && ui->resultPanel && ui->resultPanel->isActiveAndEnabled()) {
        // The wheel while the result screen is up: where the pointer stands and what it gives.
        const ResultPanel& r = *ui->resultPanel;
        s["result"] = {{"collected", r.isCollected},
                       {"multiplier", r.GetWheelMultiplier()},
                       {"pointer", r.stopper ? r.stopper->eulerAngles().z : 0.0f}};
    }
    if (scene && want("shop")) {
        // The buy buttons in scene order (fighter first), whether or not the lobby is shown.
        json shop = json::array();
        for (auto& o : scene->objects()) {
            if (BuyEntityButton* b = o->GetComponent<BuyEntityButton>())
                shop.push_back({{"type", ToString(b->_type)},
                                {"price", b->_currentPrice},
                                {"state", BuyEntityButton::ToString(b->state())}});
        }
        if (!shop.empty()) s["shop"] = shop;  // the game scene's lobby has them
    }
    if (UIController* ui = UIController::Instante; ui && ui->collectionPanel && want("cards"))
        s["cards"] = CardsState(*ui);
    if (BonusEntityReward* reward = BonusEntityReward::Instante; reward && want("bonus"))
        s["bonus"] = BonusState(*reward);
    if (MergeGrid* grid = MergeGrid::Instante; grid && grid->recycleSlot && want("recycle")) {
        // The refund the unit being dragged would bring, while one is.
        const int refund = grid->recycleSlot->DraggedRefund();
        // A negative refund stands for no unit being dragged and becomes null. Zero is a real
        // answer and still gives an object with `refund` 0.
        s["recycle"] = refund >= 0 ? json{{"refund", refund}} : json(nullptr);
    }
    if (TutorialController* tutorial = TutorialController::Instante; tutorial && want("tutorial"))
        s["tutorial"] = tutorial->GetCurrentStep();
    if (MediationAds::Instance && want("ads")) s["ads"] = AdsState();
    // The wanted test sits before the search, so a request for another field does not pay for a
    // walk over the scene's objects.
    if (BoardCursor* cursor = scene && want("keys") ? FindInScene<BoardCursor>(scene) : nullptr) {
        // Keyboard and controller play: the button in focus, the board cursor's cell.
        const Selectable* focused = cursor->focus ? cursor->focus->Focused() : nullptr;
        const bool cursorShown = cursor->marker && cursor->marker->gameObject->activeSelf();
        s["keys"] = {{"focus", focused ? json(focused->gameObject->name) : json(nullptr)},
                     {"cursor", cursorShown ? json(cursor->Cell()) : json(nullptr)},
                     {"carrying", cursor->Carrying()}};
    }
    if (DebugBalanceLoaded* balance = DebugBalanceLoaded::Instante; balance && want("balance")) {
        s["balance"] = {{"loaded", balance->isLoaded},
                        {"connection", balance->correctConnection},
                        {"keys", balance->data.size()}};
    }
    // This is the manager's copy in memory at this moment, not a fresh read of what is stored.
    // `FindInScene` accepts a null scene, so none is tested here.
    if (SaveLoadManager* save = want("saveData") ? FindInScene<SaveLoadManager>(scene) : nullptr)
        s["saveData"] = SaveRecord(save->saveData);
    if (AudioManager* audio = AudioManager::Instante; audio && want("audio")) s["audio"] = AudioState(*audio);
    if (want("log")) s["log"] = Log::Recent(20);
    return s;
}

}  // namespace

json BuildGameState() {
    // The empty name makes every `want` test pass.
    return Build({});
}

// Gives the same shape as the full state but with at most this one key, so the same full path can
// be looked up in either result.
json BuildGameStateField(std::string_view field) {
    // An empty name would mean "everything"; no field has it.
    if (field.empty()) return json::object();
    return Build(field);
}

// Returns a pointer into `state`, valid only while that value lives and is not changed; do not
// pass a temporary and keep the result. Null means the path leads nowhere, whereas a path to a
// JSON null gives a pointer to that null.
const json* FindStatePath(const json& state, const std::string& path) {
    const json* node = &state;
    size_t start = 0;
    // `<=` lets an empty last part be looked up too: "player." asks for a key with no name inside
    // `player` and fails, instead of quietly giving `player`.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        // For "board.1.cell" the dots are at 5 and 7, so the parts are "board", "1" and "cell",
        // starting at 0, 6 and 8.
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be a number: "1x" stops before its end, while "-1" and an empty
            // part do not parse at all. In an array of two, index 2 is already out of range.
            if (ec != std::errc() || p != part.data() + part.size() || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            // A number, text, bool or null has nothing below it, so a path that goes on past one
            // fails.
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}

}  // namespace vx
