#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/SaveData.h"
#include "game/core/Types.h"
#include "game/skills/SkillActive.h"
#include "game/skills/SkillBook.h"
#include "game/skills/SkillEffects.h"
#include "game/skills/SkillPassive.h"

namespace vx {

class AddSkillButton;
class HorizontalLayoutGroup;
class Image;
class SkillButton;

/// The player's skills in the game scene. What is owned, at which level and within which caps
/// is its SkillBook; this part runs the skill picker (a free choice on every new player level,
/// then the other cards for rewarded videos; a whole rewarded offer at the start of a chapter),
/// keeps the skill bar and the owned-skill icons, restores the saved skills, and runs the
/// active skills' effects, so that resetting the skills or starting a fight cuts them off.
class SkillsController : public Behaviour, public SkillBook {
public:
    HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;  // the picker's row of cards
    GameObject* addSkillPanel = nullptr;                     // the picker
    GameObject* noThanksButton = nullptr;
    GameObject* newLevelTitle = nullptr;
    std::vector<SkillButton*> allSkillButtons;
    std::vector<AddSkillButton*> allAddSkillButtons;
    std::vector<Image*> skillIcons;  // a small icon per owned skill
    /// Where a flying icon is drawn: above the picker and the fight panel alike (falls back to
    /// the fight panel when unset).
    Transform* flyingLayer = nullptr;
    AddSkillButton* lastCollectedSkill = nullptr;
    SkillType adSkillType = SkillType::Active_meteor;
    SkillActiveType adSkillActiveType = SkillActiveType::Active;
    AddSkillButton* adAddSkillButton = nullptr;

    /// The effects of the active skills in the running battle.
    SkillEffects effects;

    SkillsController();
    ~SkillsController() override;

    void Awake() override;
    void Update() override;

    /// A new player level was reached: a free choice of skills.
    void ReceiveNewLevel();
    /// Opens the picker with a fresh offer; `isReward` makes every card ask for a rewarded ad.
    /// With nothing to offer the pending level is dropped and nothing opens.
    void SelectSkills(bool isReward);
    /// Takes an active skill (a card's click, a paid-out ad). `btn` is the card, or null.
    void AddActiveSkill(SkillType type, bool isReward, AddSkillButton* btn, bool spawnFlySkill);
    /// Takes a passive skill (a card's click, a paid-out ad). `btn` is the card, or null.
    void AddPassiveSkill(SkillType type, bool isReward, AddSkillButton* btn, bool spawnFlySkill);
    /// A rewarded video asked for by a card has paid out: grants that card's skill and closes
    /// the picker.
    void OnAdComplete();
    /// The picker's decline button.
    void NoThanks();
    /// Drops every skill and cuts off every running effect (chapter change, load).
    void ResetSkills();
    /// Makes every skill ready and cuts off every running effect (start of each fight).
    void ResetCooldown();

    void OnBalanceLoaded(const BalanceTable& data);
    void OnDataLoaded(SaveData data);

    /// Whether the picker is open (state dumps, tests).
    bool PickerOpen() const;
    /// The skill bar button holding `skill`, or null.
    SkillButton* ButtonOf(const SkillActive* skill) const;
    /// Seconds of fight left until `skill` is ready again (0 when ready), with the cooldown
    /// reduction as it stands.
    float CooldownLeft(const SkillActive* skill) const;

private:
    /// Makes `skill` owned, or one level higher; gives a newly owned active skill a button.
    void GrantActive(SkillActive* skill);
    void GrantPassive(SkillPassive* skill);
    /// The start of taking a skill from a card: sends the card's skill flying to the bar, and
    /// for a reward card asks for the video (true: the skill is granted when it pays out).
    bool BeginTaking(SkillType type, SkillActiveType kind, bool isReward, AddSkillButton* btn,
                     bool spawnFlySkill);
    /// Closes a choice: resumes the game and opens the next pending choice, or the ad offer.
    void CloseChoice();
    void SetRowLayout(float left, float spacing, float right);
    /// The asset a card offers, or null.
    Skill* AssetOf(const AddSkillButton* card) const;
    /// Hides the offer's cards whose skill can no longer be taken (a cap reached by the pick
    /// just made); false when no card is left to show.
    bool HideCardsThatCannotBeTaken();
    void UpdateSkillIcons();
    /// Ends every running effect and routine, and lifts the army's protection.
    void StopEverything();
    Routine SpawnFlyingSkill(AddSkillButton* btn);
    Routine AdSkills();

    Coroutine adSkillsRoutine_;
};

}  // namespace vx
