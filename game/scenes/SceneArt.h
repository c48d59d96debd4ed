#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UnitModel.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace vx {

class Animator;
class Entity;
class MergeSlot;
class MeshShape;

/// The look of the game's world, made of the engine's low-poly shapes: units, board, enemy
/// cells and the thirty rooms. Every unit type has its own silhouette (fighter: square body,
/// shield and weapon; archer: round body, hood and bow) and ten tiers of gear, size and colour
/// (unit_model::Get), and carries its level number. The player's side is blue (fighters) and
/// green (archers), the enemy's red and orange.
namespace art {

/// Body colour of a unit: pale at level 1, deep at level 10.
Color UnitColor(EntityType type, int level, bool enemy);
/// Size factor of a unit of this level.
float UnitScale(int level);
/// Height of a unit's level badge above its feet, in world units: just over its tier's gear.
float BadgeHeight(EntityType type, int level);

}  // namespace art

/// Dresses a unit body (a pool template copy): the shapes go on its "Armature/Model" child
/// (on the unit itself when there is none), with a UnitArt that poses and colours them.
void AddUnitArt(GameObject& unit, EntityType type, int level);
/// A board cell: a flat tile tinted by the cell's material (MergeSlot::_meshRenderer), brighter
/// while it shows the dotted (highlighted) picture. `slot` must live as long as the cell.
void AddCellArt(GameObject& cell, const MergeSlot& slot);
/// The surface under the board's cells.
void AddBoardArt(GameObject& boardSurface, Vector3 size);
/// A faint tile marking an enemy cell.
void AddEnemySlotArt(GameObject& slot);
/// Floor, walls with a doorway toward the next room, and props, themed by the room's part of
/// the game (Factory, Junk, Park) and varied by its number.
void AddRoomArt(GameObject& room, LocationName name);

/// Poses a unit's model from its animation state (breathing, walking bob, the lunge of a blow,
/// falling when dead, shrinking into a merge) and colours it for the side it fights on. Only a
/// picture needs either, so both are done right before the world is drawn (DrawPreparation).
class UnitArt : public Behaviour {
public:
    struct Part {
        MeshShape* shape;
        const unit_model::Part* model;  // the tier's part: how its colour follows the side's
    };

    Entity* entity = nullptr;
    Animator* animator = nullptr;
    EntityType type = EntityType::Fighter;
    int level = 1;
    std::vector<Part> tinted;  // parts coloured by side and level
    MeshShape* badge = nullptr;
    bool poseModel = true;  // moves its own object (the model under the unit's armature)

    ~UnitArt() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Colours and poses the model for the current animation state and time.
    void Pose();

private:
    /// Whether the unit is on the enemy's side now.
    bool OnEnemySide() const;
    int side_ = -1;  // the side the parts are coloured for (0 player, 1 enemy, -1 not yet)
    // The pose's clock: game seconds since the model was last enabled, read from the game's time
    // when a picture is drawn (nothing needs it in the frames between).
    float Clock() const;
    double enabledAt_ = 0;  // game time when it was last enabled
    int poseState_ = -1;    // the animation state posed last
    float stateSince_ = 0;  // Clock() when it began
};

}  // namespace vx
