#include "game/skills/SkillsController.h"

#include <algorithm>

#include "engine/core/Rounding.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/ads/Advertising.h"
#include "game/ads/MediationAds.h"
#include "game/board/Entity.h"
#include "game/core/BattleState.h"
#include "game/core/DebugBalance.h"
#include "game/core/HudPanels.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SaveLoad.h"
#include "game/progression/PlayerLevelController.h"
#include "game/skills/AddSkillButton.h"
#include "game/skills/FlyingSkill.h"
#include "game/skills/SkillButton.h"

namespace vx {

namespace {

// The card row: three cards 15 apart; after a pick the two others slide together.
constexpr float ROW_SPACING = 15;
constexpr float GAP_OPEN = 300;
constexpr float ROW_CLOSED_SPACING = -200;
constexpr float SLIDE_SPEED = 1.5f;  // slide progress per second of fixed step, per rendered frame
constexpr float FLY_ICON_WAIT = 0.45f;

PlayerLevelController* PlayerLevel() {
    BattleState* game = BattleState::Instante;
    return game ? game->playerLevelController : nullptr;
}

// A pending level-up answered. The count never goes below zero: a rewarded skill taken after the
// last choice must not swallow the player's next level-up.
void LowerPendingLevels() {
    if (PlayerLevelController* p = PlayerLevel())
        p->recievedNewLevels = std::max(0, p->recievedNewLevels - 1);
}

}  // namespace

SkillsController::SkillsController() = default;

SkillsController::~SkillsController() = default;

void SkillsController::Awake() {
    DebugBalance::onLoaded().Subscribe(this, [this](const BalanceTable& t) { OnBalanceLoaded(t); });
    SaveLoad::onLoaded().Subscribe(
        this, [this](::vx::SaveData d) { OnDataLoaded(std::move(d)); }, SaveLoad::LOAD_SKILLS);
}

void SkillsController::Update() {
    effects.Advance(Time::deltaTime());
}

void SkillsController::ReceiveNewLevel() {
    SelectSkills(false);
}

Skill* SkillsController::AssetOf(const AddSkillButton* card) const {
    if (!card) return nullptr;
    if (card->activeType == SkillActiveType::Passive) return FindPassive(card->skillType);
    return FindActive(card->skillType);
}

bool SkillsController::HideCardsThatCannotBeTaken() {
    bool any = false;
    for (AddSkillButton* card : allAddSkillButtons) {
        if (!card || card == lastCollectedSkill || !card->gameObject->activeSelf()) continue;
        if (CanTake(AssetOf(card))) {
            any = true;
        } else {
            // The pick just made reached a cap (a third active skill) or the top level: this card
            // would sell a skill that could never be used.
            card->gameObject->SetActive(false);
        }
    }
    return any;
}

void SkillsController::SetRowLayout(float left, float spacing, float right) {
    if (!horizontalLayoutGroup) return;
    horizontalLayoutGroup->paddingLeft = left;
    horizontalLayoutGroup->spacing = spacing;
    horizontalLayoutGroup->paddingRight = right;
}

void SkillsController::SelectSkills(bool isReward) {
    if (lastCollectedSkill) {
        SetActiveIfPresent(lastCollectedSkill->gameObject, true);
        lastCollectedSkill = nullptr;
    }
    // A slide still closing the row of a declined ad offer would pull the new cards together.
    if (adSkillsRoutine_) {
        StopCoroutine(adSkillsRoutine_);
        adSkillsRoutine_ = {};
    }
    SetRowLayout(0, ROW_SPACING, 0);
    const std::vector<Skill*> offer = GetNewSkills(3);
    if (offer.empty()) {
        // Nothing can be taken: the pending level is dropped and nothing opens.
        LowerPendingLevels();
        return;
    }
    Time::timeScale() = 0;
    SetActiveIfPresent(addSkillPanel, true);
    for (size_t i = 0; i < allAddSkillButtons.size(); ++i) {
        AddSkillButton* card = allAddSkillButtons[i];
        if (!card) continue;
        if (i < offer.size()) {
            SetActiveIfPresent(card->gameObject, true);
            card->Initialize(offer[i]);
            card->SetReward(isReward);
        } else {
            SetActiveIfPresent(card->gameObject, false);
        }
    }
    SetActiveIfPresent(noThanksButton, isReward);
    SetActiveIfPresent(newLevelTitle, !isReward);
}

void SkillsController::GrantActive(SkillActive* skill) {
    if (OwnsActive(skill)) {
        // Its button keeps the stars it got when the skill was first owned.
        skill->currentLevel += 1;
        return;
    }
    currentActiveSkills.push_back(skill);
    skill->currentLevel += 1;
    for (SkillButton* button : allSkillButtons) {
        if (!button || button->gameObject->activeSelf()) continue;
        button->gameObject->SetActive(true);
        button->Initialize(skill);
        // A skill just gained is ready to use, also when it comes in the middle of a fight, and
        // the button drops whatever look its previous skill left on it.
        button->ResetCooldown();
        break;
    }
}

void SkillsController::GrantPassive(SkillPassive* skill) {
    if (!OwnsPassive(skill)) currentPassiveSkills.push_back(skill);
    skill->currentLevel += 1;
    if (skill->skillType != SkillType::Passive_HPBoost) return;
    // Living units keep their share of their unboosted health (at most all of it), applied to
    // the newly boosted maximum.
    BattleState* game = BattleState::Instante;
    if (!game) return;
    const float m = skill->GetMultiplier();
    for (Entity* unit : game->playerArmy) {
        if (!unit || unit->isDeath) continue;
        const int main = unit->GetMainHealth();
        if (main <= 0) continue;
        const float h = static_cast<float>(main);
        const float share = Mathf::Clamp01(static_cast<float>(unit->currentHealth) / h);
        unit->SetHealth(RoundToInt(m * h * share));
    }
}

bool SkillsController::BeginTaking(SkillType type, SkillActiveType kind, bool isReward, AddSkillButton* btn,
                                   bool spawnFlySkill) {
    if (spawnFlySkill && !isReward) StartCoroutine(SpawnFlyingSkill(btn));
    BattleState* game = BattleState::Instante;
    if (!isReward || !game || !game->canUseRewardAd) return false;
    if (Advertising::Instante && !Advertising::Instante->CheckAd()) {
        // No video to show: say so, as the shop and the wheel do, and keep the offer open; the
        // card is neither granted nor spent.
        if (HudPanels* ui = HudPanels::Instante) SetActiveIfPresent(ui->noAdInfo, true);
        return true;
    }
    // The skill waits for the video: OnAdComplete grants what is remembered here.
    adAddSkillButton = btn;
    adSkillType = type;
    adSkillActiveType = kind;
    if (MediationAds* ads = MediationAds::Instance) ads->ShowRewardedAd("add_skill", AdRewardType::GetSkill);
    return true;
}

void SkillsController::AddActiveSkill(SkillType type, bool isReward, AddSkillButton* btn,
                                      bool spawnFlySkill) {
    if (BeginTaking(type, SkillActiveType::Active, isReward, btn, spawnFlySkill)) return;
    // A card's skill is taken once, however often it is clicked.
    if (btn && btn == lastCollectedSkill) return;
    lastCollectedSkill = btn;
    // A skill beyond the cap would have no use and would be dropped at the next start.
    if (SkillActive* skill = FindActive(type); skill && CanTake(skill)) GrantActive(skill);
    CloseChoice();
    SaveLoad::SaveData();
}

void SkillsController::AddPassiveSkill(SkillType type, bool isReward, AddSkillButton* btn,
                                       bool spawnFlySkill) {
    if (BeginTaking(type, SkillActiveType::Passive, isReward, btn, spawnFlySkill)) return;
    if (btn && btn == lastCollectedSkill) return;
    lastCollectedSkill = btn;
    if (SkillPassive* skill = FindPassive(type); skill && CanTake(skill)) GrantPassive(skill);
    if (isReward) {
        // No video could be asked for: the skill is granted directly and the offer stays open,
        // with the cards this grant put beyond a cap taken away.
        SaveLoad::SaveData();
        if (!HideCardsThatCannotBeTaken()) NoThanks();
        return;
    }
    CloseChoice();
    SaveLoad::SaveData();
}

void SkillsController::CloseChoice() {
    Time::timeScale() = 1;
    SetActiveIfPresent(addSkillPanel, false);
    LowerPendingLevels();
    PlayerLevelController* p = PlayerLevel();
    if (!p || p->recievedNewLevels <= 0) {
        if (adSkillsRoutine_) StopCoroutine(adSkillsRoutine_);
        adSkillsRoutine_ = StartCoroutine(AdSkills());
    } else {
        SelectSkills(false);
    }
}

void SkillsController::OnAdComplete() {
    if (lastCollectedSkill) SetActiveIfPresent(lastCollectedSkill->gameObject, true);
    if (adSkillActiveType == SkillActiveType::Passive) {
        AddPassiveSkill(adSkillType, false, adAddSkillButton, true);
    } else {
        AddActiveSkill(adSkillType, false, adAddSkillButton, true);
    }
    if (adSkillsRoutine_) {
        StopCoroutine(adSkillsRoutine_);
        adSkillsRoutine_ = {};
    }
    Time::timeScale() = 1;
    SetActiveIfPresent(addSkillPanel, false);
    SetRowLayout(0, ROW_SPACING, 0);
}

void SkillsController::NoThanks() {
    Time::timeScale() = 1;
    SetActiveIfPresent(addSkillPanel, false);
}

void SkillsController::StopEverything() {
    // A protection cut short must not leave the army invulnerable.
    if (BattleState* game = BattleState::Instante) {
        for (Entity* unit : game->playerArmy) {
            if (unit) unit->lockTakeDamage = false;
        }
    }
    effects.StopAll();
    StopAllCoroutines();
    adSkillsRoutine_ = {};
}

void SkillsController::ResetSkills() {
    for (Image* icon : skillIcons) {
        if (icon) SetActiveIfPresent(icon->gameObject, false);
    }
    ForgetOwned();
    for (SkillButton* button : allSkillButtons) {
        if (button) SetActiveIfPresent(button->gameObject, false);
    }
    StopEverything();
    UpdateSkillIcons();
}

void SkillsController::ResetCooldown() {
    for (SkillButton* button : allSkillButtons) {
        if (button) button->ResetCooldown();
    }
    StopEverything();
    // A fight started while a taken skill's icon was still flying: the row shows it all the same.
    UpdateSkillIcons();
}

void SkillsController::UpdateSkillIcons() {
    const size_t a = currentActiveSkills.size();
    for (size_t i = 0; i < a && i < skillIcons.size(); ++i) {
        if (!skillIcons[i]) continue;
        skillIcons[i]->sprite = currentActiveSkills[i]->icon;
        SetActiveIfPresent(skillIcons[i]->gameObject, true);
    }
    for (size_t j = 0; j < currentPassiveSkills.size() && a + j < skillIcons.size(); ++j) {
        if (!skillIcons[a + j]) continue;
        skillIcons[a + j]->sprite = currentPassiveSkills[j]->icon;
        SetActiveIfPresent(skillIcons[a + j]->gameObject, true);
    }
}

Routine SkillsController::SpawnFlyingSkill(AddSkillButton* btn) {
    ObjectPooling* pool = ObjectPooling::Instante;
    GameObject* icon = pool ? pool->GetObject("FlyingSkill", true) : nullptr;
    FlyingSkill* flying = icon ? icon->GetComponent<FlyingSkill>() : nullptr;
    if (flying) {
        HudPanels* ui = HudPanels::Instante;
        // Drawn on its own layer on top of the HUD: the picker reopens as the ad offer at once,
        // and the chapter offer opens in the lobby, where the fight panel is hidden.
        Transform* layer =
            flyingLayer ? flyingLayer : (ui && ui->inGamePanel ? ui->inGamePanel->transform : nullptr);
        if (layer && flying->tr) flying->tr->SetParent(layer, false);
        RectTransform* from = btn ? dynamic_cast<RectTransform*>(btn->transform) : nullptr;
        const std::string sprite = btn && btn->iconImg ? btn->iconImg->sprite : std::string();
        flying->Initialized(from, ui ? ui->flyingSkill : nullptr, sprite);
    }
    co_await WaitForSecondsRealtime{FLY_ICON_WAIT};
    UpdateSkillIcons();
}

Routine SkillsController::AdSkills() {
    // The other cards were drawn before the pick: one that the pick put beyond a cap is not
    // offered, and with none left the offer does not open.
    if (!HideCardsThatCannotBeTaken()) co_return;
    Time::timeScale() = 0;
    SetActiveIfPresent(addSkillPanel, true);
    size_t b = 0;
    for (size_t i = 0; i < allAddSkillButtons.size(); ++i) {
        AddSkillButton* card = allAddSkillButtons[i];
        if (!card) continue;
        if (card != lastCollectedSkill) {
            card->SetReward(true);
        } else {
            b = i;
        }
    }
    SetActiveIfPresent(noThanksButton, true);
    SetActiveIfPresent(newLevelTitle, false);
    if (lastCollectedSkill) SetActiveIfPresent(lastCollectedSkill->gameObject, false);

    // Open the gap where the taken card was, then close it frame by frame; the slide advances
    // per rendered frame, so it runs while the game is paused.
    if (b == 0) SetRowLayout(GAP_OPEN, ROW_SPACING, 0);
    if (b == 1) SetRowLayout(0, GAP_OPEN + ROW_SPACING, 0);
    if (b == 2) SetRowLayout(0, ROW_SPACING, GAP_OPEN);
    for (float t = 0; t <= 1;) {
        const float s = Mathf::Clamp01(t);
        if (horizontalLayoutGroup) {
            if (b == 0) {
                horizontalLayoutGroup->paddingLeft = static_cast<float>(RoundToInt(GAP_OPEN - GAP_OPEN * s));
                horizontalLayoutGroup->spacing = ROW_SPACING + (ROW_CLOSED_SPACING - ROW_SPACING) * s;
            } else if (b == 1) {
                horizontalLayoutGroup->spacing =
                    GAP_OPEN + ROW_SPACING + (ROW_CLOSED_SPACING - GAP_OPEN - ROW_SPACING) * s;
            } else {
                horizontalLayoutGroup->paddingRight = static_cast<float>(RoundToInt(GAP_OPEN - GAP_OPEN * s));
                horizontalLayoutGroup->spacing = ROW_SPACING + (ROW_CLOSED_SPACING - ROW_SPACING) * s;
            }
        }
        t += SLIDE_SPEED * Time::fixedDeltaTime();
        co_await WaitForEndOfFrame{};
    }
    SetRowLayout(0, ROW_CLOSED_SPACING, 0);
}

SkillButton* SkillsController::ButtonOf(const SkillActive* skill) const {
    for (SkillButton* button : allSkillButtons) {
        if (button && button->skill == skill && button->gameObject->activeSelf()) return button;
    }
    return nullptr;
}

float SkillsController::CooldownLeft(const SkillActive* skill) const {
    const SkillButton* button = ButtonOf(skill);
    if (!skill || (button && button->canUse)) return 0;
    const float effective = skill->EffectiveCooldown(GetMultiplier(SkillType::Passive_CooldownReduction));
    return std::max(0.0f, effective - skill->currentCooldownTime);
}

bool SkillsController::PickerOpen() const {
    return addSkillPanel && addSkillPanel->activeInHierarchy();
}

void SkillsController::OnBalanceLoaded(const BalanceTable& data) {
    TakeBalance(data);
}

void SkillsController::OnDataLoaded(SaveData saveData) {
    ResetSkills();
    // Saved skills are re-applied straight onto the assets and the skill bar, level by level, as
    // the add operations would grant them, but without their picker steps: no card is compared
    // or remembered, no choice is closed, the pending-level counter and the time scale are left
    // alone, and nothing is saved from inside the load broadcast (the other managers may not have
    // restored their part of the record yet). Records beyond the caps, of unknown skills or of
    // the wrong kind are skipped; a level above what the balance now holds is kept within it.
    for (const SkillData& record : saveData.activeSkills) {
        SkillActive* skill = FindActive(record.skillType);
        if (!skill || OwnsActive(skill)) continue;
        if (static_cast<int>(currentActiveSkills.size()) >= maxActiveSkillCount) continue;
        const int level = std::clamp(record.level, 1, std::max(1, skill->maxLevel));
        for (int l = 0; l < level; ++l) GrantActive(skill);
        // A restored skill's button shows the level it was saved at.
        if (SkillButton* button = ButtonOf(skill)) button->Initialize(skill);
    }
    for (const SkillData& record : saveData.passiveSkills) {
        SkillPassive* skill = FindPassive(record.skillType);
        if (!skill || OwnsPassive(skill)) continue;
        if (static_cast<int>(currentPassiveSkills.size()) >= maxPassiveSkillCount) continue;
        const int level = std::clamp(record.level, 1, std::max(1, skill->maxLevel));
        for (int l = 0; l < level; ++l) GrantPassive(skill);
    }
    UpdateSkillIcons();
}

}  // namespace vx
