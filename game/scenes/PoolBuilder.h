#pragma once
#include "engine/scene/Scene.h"
#include "game/core/BalanceSheet.h"
#include "game/core/Types.h"

namespace vx {

class ObjectPooling;

/// The coin colour, shared by the flying coins and the HUD's balance.
inline constexpr Color COIN_GOLD{1.0f, 0.80f, 0.20f, 1};

/// The body of a unit of `type` and `level`: agent, armature with its animated model, attack
/// anchor, step dust, the unit itself and its art. Health and damage come from `defaults` (the
/// bundled sheets); the downloaded table replaces them later.
ObjectTemplate UnitTemplate(EntityType type, int level, const BalanceTable& defaults);
/// A one-shot particle effect that hides itself when done.
ObjectTemplate EffectTemplate(const std::string& name, const std::string& effect, float duration,
                              Color color);
/// A unit's floating health bar.
ObjectTemplate HealthBarTemplate();
/// The coin and the orb a kill pays out, flying to the top bar.
ObjectTemplate FlyCoinTemplate();
ObjectTemplate ExperienceOrbTemplate();
/// The flying pictures of a new card and of a declined bonus unit (their sprite is set on use).
ObjectTemplate FlyCardTemplate();
ObjectTemplate FlyBonusEntityTemplate();

/// The "ObjectPooling" object with every unit body, the effects, the health bars, the coins and
/// the orbs.
ObjectPooling* BuildPool(Scene& scene, const BalanceTable& defaults);

}  // namespace vx
