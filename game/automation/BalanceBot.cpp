#include "game/automation/BalanceBot.h"

#include "engine/core/Time.h"
#include "engine/platform/MediationSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/automation/AutomationSession.h"
#include "game/battle/GameController.h"
#include "game/battle/LevelController.h"
#include "game/board/BuyEntityButton.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/board/RecycleSlot.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

// Game time a fight may take before the bot calls the game stuck: beyond the fight's own limit.
constexpr double STUCK_FIGHT_SECONDS = GameController::FIGHT_TIME_LIMIT + 60;
// Game time the result screen and the walk to the next room may take.
constexpr double STUCK_RESULT_SECONDS = 120;
// Frames between two looks at the pop-ups during a fight (level-ups open the skill picker).
constexpr int POPUP_CHECK_FRAMES = 15;
// Purchases and merges the bot makes at most in one visit to the lobby.
constexpr int SHOP_ACTIONS = 256;
// Frames the videos policy waits at most for the next rewarded video to load after one ended.
constexpr int VIDEO_LOAD_FRAMES = 180;

long long Power(const std::vector<Entity*>& army) {
    long long power = 0;
    for (const Entity* e : army) power += static_cast<long long>(e->health) * e->damage;
    return power;
}

}  // namespace

const char* ToString(BotPolicy policy) {
    return policy == BotPolicy::Videos ? "videos" : "no-videos";
}

std::optional<BotPolicy> ParseBotPolicy(std::string_view name) {
    if (name == "no-videos") return BotPolicy::NoVideos;
    if (name == "videos") return BotPolicy::Videos;
    return std::nullopt;
}

BalanceBot::BalanceBot(AutomationSession& session, std::function<void(int)> runFrames, BotPolicy policy)
    : session_(session), runFrames_(std::move(runFrames)), policy_(policy) {}

bool BalanceBot::WatchVideo() {
    if (session_.Execute("ad complete") != "ok") return false;
    ++videosWatched;
    // The service fetches the next video by itself; the next offer needs it loaded.
    for (int waited = 0; waited < VIDEO_LOAD_FRAMES && !MediationSdk::Agent().IsRewardedVideoAvailable();
         waited += 10)
        runFrames_(10);
    return true;
}

bool BalanceBot::Ready(const char* name) const {
    // Asked several times a look over every object of both scenes: the name's length is taken
    // once, so most objects are passed over on their length alone.
    const std::string_view wanted(name);
    SceneManager* sm = SceneManager::Current();
    for (Scene* scene : {sm ? sm->activeScene() : nullptr, sm ? sm->persistentScene() : nullptr}) {
        if (!scene) continue;
        for (const auto& o : scene->objects()) {
            if (std::string_view(o->name) != wanted || !o->activeInHierarchy()) continue;
            if (const Button* b = o->GetComponent<Button>(); b && b->interactable) return true;
        }
    }
    return false;
}

bool BalanceBot::PressIfReady(const char* name) {
    return Ready(name) && session_.Execute(std::string("press ") + name) == "ok";
}

void BalanceBot::AnswerPopups() {
    if (policy_ == BotPolicy::Videos) {
        // An ad on screen is watched to its end; then every offer is taken, each skill card of
        // the picker (the free one, then those for a video) and the bonus unit.
        WatchVideo();
        for (const char* name :
             {"CardInfoButton", "SkillCard0", "SkillCard1", "SkillCard2", "SkillNoThanksButton",
              "BonusClaimButton", "BonusNoThanksButton", "AdCloseButton", "HouseAdCloseButton"}) {
            for (int guard = 0; guard < 8 && PressIfReady(name); ++guard) WatchVideo();
        }
        return;
    }
    // A new card, the skill picker (first card), a bonus offer or a skill for a video
    // (declined), an ad on screen (closed).
    // An ad on screen (the interstitial after a result) covers everything: closed first.
    session_.Execute("ad close");
    // A skill card that asks for a video (the picker's second round, the chapter offer) puts a
    // video on screen that covers everything until it ends: the bot declines it at once.
    for (const char* name : {"CardInfoButton", "SkillCard0", "SkillNoThanksButton", "BonusNoThanksButton",
                             "AdCloseButton", "HouseAdCloseButton"}) {
        for (int guard = 0; guard < 8 && PressIfReady(name); ++guard) {
            if (std::string_view(name) == "SkillCard0") session_.Execute("ad close");
        }
    }
}

bool BalanceBot::MergeOnePair() {
    MergeGrid* grid = MergeGrid::Instante;
    if (!grid) return false;
    const auto& slots = grid->_allGridSlots;
    for (size_t a = 0; a < slots.size(); ++a) {
        const Entity* ea = slots[a] ? slots[a]->entity : nullptr;
        if (!ea || ea->entityLevel >= GameController::MAX_ENTITY_LEVEL) continue;
        for (size_t b = a + 1; b < slots.size(); ++b) {
            const Entity* eb = slots[b] ? slots[b]->entity : nullptr;
            if (!eb || eb->entityType != ea->entityType || eb->entityLevel != ea->entityLevel) continue;
            if (session_.Execute("drag " + std::to_string(b) + " " + std::to_string(a)) != "ok") return false;
            ++merges;
            return true;
        }
    }
    return false;
}

int BalanceBot::NextPrice() const {
    SceneManager* sm = SceneManager::Current();
    Scene* scene = sm ? sm->activeScene() : nullptr;
    int price = 0;
    for (const char* name : {"BuyFighterButton", "BuyArcherButton"}) {
        GameObject* o = scene ? scene->Find(name) : nullptr;
        const BuyEntityButton* button = o ? o->GetComponent<BuyEntityButton>() : nullptr;
        if (button && (price == 0 || button->_currentPrice < price)) price = button->_currentPrice;
    }
    return price;
}

BuyEntityButton* BalanceBot::ChoosePurchase(bool onlyActive) const {
    SceneManager* sm = SceneManager::Current();
    Scene* scene = sm ? sm->activeScene() : nullptr;
    MergeGrid* grid = MergeGrid::Instante;
    auto pairsOnBoard = [grid](EntityType type) {
        if (!grid) return false;
        for (const MergeSlot* slot : grid->_allGridSlots) {
            const Entity* e = slot ? slot->entity : nullptr;
            if (e && e->entityType == type && e->entityLevel == 1) return true;
        }
        return false;
    };
    // A board with at most one free cell is crowded: purchases stay with the kind the board
    // holds more of, so that its merges can climb instead of both kinds filling the cells.
    int freeCells = 0;
    int fighterUnits = 0;
    int archerUnits = 0;
    if (grid) {
        for (const MergeSlot* slot : grid->_allGridSlots) {
            const Entity* e = slot ? slot->entity : nullptr;
            if (!e) {
                ++freeCells;
                continue;
            }
            (e->entityType == EntityType::Fighter ? fighterUnits : archerUnits) += 1 << (e->entityLevel - 1);
        }
    }
    const bool crowded = freeCells <= 1;
    auto held = [&](const BuyEntityButton* b) {
        return b->_type == EntityType::Fighter ? fighterUnits : archerUnits;
    };
    auto boughtOf = [](const BuyEntityButton* b) {
        return PreferenceStore::Instance().GetInt(BuyEntityButton::BuyCountKey(b->_type), 0);
    };
    auto before = [&](const BuyEntityButton* a, const BuyEntityButton* b) {
        if (crowded && held(a) != held(b)) return held(a) > held(b);
        return boughtOf(a) < boughtOf(b);
    };
    BuyEntityButton* pick = nullptr;
    for (const char* name : {"BuyFighterButton", "BuyArcherButton"}) {
        GameObject* o = scene ? scene->Find(name) : nullptr;
        BuyEntityButton* button = o ? o->GetComponent<BuyEntityButton>() : nullptr;
        if (!button || (onlyActive && button->state() != BuyEntityButton::DisplayState::Active)) continue;
        if (!pick || button->_currentPrice < pick->_currentPrice) {
            pick = button;
        } else if (button->_currentPrice == pick->_currentPrice) {
            const bool pairs = pairsOnBoard(button->_type);
            const bool pickPairs = pairsOnBoard(pick->_type);
            if ((pairs && !pickPairs) || (pairs == pickPairs && before(button, pick))) pick = button;
        }
    }
    return pick;
}

void BalanceBot::Shop() {
    SceneManager* sm = SceneManager::Current();
    Scene* scene = sm ? sm->activeScene() : nullptr;
    BuyEntityButton* fighter = nullptr;
    BuyEntityButton* archer = nullptr;
    if (GameObject* o = scene ? scene->Find("BuyFighterButton") : nullptr)
        fighter = o->GetComponent<BuyEntityButton>();
    if (GameObject* o = scene ? scene->Find("BuyArcherButton") : nullptr)
        archer = o->GetComponent<BuyEntityButton>();
    for (int guard = 0; guard < SHOP_ACTIONS; ++guard) {
        AnswerPopups();
        if (MergeOnePair()) continue;
        MergeGrid* grid = MergeGrid::Instante;
        if (!grid) return;
        // A full board with no pair: a unit goes to the recycle slot to make room for a purchase.
        if (grid->GetEntityCount() >= static_cast<int>(grid->_allGridSlots.size()) && !RecycleForPurchase())
            return;
        // The cheaper of the two that gold pays for now (a video offer is not taken).
        BuyEntityButton* pick = ChoosePurchase(true);
        if (!pick && policy_ == BotPolicy::Videos) {
            // Short of gold: the shop's two free units for a video, else the lobby's +500.
            bool watched = false;
            for (auto [button, buttonName] :
                 {std::pair{fighter, "BuyFighterButton"}, std::pair{archer, "BuyArcherButton"}}) {
                if (watched || !button || button->state() != BuyEntityButton::DisplayState::AdActive)
                    continue;
                watched = session_.Execute(std::string("press ") + buttonName) == "ok" && WatchVideo();
            }
            if (!watched) watched = PressIfReady("RewardButton") && WatchVideo();
            if (watched) continue;
        }
        const char* name = pick == fighter ? "BuyFighterButton" : "BuyArcherButton";
        if (!pick || session_.Execute(std::string("press ") + name) != "ok") return;
        ++bought;
    }
}

bool BalanceBot::RecycleForPurchase() {
    MergeGrid* grid = MergeGrid::Instante;
    GameController* game = GameController::Instante;
    if (!grid || !game || !grid->recycleSlot || !grid->recycleSlot->Unlocked()) return false;
    // As a player would: only when the gold pays for the cheaper unit anyway, and the unit that
    // goes is the weakest one that the purchase would not pair with.
    const BuyEntityButton* next = ChoosePurchase(false);
    if (!next || next->_currentPrice <= 0 || !game->wallet.CanAfford(next->_currentPrice)) return false;
    const EntityType wanted = next->_type;
    int pick = -1;
    for (size_t i = 0; i < grid->_allGridSlots.size(); ++i) {
        const Entity* e = grid->_allGridSlots[i] ? grid->_allGridSlots[i]->entity : nullptr;
        if (!e || (e->entityType == wanted && e->entityLevel == 1)) continue;
        const Entity* best = pick < 0 ? nullptr : grid->_allGridSlots[static_cast<size_t>(pick)]->entity;
        // The other kind's units go first: the purchase's own chain of merges stays whole.
        const bool other = e->entityType != wanted;
        const bool bestOther = best && best->entityType != wanted;
        if (!best || (other && !bestOther) || (other == bestOther && e->entityLevel < best->entityLevel))
            pick = static_cast<int>(i);
    }
    if (pick < 0 || session_.Execute("drag " + std::to_string(pick) + " recycle") != "ok") return false;
    PressIfReady("RecycleYesButton");  // a strong unit asks first
    ++recycled;
    return grid->HaveEmptySlots();
}

std::optional<FightRecord> BalanceBot::PlayOneFight(std::string& problem) {
    GameController* game = GameController::Instante;
    LevelController* level = LevelController::Instante;
    if (!game || !level) {
        problem = "no game scene";
        return std::nullopt;
    }
    Shop();
    AnswerPopups();
    FightRecord r;
    r.chapter = level->currentChapter;
    r.level = level->currentLevel;
    r.loop = level->levelLoop;
    r.globalLevel = level->currentGlobalLevel;
    r.goldBefore = game->wallet.Gold();
    r.nextPrice = NextPrice();
    if (MergeGrid* grid = MergeGrid::Instante) r.boardUnits = grid->GetEntityCount();
    if (game->playerLevelController) r.playerLevel = game->playerLevelController->currentLevel;
    if (const SkillsController* skills = game->skillsController)
        r.skills = static_cast<int>(skills->currentActiveSkills.size() + skills->currentPassiveSkills.size());
    const std::string pressed = session_.Execute("press FightButton").value_or("");
    if (pressed != "ok") {
        problem = "FIGHT could not be pressed: " + pressed;
        return std::nullopt;
    }
    r.armyPower = Power(game->playerArmy);
    r.enemyPower = Power(game->enemyArmy);
    const double start = Time::time();
    const double realStart = Time::realtimeSinceStartup();
    while (game->gameState == GameState::Fight) {
        if (Time::realtimeSinceStartup() - realStart > STUCK_FIGHT_SECONDS * 4) {
            problem = "the fight never ended";
            return std::nullopt;
        }
        runFrames_(POPUP_CHECK_FRAMES);
        AnswerPopups();
    }
    r.fightSeconds = Time::time() - start;
    r.win = game->resultType == ResultGameType::Win;
    const double resultStart = Time::realtimeSinceStartup();
    bool wheelTried = false;
    while (game->gameState != GameState::Lobby) {
        if (Time::realtimeSinceStartup() - resultStart > STUCK_RESULT_SECONDS) {
            problem = "the result screen never led back to the lobby";
            return std::nullopt;
        }
        AnswerPopups();
        if (!PressIfReady("NextButton") && !PressIfReady("ReplayButton")) {
            // The videos policy claims the wheel's multiplied gold once; without a video to
            // show, or for the other policy, the fight's own gold is kept.
            const bool claimed = policy_ == BotPolicy::Videos && !wheelTried && PressIfReady("ClaimButton");
            wheelTried = true;
            if (claimed) {
                WatchVideo();
            } else {
                PressIfReady("NoThanksButton");
            }
        }
        runFrames_(POPUP_CHECK_FRAMES);
    }
    AnswerPopups();
    r.goldAfter = game->wallet.Gold();
    return r;
}

}  // namespace vx
