#include "game/battle/GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/Vibration.h"
#include "game/ads/MediationAds.h"
#include "game/battle/LevelController.h"
#include "game/battle/UIController.h"
#include "game/board/Entity.h"
#include "game/board/EntityHealthIndicatorController.h"
#include "game/board/MergeGrid.h"
#include "game/board/TutorialController.h"
#include "game/core/BalanceRead.h"
#include "game/core/DebugBalance.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoad.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/ExperienceOrb.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/PlayerLevelController.h"
#include "game/progression/ResultPanel.h"
#include "game/skills/SkillsController.h"

namespace vx {

namespace {

// Aims `unit` at its current target, or at the nearest living unit of `opponents` when it has
// none. Only a strictly shorter distance replaces the best so far, so of two equally near
// opponents the one earlier in the army wins.
void Aim(Entity* unit, const std::vector<Entity*>& opponents) {
    if (unit->targetEnemy != nullptr) {
        unit->agent->SetDestination(unit->targetEnemy->transform->position());
        return;
    }
    const Vector3 from = unit->transform->position();
    Entity* nearest = nullptr;
    float best = FLT_MAX;
    for (Entity* other : opponents) {
        if (other->isDeath) continue;
        float d = Vector3::Distance(from, other->transform->position());
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    if (nearest != nullptr) {
        unit->targetEnemy = nearest;
        unit->agent->SetDestination(nearest->transform->position());
    }
}

// The share of pickup `index` of `count`: each but the last gets what is left divided by the
// count, the last gets the rest.
int SplitShare(int& remaining, int index, int count) {
    int share = index == count - 1 ? remaining : remaining / count;
    remaining -= share;
    return share;
}

}  // namespace

void GameController::Awake() {
    Singleton<GameController, BattleState>::Awake();
    cam = Camera::main();
    SaveLoad::onLoaded().Subscribe(
        this, [this](SaveData d) { OnDataLoaded(std::move(d)); }, SaveLoad::LOAD_GAME);
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    Time::targetFrameRate() = 60;
    playerArmy.reserve(16);
    enemyArmy.reserve(16);
}

void GameController::OnBalanceLoaded(const BalanceTable& data) {
    // A key missing from the downloaded table keeps the bundled value, so offline play works.
    for (int level = 1; level <= MAX_ENTITY_LEVEL; ++level) {
        const size_t i = static_cast<size_t>(level - 1);
        ReadBalanceInt(data, fmt::format("GoldLVL{}Min", level), moneyMin[i]);
        ReadBalanceInt(data, fmt::format("GoldLVL{}Max", level), moneyMax[i]);
        ReadBalanceInt(data, fmt::format("ExperienceLVL{}Min", level), experienceMin[i]);
        ReadBalanceInt(data, fmt::format("ExperienceLVL{}Max", level), experienceMax[i]);
    }
}

void GameController::OnDataLoaded(SaveData data) {
    wallet.Restore(data.moneyCount);
}

void GameController::StartFight() {
    // A drop still animating (or a unit held by the finger) would send the merging units into the
    // fight and leave the merged one behind: the fight waits until the board is at rest.
    if (MergeGrid* grid = MergeGrid::Instante; grid && (!grid->canMove || grid->isDrag)) return;
    LevelController::Instante->timeInLevel = 0;
    if (TutorialController* tutorial = TutorialController::Instante) {
        // Finishing the tutorial's fight step is what starts the saving.
        if (tutorial->GetCurrentStep() == 2) tutorial->NextStep();
    }
    wallet.StartFight();
    gameState = GameState::Fight;

    playerArmy.clear();
    for (MergeSlot* slot : MergeGrid::Instante->_allGridSlots) {
        if (slot != nullptr && slot->entity != nullptr) playerArmy.push_back(slot->entity);
    }
    for (Entity* unit : playerArmy) {
        unit->isEnemy = false;
        unit->ResetStats();
        unit->anim->SetTrigger(unit_anim::IDLE);
    }
    for (Entity* unit : enemyArmy) {
        unit->isEnemy = true;
        unit->ResetStats();
        unit->anim->SetTrigger(unit_anim::IDLE);
    }

    skillsController->ResetCooldown();
    UIController* ui = UIController::Instante;
    ui->skillButtons->SetActive(true);
    ui->inGamePanel->SetActive(true);
    ui->lobbyPanel->SetActive(false);
    ui->healthIndicator->SpawnIndicators();

    StartCoroutine(AutoFight());
}

Routine GameController::AutoFight() {
    // The counters are taken while aiming, so a side that dies during the waits of a cycle is
    // only seen in the next one.
    int livePlayers = 0;
    int liveEnemies = 0;
    const double fightStart = Time::time();
    while (gameState == GameState::Fight) {
        livePlayers = 0;
        liveEnemies = 0;
        for (Entity* unit : playerArmy) unit->SetAgentActive(true);
        for (Entity* unit : enemyArmy) unit->SetAgentActive(true);

        for (Entity* unit : playerArmy) {
            if (unit->isDeath) continue;
            ++livePlayers;
            Aim(unit, enemyArmy);
        }
        for (Entity* unit : enemyArmy) {
            if (unit->isDeath) continue;
            ++liveEnemies;
            Aim(unit, playerArmy);
        }

        co_await WaitForSeconds{0.1f};
        // All experience of the fight (and its level-ups) lands before the result is shown.
        while (playerLevelController->flyingOrbs > 0) co_await WaitForEndOfFrame{};
        co_await WaitForSeconds{0.1f};

        // The win is tested first: a cycle in which both sides are gone is a win.
        if (liveEnemies <= 0) {
            for (Entity* unit : playerArmy) {
                if (!unit->isDeath) unit->SetAgentActive(false);
            }
            ResultGame(ResultGameType::Win);
        } else if (livePlayers <= 0) {
            for (Entity* unit : enemyArmy) {
                if (!unit->isDeath) unit->SetAgentActive(false);
            }
            ResultGame(ResultGameType::Lose);
        } else if (Time::time() - fightStart >= FIGHT_TIME_LIMIT) {
            // Both sides stand but the fight goes nowhere: a player's win must be earned, so it
            // is a loss, and the room comes back as it was.
            Log::Warning(
                fmt::format("Fight undecided after {:g} s with {} units against {}: counted as a loss",
                            FIGHT_TIME_LIMIT, livePlayers, liveEnemies));
            for (Entity* unit : playerArmy) {
                if (!unit->isDeath) unit->SetAgentActive(false);
            }
            for (Entity* unit : enemyArmy) {
                if (!unit->isDeath) unit->SetAgentActive(false);
            }
            ResultGame(ResultGameType::Lose);
        }
        co_await WaitForEndOfFrame{};
    }
}

void GameController::ResultGame(ResultGameType type) {
    gameState = GameState::Result;
    resultType = type;
    // The room routines belong to this object, so they live as long as the fight's owner.
    if (type == ResultGameType::Lose) {
        StartCoroutine(LevelController::Instante->ReplayRoom());
    } else {
        StartCoroutine(LevelController::Instante->ToNextRoom());
    }
    Vibration::Vibrate(150, 2);
}

GameObject* GameController::SpawnPickup(const char* poolName, Entity* ent) {
    GameObject* pickup = ObjectPooling::Instante->GetObject(poolName, true);
    if (pickup == nullptr) return nullptr;
    pickup->transform->SetParent(UIController::Instante->collectPanel);
    // Scatter the pickups a little around the killed unit; the factors are drawn x, y, z.
    const Vector3 p = ent->transform->position();
    const float rx = Random::Range(0.8f, 1.2f);
    const float ry = Random::Range(0.8f, 1.2f);
    const float rz = Random::Range(0.8f, 1.2f);
    pickup->transform->SetPosition(cam->WorldToScreenPoint(Vector3(p.x * rx, p.y * ry, p.z * rz)));
    return pickup;
}

void GameController::KillEnemy(Entity* ent) {
    // Levels outside 1..10 have no reward row; the nearest row pays instead of reading past it.
    const size_t row = static_cast<size_t>(std::clamp(ent->entityLevel, 1, MAX_ENTITY_LEVEL) - 1);
    const LevelChapter& chapter = LevelController::Instante->GetCurrectChapter();

    // Experience, carried by 3 to 5 orbs and credited as each one lands.
    const int x = Random::Range(experienceMin[row], experienceMax[row]);
    // Rewards saturate: a designer's huge multiplier must not wrap a reward into a negative one.
    const int experience = RoundToIntSaturated(
        static_cast<float>(x) * skillsController->GetMultiplier(SkillType::Passive_ExperienceBoost));
    const int orbs = Random::Range(3, 6);
    int remaining = experience;
    for (int k = 0; k < orbs; ++k) {
        const int share = SplitShare(remaining, k, orbs);
        GameObject* orb = SpawnPickup("ExperienceOrb", ent);
        // Only an orb that exists can land; counting a missing one would hold the fight forever.
        if (orb == nullptr) continue;
        playerLevelController->flyingOrbs += 1;
        if (ExperienceOrb* o = orb->GetComponent<ExperienceOrb>()) o->experienceCount = share;
    }

    // Gold is credited at once; the coins only carry the figure shown on the HUD.
    const int g = Random::Range(moneyMin[row], moneyMax[row]);
    const int gold = RoundToIntSaturated(static_cast<float>(g) *
                                         skillsController->GetMultiplier(SkillType::Passive_GoldIncome));
    int money = RoundToIntSaturated(static_cast<float>(gold) * chapter.moneyCoefficient);
    // The consolation of a losing streak: an eased replay pays as the level's own army would.
    if (const float scale = LevelController::Instante->KillGoldScale(); scale > 1.0f)
        money = RoundToIntSaturated(static_cast<double>(money) * scale);
    const int coins = Random::Range(5, 10);
    wallet.CreditFightGold(money);
    SaveLoad::SaveData();

    remaining = money;
    for (int k = 0; k < coins; ++k) {
        const int share = SplitShare(remaining, k, coins);
        GameObject* coin = SpawnPickup("FlyCoin", ent);
        if (coin == nullptr) continue;
        if (FlyCoin* c = coin->GetComponent<FlyCoin>()) c->moneyCount = share;
    }
}

int GameController::CountOfLiveEnemies() const {
    return static_cast<int>(
        std::count_if(enemyArmy.begin(), enemyArmy.end(), [](const Entity* e) { return !e->isDeath; }));
}

float GameController::SkillMultiplier(SkillType type) const {
    return skillsController ? skillsController->GetMultiplier(type) : 1.0f;
}

void GameController::OnPlayerLevelUp() {
    if (skillsController) skillsController->ReceiveNewLevel();
}

void GameController::OnPlayerLevelReset() {
    if (skillsController) skillsController->ResetSkills();
}

namespace {

// The bonus offer panel usually sleeps hidden, so its singleton may not have registered yet;
// the HUD's reference reaches it all the same.
BonusEntityPanel* BonusPanel() {
    if (BonusEntityPanel::Instante) return BonusEntityPanel::Instante;
    UIController* ui = UIController::Instante;
    return ui ? ui->bonusEntityPanel : nullptr;
}

}  // namespace

void GameController::PayAdReward(AdRewardType type) {
    switch (type) {
        case AdRewardType::MoneyWheel:
            if (UIController* ui = UIController::Instante; ui && ui->resultPanel)
                ui->resultPanel->CompleteAd();
            break;
        case AdRewardType::BuyFighter:
        case AdRewardType::BuyArcher: {
            const EntityType unit =
                type == AdRewardType::BuyFighter ? EntityType::Fighter : EntityType::Archer;
            if (MergeGrid* grid = MergeGrid::Instante) {
                grid->AddEntity(unit, 1, true, -1, true);
                grid->AddEntity(unit, 1, true, -1, true);
            }
            break;
        }
        case AdRewardType::GetSkill:
            if (skillsController) skillsController->OnAdComplete();
            break;
        case AdRewardType::BonusEntity:
            if (BonusEntityPanel* panel = BonusPanel()) panel->OnAdComplete();
            break;
        case AdRewardType::AddCoins:
            wallet.Collect(500);
            break;
    }
}

void GameController::PayNoAdReward(AdRewardType type) {
    // Only the wheel and the bonus offer react to a video that ended without paying; the shop,
    // the skill picker and the HUD's coin reward simply end.
    if (type == AdRewardType::MoneyWheel) {
        if (UIController* ui = UIController::Instante; ui && ui->resultPanel) ui->resultPanel->FailAd();
    } else if (type == AdRewardType::BonusEntity) {
        if (BonusEntityPanel* panel = BonusPanel()) panel->OnAdFail();
    }
}

void GameController::GameResultInterstitials(ResultGameType type) {
    // The first two levels of a chapter stay free of interstitials.
    if (LevelController::Instante->currentLevel <= 1) return;
    if (MediationAds* ads = MediationAds::Instance)
        ads->ShowInterstitial(type == ResultGameType::Win ? "Win_Level" : "Lose_Level");
}

void GameController::Replay() {
    GameResultInterstitials(ResultGameType::Lose);
    StartCoroutine(LevelController::Instante->ReplayRoom());
}

void GameController::NextLevel() {
    GameResultInterstitials(ResultGameType::Win);
    StartCoroutine(LevelController::Instante->ToNextRoom());
}

}  // namespace vx
