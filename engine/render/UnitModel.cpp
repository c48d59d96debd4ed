#include "engine/render/UnitModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vx::unit_model {
namespace {

// Materials of the gear, from the recruit's cloth to the hero's gold.
constexpr Color SKIN{0.96f, 0.80f, 0.66f, 1};
constexpr Color HAIR{0.36f, 0.22f, 0.12f, 1};
constexpr Color LEATHER{0.50f, 0.32f, 0.18f, 1};
constexpr Color DARK_LEATHER{0.32f, 0.21f, 0.13f, 1};
constexpr Color WOOD{0.55f, 0.36f, 0.18f, 1};
constexpr Color IRON{0.45f, 0.47f, 0.50f, 1};
constexpr Color STEEL{0.80f, 0.84f, 0.90f, 1};
constexpr Color BLACK_STEEL{0.20f, 0.21f, 0.25f, 1};
constexpr Color GOLD{1.0f, 0.78f, 0.22f, 1};
constexpr Color BONE{0.95f, 0.92f, 0.80f, 1};
constexpr Color WHITE{0.97f, 0.97f, 0.99f, 1};
constexpr Color STRING{0.92f, 0.90f, 0.80f, 1};
constexpr Color GLOW{1.0f, 0.96f, 0.62f, 1};

using P = MeshPrimitive;

struct Builder {
    Model model;
    Part& Add(P primitive, Vector3 size, Vector3 offset, Color color, Vector3 euler = {}) {
        Part p;
        p.primitive = primitive;
        p.size = size;
        p.offset = offset;
        p.euler = euler;
        p.color = color;
        model.parts.push_back(p);
        return model.parts.back();
    }
    Part& Team(P primitive, Vector3 size, Vector3 offset, float shade, Vector3 euler = {}) {
        Part& p = Add(primitive, size, offset, Color::White(), euler);
        p.paint = Paint::Team;
        p.shade = shade;
        return p;
    }
    /// A team part of a material: the side's colour mixed toward the material's.
    Part& Team(P primitive, Vector3 size, Vector3 offset, float shade, Color tint, float amount) {
        Part& p = Team(primitive, size, offset, shade);
        p.tint = tint;
        p.tintAmount = amount;
        return p;
    }
    /// The figure scaled for its level, its highest point measured.
    Model Finish(float k) {
        float top = 0;
        for (Part& p : model.parts) {
            p.size = p.size * k;
            p.offset = p.offset * k;
            p.sortPoint = p.sortPoint * k;
            top = std::max(top, p.offset.y + 0.5f * std::max(p.size.y, 0.0f));
        }
        model.top = top;
        return model;
    }
};

/// A cape hangs on the back: drawn after the body seen from behind, before it from the front.
void Cape(Part& cape) {
    cape.sortAtPoint = true;
    cape.sortPoint = cape.offset + Vector3{0, 0, -0.6f};
}

// ---- fighters ----

void FighterHelmet(Builder& b, int level) {
    switch (level) {
        case 1:  // bare head, a mop of hair
            b.Add(P::Box, {0.42f, 0.12f, 0.42f}, {0, 1.52f, -0.02f}, HAIR);
            break;
        case 2:  // a leather cap
            b.Add(P::Cylinder, {0.47f, 0.16f, 0.47f}, {0, 1.52f, 0}, LEATHER);
            break;
        case 3:  // an iron kettle hat with its wide brim
            b.Add(P::Cylinder, {0.45f, 0.2f, 0.45f}, {0, 1.55f, 0}, IRON);
            b.Add(P::Cylinder, {0.78f, 0.04f, 0.78f}, {0, 1.47f, 0}, IRON);
            break;
        case 4:  // a steel pot helm over the whole head
            b.Add(P::Cylinder, {0.48f, 0.42f, 0.48f}, {0, 1.42f, 0}, STEEL);
            break;
        case 5:  // a great helm with the first crest
            b.Add(P::Box, {0.48f, 0.44f, 0.48f}, {0, 1.42f, 0}, STEEL);
            b.Team(P::Box, {0.1f, 0.24f, 0.5f}, {0, 1.74f, -0.02f}, 1.3f);
            break;
        case 6:  // the great helm with a plume
            b.Add(P::Box, {0.5f, 0.46f, 0.5f}, {0, 1.42f, 0}, STEEL);
            b.Team(P::Cone, {0.26f, 0.5f, 0.26f}, {0, 1.88f, -0.04f}, 1.35f);
            break;
        case 7:  // a horned helm
            b.Add(P::Box, {0.5f, 0.46f, 0.5f}, {0, 1.42f, 0}, IRON);
            b.Add(P::Cone, {0.14f, 0.46f, 0.14f}, {-0.32f, 1.74f, 0}, BONE, {0, 0, 32});
            b.Add(P::Cone, {0.14f, 0.46f, 0.14f}, {0.32f, 1.74f, 0}, BONE, {0, 0, -32});
            break;
        case 8:  // a winged helm
            b.Add(P::Box, {0.5f, 0.46f, 0.5f}, {0, 1.42f, 0}, STEEL);
            b.Add(P::Box, {0.06f, 0.44f, 0.34f}, {-0.33f, 1.7f, -0.04f}, WHITE, {0, 0, 28});
            b.Add(P::Box, {0.06f, 0.44f, 0.34f}, {0.33f, 1.7f, -0.04f}, WHITE, {0, 0, -28});
            break;
        case 9:  // a black helm with a spiked gold crown
            b.Add(P::Box, {0.5f, 0.46f, 0.5f}, {0, 1.42f, 0}, BLACK_STEEL);
            for (float x : {-0.17f, 0.0f, 0.17f})
                b.Add(P::Cone, {0.12f, x == 0 ? 0.34f : 0.24f, 0.12f}, {x, 1.76f, 0}, GOLD);
            break;
        default:  // the hero's gold helm, crown and tall plume
            b.Add(P::Box, {0.52f, 0.48f, 0.52f}, {0, 1.43f, 0}, GOLD);
            b.Add(P::Cylinder, {0.58f, 0.12f, 0.58f}, {0, 1.7f, 0}, GOLD);
            b.Team(P::Cone, {0.3f, 0.42f, 0.3f}, {0, 1.96f, -0.04f}, 1.4f);
            break;
    }
}

void FighterWeapon(Builder& b, int level) {
    const Vector3 lean{25, 0, 0};
    if (level == 1) {  // a wooden club
        b.Add(P::Cylinder, {0.14f, 0.62f, 0.14f}, {0.5f, 0.98f, 0.22f}, WOOD, lean);
        return;
    }
    if (level <= 5) {  // swords, longer with each rank
        const float blade = 0.5f + 0.12f * static_cast<float>(level - 2);
        b.Add(P::Box, {0.09f, blade, 0.09f}, {0.5f, 0.72f + blade * 0.5f, 0.14f + blade * 0.2f}, STEEL, lean);
        b.Add(P::Box, {0.3f, 0.07f, 0.1f}, {0.5f, 0.64f, 0.08f}, level >= 4 ? GOLD : WOOD);
        return;
    }
    if (level <= 7) {  // axes: a long haft and one or two blades
        b.Add(P::Cylinder, {0.08f, 1.2f, 0.08f}, {0.52f, 1.02f, 0.2f}, WOOD, lean);
        b.Add(P::Box, {0.06f, 0.36f, level == 7 ? 0.7f : 0.38f},
              {0.52f, 1.5f, 0.44f + (level == 7 ? 0 : 0.14f)}, level == 7 ? IRON : STEEL, lean);
        return;
    }
    if (level == 8) {  // a war hammer
        b.Add(P::Cylinder, {0.09f, 1.3f, 0.09f}, {0.52f, 1.05f, 0.2f}, DARK_LEATHER, lean);
        b.Add(P::Box, {0.3f, 0.3f, 0.48f}, {0.52f, 1.62f, 0.46f}, IRON, lean);
        return;
    }
    // Great swords: the black knight's steel, the hero's shining blade.
    b.Add(P::Box, {0.16f, 1.3f, 0.06f}, {0.52f, 1.36f, 0.4f}, level == 10 ? GLOW : STEEL, lean);
    b.Add(P::Box, {0.5f, 0.09f, 0.12f}, {0.52f, 0.72f, 0.1f}, GOLD, lean);
}

void FighterShield(Builder& b, int level) {
    // Held on the left arm, turned out a little so that it shows from behind too.
    switch (level) {
        case 1:
            return;  // the recruit has none
        case 2:      // a small round wooden shield
            b.Add(P::Cylinder, {0.52f, 0.08f, 0.52f}, {-0.5f, 0.85f, 0.1f}, WOOD, {0, -35, 90});
            return;
        case 3:  // a round shield in the side's colours with an iron boss
            b.Team(P::Cylinder, {0.66f, 0.08f, 0.66f}, {-0.5f, 0.85f, 0.1f}, 0.75f, {0, -35, 90});
            b.Add(P::Box, {0.12f, 0.18f, 0.18f}, {-0.55f, 0.85f, 0.1f}, IRON);
            return;
        default: {
            // Kite shields, then a tower shield, rimmed in steel and then gold.
            const float h = level >= 8 ? 1.05f : 0.82f;
            const Color rim = level >= 7 ? GOLD : STEEL;
            const Vector3 turn{0, -35, 0};
            Part& shield = level == 10
                               ? b.Add(P::Box, {0.12f, h, 0.62f}, {-0.54f, 0.84f, 0.06f}, GOLD, turn)
                               : b.Team(P::Box, {0.12f, h, 0.62f}, {-0.54f, 0.84f, 0.06f}, 0.7f, turn);
            // The boss and the band lie on the shield's outer face: sorted from outside it.
            Part& boss = b.Add(P::Box, {0.1f, 0.22f, 0.22f}, {-0.62f, 0.9f, 0.0f}, rim, turn);
            boss.sortAtPoint = true;
            boss.sortPoint = boss.offset + Vector3{-0.5f, 0, -0.35f};
            Part& band = b.Add(P::Box, {0.1f, h * 0.9f, 0.08f}, {-0.61f, 0.84f, 0.0f}, rim, turn);
            band.sortAtPoint = true;
            band.sortPoint = band.offset + Vector3{-0.45f, 0, -0.3f};
            (void)shield;
            return;
        }
    }
}

Model Fighter(int level) {
    Builder b;
    // Legs: cloth at first, then iron greaves, black steel, gold.
    if (level <= 3) {
        b.Team(P::Box, {0.52f, 0.45f, 0.34f}, {0, 0.225f, 0}, 0.55f);
    } else {
        b.Add(P::Box, {0.54f, 0.45f, 0.36f}, {0, 0.225f, 0},
              level == 10  ? GOLD
              : level == 9 ? BLACK_STEEL
              : level >= 7 ? STEEL
                           : IRON);
    }
    b.model.badgePart = static_cast<int>(b.model.parts.size());
    // The body: the side's colour worn as cloth, leather, mail, plate, black steel and gold.
    static constexpr std::array<std::pair<Color, float>, 10> BODY{{{WHITE, 0.2f},
                                                                   {LEATHER, 0.55f},
                                                                   {IRON, 0.55f},
                                                                   {WHITE, 0},
                                                                   {STEEL, 0.55f},
                                                                   {WHITE, 0},
                                                                   {BLACK_STEEL, 0.5f},
                                                                   {GOLD, 0.35f},
                                                                   {BLACK_STEEL, 0.7f},
                                                                   {GOLD, 0.6f}}};
    const auto& [bodyTint, bodyMix] = BODY[level - 1];
    b.Team(P::Box, {0.76f, 0.72f, 0.46f}, {0, 0.8f, 0}, 1.0f, bodyTint, bodyMix);
    // From the fourth rank the helmet covers the whole head.
    if (level <= 3) b.Add(P::Sphere, {0.42f, 0.42f, 0.42f}, {0, 1.36f, 0}, SKIN);
    // The belt, and from the second rank the shoulders: leather, mail, plates, gold plates.
    b.Add(P::Box, {0.8f, 0.09f, 0.5f}, {0, 0.5f, 0}, level >= 9 ? GOLD : level >= 4 ? DARK_LEATHER : LEATHER);
    if (level == 2) b.Add(P::Box, {0.84f, 0.14f, 0.5f}, {0, 1.12f, 0}, LEATHER);
    if (level == 3) b.Add(P::Box, {0.86f, 0.16f, 0.52f}, {0, 1.12f, 0}, IRON);
    if (level >= 4) {
        const float w = level >= 8 ? 0.36f : 0.28f;
        const Color plate = level >= 10  ? GOLD
                            : level == 9 ? BLACK_STEEL
                            : level == 8 ? GOLD
                            : level == 7 ? IRON
                                         : STEEL;
        b.Add(P::Box, {w, 0.18f, 0.5f}, {-0.46f, 1.14f, 0}, plate, {0, 0, 12});
        b.Add(P::Box, {w, 0.18f, 0.5f}, {0.46f, 1.14f, 0}, plate, {0, 0, -12});
    }
    // Capes for the officers, long on the last ranks: the broad mark seen from behind.
    if (level >= 6) {
        const float len = level >= 9 ? 1.1f : 0.9f;
        // Each rank's cape of its own cloth: plain, black-edged, white, dark, royal.
        static constexpr std::array<std::pair<Color, float>, 5> CAPE{
            {{WHITE, 0}, {BLACK_STEEL, 0.55f}, {WHITE, 0.55f}, {BLACK_STEEL, 0.25f}, {GOLD, 0.3f}}};
        const auto& [capeTint, capeMix] = CAPE[level - 6];
        Cape(b.Team(P::Box, {0.7f, len, 0.06f}, {0, 1.16f - len * 0.5f, -0.3f}, 0.75f, capeTint, capeMix));
    }
    FighterHelmet(b, level);
    FighterWeapon(b, level);
    FighterShield(b, level);
    if (level == 10)
        b.Add(P::Cylinder, {1.25f, 0.04f, 1.25f}, {0, 0.03f, 0}, GOLD);  // a gold ring at its feet
    return b.Finish(Scale(level));
}

// ---- archers ----

void ArcherHead(Builder& b, int level) {
    switch (level) {
        case 1:
            b.Add(P::Box, {0.38f, 0.12f, 0.38f}, {0, 1.49f, -0.02f}, HAIR);
            break;
        case 2:  // a low soft hood
            b.Team(P::Cone, {0.6f, 0.42f, 0.6f}, {0, 1.54f, -0.03f}, 0.95f);
            break;
        case 3:
        case 4:  // the tall pointed hood, dyed dark
            b.Team(P::Cone, {0.56f, 0.66f, 0.56f}, {0, 1.62f, -0.03f}, 0.6f);
            break;
        case 5:  // a light hood with a feather
            b.Team(P::Cone, {0.56f, 0.66f, 0.56f}, {0, 1.62f, -0.03f}, 1.0f, WHITE, 0.35f);
            b.Add(P::Box, {0.05f, 0.36f, 0.14f}, {0.16f, 1.8f, -0.12f}, WHITE, {0, 0, -24});
            break;
        case 6:  // a wide-brimmed ranger's hat with a feather
            b.Add(P::Cylinder, {0.86f, 0.05f, 0.86f}, {0, 1.5f, 0}, DARK_LEATHER);
            b.Add(P::Cylinder, {0.42f, 0.28f, 0.42f}, {0, 1.64f, 0}, DARK_LEATHER);
            b.Team(P::Box, {0.05f, 0.38f, 0.14f}, {0.22f, 1.78f, -0.1f}, 1.4f, {0, 0, -28});
            break;
        case 7:  // a mail coif and a steel cap
            b.Add(P::Cylinder, {0.46f, 0.46f, 0.46f}, {0, 1.4f, 0}, IRON);
            b.Add(P::Cone, {0.48f, 0.24f, 0.48f}, {0, 1.74f, 0}, STEEL);
            break;
        case 8:  // a sallet with a tall plume
            b.Add(P::Cylinder, {0.5f, 0.46f, 0.52f}, {0, 1.42f, -0.02f}, STEEL);
            b.Add(P::Box, {0.56f, 0.06f, 0.2f}, {0, 1.22f, -0.26f}, STEEL);
            b.Team(P::Cone, {0.2f, 0.58f, 0.2f}, {0, 1.92f, -0.06f}, 1.35f);
            break;
        case 9:  // the master's tall hood with a gold circlet
            b.Team(P::Cone, {0.6f, 0.8f, 0.6f}, {0, 1.68f, -0.03f}, 0.7f);
            b.Add(P::Cylinder, {0.5f, 0.07f, 0.5f}, {0, 1.44f, 0}, GOLD);
            break;
        default:  // the legend's gold laurel crown
            b.Add(P::Cylinder, {0.46f, 0.12f, 0.46f}, {0, 1.52f, 0}, GOLD);
            for (float x : {-0.16f, 0.0f, 0.16f})
                b.Add(P::Cone, {0.12f, 0.3f, 0.12f}, {x, 1.7f, 0.04f}, GOLD);
            b.Team(P::Cone, {0.22f, 0.36f, 0.22f}, {0, 1.8f, -0.14f}, 1.4f);
            break;
    }
}

void ArcherWeapon(Builder& b, int level) {
    if (level == 7 || level == 8) {
        // Crossbows: a stock held out forward and the bow across it.
        const float span = level == 8 ? 1.1f : 0.86f;
        b.Add(P::Box, {0.11f, 0.11f, 0.74f}, {0.42f, 1.02f, 0.34f}, WOOD);
        b.Add(P::Box, {span, 0.07f, 0.1f}, {0.42f, 1.04f, 0.64f}, level == 8 ? STEEL : IRON, {0, 14, 0});
        return;
    }
    // Bows held out to the right: two bent limbs and the string; longer and richer by rank.
    const float limb = level <= 2 ? 0.4f : level <= 3 ? 0.5f : level <= 6 ? 0.62f : 0.78f;
    const Color wood = level == 10 ? GOLD : level == 9 ? DARK_LEATHER : WOOD;
    const float mid = 0.92f;
    const float reach = limb * 0.45f;
    b.Add(P::Box, {0.07f, limb, 0.07f}, {0.48f, mid + reach, 0.3f}, wood, {-22, 0, 0});
    b.Add(P::Box, {0.07f, limb, 0.07f}, {0.48f, mid - reach, 0.3f}, wood, {22, 0, 0});
    b.Add(P::Box, {0.02f, limb * 1.8f, 0.02f}, {0.48f, mid, 0.16f}, STRING);
    if (level >= 6) {  // gold tips
        b.Add(P::Box, {0.09f, 0.1f, 0.09f}, {0.48f, mid + limb * 0.9f, 0.2f}, GOLD);
        b.Add(P::Box, {0.09f, 0.1f, 0.09f}, {0.48f, mid - limb * 0.9f, 0.2f}, GOLD);
    }
    if (level == 10) b.Add(P::Box, {0.04f, 0.04f, 0.8f}, {0.48f, mid, 0.36f}, GLOW);  // a shining arrow
}

Model Archer(int level) {
    Builder b;
    b.Team(P::Cylinder, {0.44f, 0.45f, 0.44f}, {0, 0.225f, 0}, level >= 9 ? 0.4f : 0.55f);
    b.model.badgePart = static_cast<int>(b.model.parts.size());
    static constexpr std::array<std::pair<Color, float>, 10> BODY{{{WHITE, 0.2f},
                                                                   {LEATHER, 0.45f},
                                                                   {WHITE, 0},
                                                                   {DARK_LEATHER, 0.5f},
                                                                   {WHITE, 0.55f},
                                                                   {WHITE, 0},
                                                                   {IRON, 0.55f},
                                                                   {STEEL, 0.55f},
                                                                   {BLACK_STEEL, 0.4f},
                                                                   {GOLD, 0.6f}}};
    const auto& [bodyTint, bodyMix] = BODY[level - 1];
    b.Team(P::Cylinder, {0.64f, 0.76f, 0.64f}, {0, 0.82f, 0}, 1.0f, bodyTint, bodyMix);
    // The coif and the sallet cover the whole head.
    if (level != 7 && level != 8) b.Add(P::Sphere, {0.37f, 0.37f, 0.37f}, {0, 1.34f, 0}, SKIN);
    // Armour: a belt, then leather, mail and gold shoulders.
    b.Add(P::Cylinder, {0.64f, 0.08f, 0.64f}, {0, 0.56f, 0}, level >= 9 ? GOLD : LEATHER);
    if (level >= 5) {
        const Color shoulders = level == 10  ? GOLD
                                : level == 9 ? DARK_LEATHER
                                : level == 8 ? STEEL
                                : level == 7 ? IRON
                                             : LEATHER;
        b.Add(P::Box, {0.74f, 0.14f, 0.62f}, {0, 1.12f, 0}, shoulders);
    }
    // The quiver on the back (the camera sees the player's archers from behind), from the
    // second rank, over the cloak; the masters carry two.
    auto onBack = [](Part& p) {
        p.sortAtPoint = true;
        p.sortPoint = p.offset + Vector3{0, 0, -0.9f};
    };
    if (level >= 2 && level != 7 && level != 8) {
        onBack(b.Add(P::Cylinder, {0.18f, 0.6f, 0.18f}, {-0.14f, 1.05f, -0.42f}, level >= 9 ? GOLD : LEATHER,
                     {0, 0, 20}));
        onBack(b.Add(P::Box, {0.1f, 0.14f, 0.1f}, {-0.25f, 1.42f, -0.42f}, STRING, {0, 0, 20}));
        if (level >= 9)
            onBack(b.Add(P::Cylinder, {0.16f, 0.56f, 0.16f}, {0.16f, 1.05f, -0.42f}, GOLD, {0, 0, -20}));
    } else if (level >= 7) {  // a bolt case for the crossbow
        onBack(b.Add(P::Box, {0.26f, 0.44f, 0.14f}, {0.12f, 0.9f, -0.42f}, DARK_LEATHER));
    }
    // Cloaks from the second rank, longer with each, each rank's of its own cloth.
    if (level >= 2) {
        static constexpr std::array<std::pair<Color, float>, 9> CLOAK{{{LEATHER, 0.6f},
                                                                       {WHITE, 0.15f},
                                                                       {DARK_LEATHER, 0.55f},
                                                                       {WHITE, 0.45f},
                                                                       {WHITE, 0},
                                                                       {IRON, 0.5f},
                                                                       {WHITE, 0.5f},
                                                                       {BLACK_STEEL, 0.35f},
                                                                       {GOLD, 0.3f}}};
        const float len = std::min(0.95f, 0.3f + 0.15f * static_cast<float>(level - 1));
        const auto& [tint, mix] = CLOAK[level - 2];
        Cape(b.Team(P::Box, {0.8f, len, 0.06f}, {0, 1.2f - len * 0.5f, -0.34f}, 0.75f, tint, mix));
    }
    ArcherHead(b, level);
    ArcherWeapon(b, level);
    if (level == 10) b.Add(P::Cylinder, {1.2f, 0.04f, 1.2f}, {0, 0.03f, 0}, GOLD);
    // Archers stand a little taller than fighters, being slimmer.
    return b.Finish(1.08f * Scale(level));
}

}  // namespace

float Scale(int level) {
    return 0.86f + 0.055f * static_cast<float>(std::clamp(level, 1, 10) - 1);
}

const Model& Get(bool archer, int level) {
    static const std::array<Model, 10> fighters = [] {
        std::array<Model, 10> m;
        for (int i = 0; i < 10; ++i) m[i] = Fighter(i + 1);
        return m;
    }();
    static const std::array<Model, 10> archers = [] {
        std::array<Model, 10> m;
        for (int i = 0; i < 10; ++i) m[i] = Archer(i + 1);
        return m;
    }();
    const int i = std::clamp(level, 1, 10) - 1;
    return archer ? archers[i] : fighters[i];
}

Color PartColor(const Part& part, Color team) {
    if (part.paint == Paint::Fixed) return part.color;
    const Color c{std::min(team.r * part.shade, 1.0f), std::min(team.g * part.shade, 1.0f),
                  std::min(team.b * part.shade, 1.0f), 1};
    const float t = part.tintAmount;
    return {c.r + (part.tint.r - c.r) * t, c.g + (part.tint.g - c.g) * t, c.b + (part.tint.b - c.b) * t, 1};
}

float TeamHue(bool archer, bool enemy) {
    if (archer) return enemy ? 24.0f : 140.0f;
    return enemy ? 2.0f : 214.0f;
}

Color TeamColor(float hue, int level) {
    const float f = static_cast<float>(std::clamp(level, 1, 10) - 1) / 9.0f;
    const float s = 0.38f + 0.52f * f, l = 0.78f - 0.43f * f;
    auto ch = [&](float n) {
        const float k = std::fmod(n + hue / 30.0f, 12.0f);
        const float a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f}));
    };
    return {ch(0), ch(8), ch(4), 1};
}

}  // namespace vx::unit_model
