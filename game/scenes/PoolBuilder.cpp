// The object pool of the game scene: the templates of every pooled object and their counts.
#include "game/scenes/PoolBuilder.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/battle/GameController.h"
#include "game/board/Entity.h"
#include "game/board/EntityAnimator.h"
#include "game/board/EntityHealthIndicator.h"
#include "game/core/BalanceRead.h"
#include "game/core/ObjectPooling.h"
#include "game/progression/ExperienceOrb.h"
#include "game/progression/FlyBonusEntity.h"
#include "game/progression/FlyCard.h"
#include "game/progression/FlyCoin.h"
#include "game/progression/PickupAppear.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SkillsBuilder.h"

namespace vx {
namespace {

/// How a unit of a type fights: fighters in melee, archers from range with an arrow.
struct UnitLook {
    // Copied to the unit's `stopDistance`; at 6.5 an archer's is nearly four times a fighter's
    // 1.7.
    float stopDistance;
    // Length of the attack clip. It goes into the shared controller, not into the unit.
    float attackLength;
    // The moment of the blow, counted within `attackLength`, so it has to stay below it: 0.75 of
    // 1.3 for archers, 0.5 of 0.95 for the rest.
    float blowTime;
    // Must equal the name of an effect entry that `BuildPool` adds.
    const char* attackVfx;
};

// Every type other than `Archer` gets the melee figures, so a new ranged type needs its own branch
// here.
UnitLook LookOf(EntityType type) {
    if (type == EntityType::Archer) return {6.5f, 1.3f, 0.75f, "ArrowVFX"};
    return {1.7f, 0.95f, 0.5f, "SlashVFX"};
}

// Shared recipe for small flying pictures; `Pickup` is the component that tells one kind from
// another.
template <class Pickup>
ObjectTemplate PickupTemplate(const std::string& name, const std::string& sprite, Color color) {
    ObjectTemplate t;
    t.name = name;
    t.rectTransform = true;
    // Sprite and colour are captured by value because `build` runs after this function has
    // returned, when the references would be dead.
    t.build = [sprite, color](GameObject& go) {
        static_cast<RectTransform*>(go.transform)->sizeDelta = {56, 56};
        auto* img = go.AddComponent<Image>();
        img->sprite = sprite;
        img->color = color;
        go.AddComponent<Pickup>();
        go.AddComponent<PickupAppear>();
    };
    return t;
}

}  // namespace

// Work is split in two: stats and controller are prepared once per tier here, while the `build`
// lambda makes the child objects and components for each copy. Whatever the lambda needs is
// captured by value, since it outlives this call.
ObjectTemplate UnitTemplate(EntityType type, int level, const BalanceTable& defaults) {
    ObjectTemplate t;
    t.name = EntityPoolName(type, level);
    // Built-in stats from the bundled sheets; the downloaded table replaces them.
    int health = 100, damage = 10;
    // The key is the type's name, then LVL, the level and the stat, so a level 3 unit's key ends
    // in "LVL3Health". Both stats have starting values, so they are defined before either read.
    ReadBalanceInt(defaults, fmt::format("{}LVL{}Health", ToString(type), level), health);
    ReadBalanceInt(defaults, fmt::format("{}LVL{}Damage", ToString(type), level), damage);
    // A controller never changes once made, so every copy of the tier plays from the same one
    // (each animator keeps its own state); one per copy cost a tenth of the game scene's start.
    UnitClips clips;
    clips.attackLength = LookOf(type).attackLength;
    clips.attackBlowTime = LookOf(type).blowTime;
    std::shared_ptr<const AnimatorController> controller = MakeUnitController(clips);
    // The captured shared pointer keeps the controller alive for as long as the template or any
    // copy of its lambda exists.
    t.build = [type, level, health, damage, controller](GameObject& go) {
        Scene& scene = *go.scene();
        UnitLook look = LookOf(type);
        auto* agent = go.AddComponent<NavAgent>();
        agent->radius = 0.55f;

        // `AddUnitArt` finds these children by the names "Armature" and "Model". With either
        // renamed, the shapes would land on the unit's root and posing would be switched off.
        GameObject* armature = scene.CreateObject("Armature", go.transform);
        GameObject* model = scene.CreateObject("Model", armature->transform);
        auto* anim = model->AddComponent<Animator>();
        anim->controller = controller;

        GameObject* anchor = scene.CreateObject("AttackAnchor", go.transform);
        // Relative to the unit's root: an archer's anchor is higher but closer to the body, a
        // fighter's lower and a full unit in front.
        anchor->transform->SetLocalPosition(type == EntityType::Archer ? Vector3{0, 1.3f, 0.6f}
                                                                       : Vector3{0, 1.0f, 1.0f});

        GameObject* dust = scene.CreateObject("StepDust", go.transform);
        auto* step = dust->AddComponent<ParticleSystem>();
        step->effect = "dust";
        step->loop = true;
        step->duration = 0.5f;

        auto* e = go.AddComponent<Entity>();
        e->entityType = type;
        e->entityLevel = level;
        e->health = health;
        e->damage = damage;
        e->stopDistance = look.stopDistance;
        e->stepVFX = step;
        e->attackVfxName = look.attackVfx;
        e->attackVfxAnchor = {anchor->transform};
        e->armature = armature->transform;
        // Sits on the model beside the `Animator`, so it is handed the unit on the root
        // explicitly.
        model->AddComponent<EntityAnimator>()->entity = e;
        // Has to come last: it fetches the `Entity` and the `Animator` with `GetComponent` and
        // keeps the pointers. Called earlier it would store null, and the art would take no notice
        // of side, death or animation state.
        AddUnitArt(go, type, level);
    };
    return t;
}

// The last two flags make the effect reusable: enabling the object plays it, and finishing
// disables it, ready for the next use.
ObjectTemplate EffectTemplate(const std::string& name, const std::string& effect, float duration,
                              Color color) {
    ObjectTemplate t;
    t.name = name;
    t.build = [effect, duration, color](GameObject& go) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->effect = effect;
        ps->duration = duration;
        ps->color = color;
        ps->playOnEnable = true;
        ps->disableWhenDone = true;
    };
    return t;
}

// The indicator component sits on the root while both images hang under the child "Bar". Switching
// off that child hides the bar and leaves the component's own object active.
ObjectTemplate HealthBarTemplate() {
    ObjectTemplate t;
    t.name = "HealthIndicator";
    // Needed for the casts to `RectTransform` in `build`, which are unchecked.
    t.rectTransform = true;
    t.build = [](GameObject& go) {
        Scene& scene = *go.scene();
        static_cast<RectTransform*>(go.transform)->sizeDelta = {110, 16};
        GameObject* visible = scene.CreateObject("Bar", go.transform, true);
        static_cast<RectTransform*>(visible->transform)->sizeDelta = {110, 16};
        auto* back = visible->AddComponent<Image>();
        back->color = {0, 0, 0, 0.6f};
        GameObject* fillObj = scene.CreateObject("Fill", visible->transform, true);
        // Four units smaller than the backing in each direction, so a centred fill leaves a dark
        // rim of 2 on every side.
        static_cast<RectTransform*>(fillObj->transform)->sizeDelta = {106, 12};
        auto* fill = fillObj->AddComponent<Image>();
        fill->fillAmount = 1;
        // The fill shrinks along its width; an amount of 0.5 shows half of the 106 units.
        fill->fillMethod = Image::FillMethod::Horizontal;
        auto* bar = go.AddComponent<EntityHealthIndicator>();
        // Just above the level badge of our tallest figures (about 2.8 units at level 10).
        bar->offset = {0, 3.0f, 0};
        bar->img = fill;
        bar->tr = go.transform;
        bar->indicator = visible;
    };
    return t;
}

ObjectTemplate FlyCoinTemplate() {
    return PickupTemplate<FlyCoin>("FlyCoin", "coin", COIN_GOLD);
}

ObjectTemplate ExperienceOrbTemplate() {
    return PickupTemplate<ExperienceOrb>("ExperienceOrb", "orb", {0.45f, 0.75f, 1, 1});
}

ObjectTemplate FlyCardTemplate() {
    ObjectTemplate t;
    t.name = "FlyCard";
    t.rectTransform = true;
    // Built without `PickupTemplate`: it is larger, has no sprite yet and gets no `PickupAppear`.
    // White leaves the colours of a later sprite unchanged.
    t.build = [](GameObject& go) {
        static_cast<RectTransform*>(go.transform)->sizeDelta = {200, 280};
        go.AddComponent<Image>()->color = Color::White();
        go.AddComponent<FlyCard>();
    };
    return t;
}

ObjectTemplate FlyBonusEntityTemplate() {
    ObjectTemplate t;
    t.name = "FlyBonusEntity";
    t.rectTransform = true;
    t.build = [](GameObject& go) {
        static_cast<RectTransform*>(go.transform)->sizeDelta = {300, 300};
        go.AddComponent<Image>()->color = Color::White();
        go.AddComponent<FlyBonusEntity>();
    };
    return t;
}

// Fills the pool's list of entries, each made of a name, a template, a starting count and an empty
// list. The name in the entry and the one inside its template are kept the same throughout.
ObjectPooling* BuildPool(Scene& scene, const BalanceTable& defaults) {
    GameObject* poolObj = scene.CreateObject("ObjectPooling");
    auto* pool = poolObj->AddComponent<ObjectPooling>();
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        for (int level = 1; level <= GameController::MAX_ENTITY_LEVEL; ++level) {
            // Enough bodies for a full board and a full enemy side of the low levels; the pool
            // grows by itself beyond that.
            int count = level <= 3 ? 12 : 8;
            // `EntityPoolName` is also what `UnitTemplate` uses for the template's name, so the
            // two cannot drift apart.
            pool->_objectToPool.push_back(
                {EntityPoolName(type, level), UnitTemplate(type, level, defaults), count, {}});
        }
    }
    pool->_objectToPool.push_back(
        {"CloudVFX", EffectTemplate("CloudVFX", "cloud", 0.6f, {1, 1, 1, 0.9f}), 4, {}});
    // "SlashVFX" and "ArrowVFX" are the names `LookOf` gives to units; rename them in both places
    // together.
    pool->_objectToPool.push_back(
        {"SlashVFX", EffectTemplate("SlashVFX", "slash", 0.25f, {1, 0.95f, 0.8f, 1}), 24, {}});
    pool->_objectToPool.push_back(
        {"ArrowVFX", EffectTemplate("ArrowVFX", "arrow", 0.35f, {0.9f, 0.8f, 0.5f, 1}), 24, {}});
    pool->_objectToPool.push_back({"HealthIndicator", HealthBarTemplate(), 30, {}});
    pool->_objectToPool.push_back({"FlyCoin", FlyCoinTemplate(), 60, {}});
    pool->_objectToPool.push_back({"ExperienceOrb", ExperienceOrbTemplate(), 40, {}});
    // Appends to the same list, so the pool component must already exist.
    AddSkillPoolEntries(*pool);
    pool->_objectToPool.push_back({"FlyCard", FlyCardTemplate(), 2, {}});
    pool->_objectToPool.push_back({"FlyBonusEntity", FlyBonusEntityTemplate(), 2, {}});
    return pool;
}

}  // namespace vx
