#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace vx {

/// The ten looks (tiers) of the two unit kinds, as low-poly parts: the one description that the
/// figures on the board and the card portraits are both drawn from, so a card always shows the
/// unit it stands for.
///
/// A tier changes in several ways at once, so that neighbouring levels differ at a glance even
/// at the board's size: the figure grows, the armour goes from cloth through leather, mail and
/// plate to gold, the head gear changes (bare head, cap, helmets, horns, wings, crown; for the
/// archer hoods and hats), the weapon changes (club, swords, axes, hammer, great sword; short
/// bow, long bow, crossbow, great bow), and capes, plumes and crests come with rank.
///
/// Parts painted in the side's colour ("team" parts) take the player's or the enemy's hue, so
/// an enemy of a tier wears the same gear in its own colours.
namespace unit_model {

/// How a part is coloured.
enum class Paint {
    Team,  // the side's colour for this tier, scaled by `shade`
    Fixed  // `color` as it is (skin, wood, iron, gold, ...)
};

struct Part {
    MeshPrimitive primitive = MeshPrimitive::Box;
    Vector3 size;
    Vector3 offset;
    Vector3 euler;  // degrees
    Paint paint = Paint::Fixed;
    float shade = 1;
    Color color = Color::White();
    /// A team part's material: its colour is mixed this far (0..1) toward `tint`.
    Color tint = Color::White();
    float tintAmount = 0;
    /// Sorted as one at this point (see MeshShape::sortAtPoint) when set.
    bool sortAtPoint = false;
    Vector3 sortPoint;
};

/// A tier's figure, one unit tall-ish at scale 1 and already scaled for its level: feet at
/// y = 0, facing +z (the enemy's side), right hand toward +x.
struct Model {
    std::vector<Part> parts;
    int badgePart = 0;  // the part that carries the level badge (the body)
    float top = 2;      // height of the figure's highest point
};

/// The tier of a fighter (archer = false) or an archer of `level` (clamped to 1..10).
const Model& Get(bool archer, int level);

/// Size factor of a figure of this level (1 at level 1 is the smallest).
float Scale(int level);

/// The side's colour of a tier: the player's blue fighters and green archers, the enemy's red
/// fighters and orange archers; lighter at low levels, deep and saturated at level 10. `hue`
/// in degrees; see TeamHue.
Color TeamColor(float hue, int level);
/// The hue of a kind on a side.
float TeamHue(bool archer, bool enemy);
/// A part's colour on a side whose colour for the tier is `team`.
Color PartColor(const Part& part, Color team);

}  // namespace unit_model
}  // namespace vx
