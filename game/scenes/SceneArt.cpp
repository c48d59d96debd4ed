#include "game/scenes/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/core/Time.h"
#include "engine/render/DrawPreparation.h"
#include "engine/render/MeshShape.h"
#include "engine/render/UnitModel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/battle/GameController.h"
#include "game/board/Entity.h"
#include "game/board/MergeSlot.h"

namespace vx {
namespace {

// Drawing groups: everything of a lower group is drawn before (under) anything higher.
constexpr int GROUP_WALL = -5;
constexpr int GROUP_FLOOR = -4;
constexpr int GROUP_BOARD = -3;
constexpr int GROUP_CELL_EDGE = -2;
constexpr int GROUP_CELL = -1;
constexpr int GROUP_STANDING = 0;

constexpr Color STEEL{0.82f, 0.85f, 0.90f, 1};
constexpr Color DEAD_GREY{0.45f, 0.45f, 0.47f, 1};
constexpr Color ICE_BLUE{0.55f, 0.8f, 1.0f, 1};
// A standing unit's breath (2 % taller and back in about 2.1 s) and a board unit's pulse (6 %
// bigger and back in about 0.8 s), and how many of each it takes before it stands still.
constexpr float TAU = 6.28318531f;
constexpr float BREATH_SECONDS = TAU / 3;
constexpr int IDLE_BREATHS = 1;
constexpr float PULSE_SECONDS = TAU / 8;
constexpr int MERGE_PULSES = 3;

Color Scale(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

MeshShape* Add(GameObject& go, MeshPrimitive primitive, Vector3 size, Vector3 offset, Color color,
               int group = GROUP_STANDING, Quaternion rotation = Quaternion::Identity()) {
    auto* s = go.AddComponent<MeshShape>();
    s->primitive = primitive;
    s->size = size;
    s->offset = offset;
    s->color = color;
    s->drawGroup = group;
    s->rotation = rotation;
    return s;
}

// A small deterministic generator, so a room looks the same every time it is shown.
struct Dice {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// ---- units ----

// The parts of the unit's tier, as shapes on the model; team parts are recoloured by side.
void BuildUnit(GameObject& model, UnitArt& art, bool archer, float bossScale) {
    const unit_model::Model& tier = unit_model::Get(archer, art.level);
    for (size_t i = 0; i < tier.parts.size(); ++i) {
        const unit_model::Part& p = tier.parts[i];
        MeshShape* s = Add(model, p.primitive, p.size * bossScale, p.offset * bossScale, p.color,
                           GROUP_STANDING, Quaternion::Euler(p.euler));
        s->sortAtPoint = p.sortAtPoint;
        s->sortPoint = p.sortPoint * bossScale;
        if (p.paint == unit_model::Paint::Team) art.tinted.push_back({s, &p});
        if (static_cast<int>(i) == tier.badgePart) art.badge = s;
    }
    if (bossScale > 1) {  // the boss's horns, whatever its tier wears
        const float k = bossScale * unit_model::Scale(art.level);
        Add(model, MeshPrimitive::Cone, Vector3{0.14f, 0.4f, 0.14f} * k, Vector3{-0.22f, 1.8f, 0} * k, STEEL);
        Add(model, MeshPrimitive::Cone, Vector3{0.14f, 0.4f, 0.14f} * k, Vector3{0.22f, 1.8f, 0} * k, STEEL);
    }
}

// ---- rooms ----

struct Theme {
    Color floor, wall, trim, corridor;
    bool walls;  // the park is open: hedges and trees instead of walls
};

Theme ThemeOf(int part, Dice& dice) {
    const float v = dice.Range(0.92f, 1.08f);
    switch (part) {
        case 1:
            return {Scale({0.46f, 0.38f, 0.28f, 1}, v),
                    Scale({0.52f, 0.34f, 0.22f, 1}, v),
                    {0.40f, 0.38f, 0.36f, 1},
                    {0.30f, 0.25f, 0.19f, 1},
                    true};
        case 2:
            return {Scale({0.36f, 0.60f, 0.30f, 1}, v),
                    Scale({0.20f, 0.45f, 0.22f, 1}, v),
                    {0.45f, 0.32f, 0.2f, 1},
                    {0.62f, 0.58f, 0.48f, 1},
                    false};
        default:
            return {Scale({0.46f, 0.47f, 0.50f, 1}, v),
                    Scale({0.58f, 0.34f, 0.27f, 1}, v),
                    {0.62f, 0.63f, 0.66f, 1},
                    {0.30f, 0.31f, 0.34f, 1},
                    true};
    }
}

void Crate(GameObject& room, Vector3 at, float size, Color color, float yaw) {
    Add(room, MeshPrimitive::Box, {size, size, size}, at + Vector3{0, size * 0.5f - 0.2f, 0}, color,
        GROUP_STANDING, Quaternion::Euler(0, yaw, 0));
}

void Barrel(GameObject& room, Vector3 at, Color color) {
    Add(room, MeshPrimitive::Cylinder, {0.9f, 1.3f, 0.9f}, at + Vector3{0, 0.45f, 0}, color);
}

void Tyres(GameObject& room, Vector3 at, int count) {
    for (int i = 0; i < count; ++i)
        Add(room, MeshPrimitive::Cylinder, {1.2f, 0.4f, 1.2f},
            at + Vector3{0, -0.0f + 0.4f * static_cast<float>(i), 0}, {0.16f, 0.16f, 0.17f, 1});
}

void Tree(GameObject& room, Vector3 at, float height, Dice& dice) {
    Add(room, MeshPrimitive::Cylinder, {0.5f, height * 0.45f, 0.5f},
        at + Vector3{0, height * 0.225f - 0.2f, 0}, {0.45f, 0.30f, 0.18f, 1});
    Color leaves = Scale({0.22f, 0.52f, 0.24f, 1}, dice.Range(0.85f, 1.15f));
    if (dice.Next() < 0.5f) {
        Add(room, MeshPrimitive::Cone, {height * 0.55f, height * 0.7f, height * 0.55f},
            at + Vector3{0, height * 0.75f, 0}, leaves);
    } else {
        Add(room, MeshPrimitive::Sphere, {height * 0.6f, height * 0.55f, height * 0.6f},
            at + Vector3{0, height * 0.7f, 0}, leaves);
    }
}

void FactoryProps(GameObject& room, const Theme& t, Dice& dice) {
    // Brick walls with concrete pillars, pipes along the back, crates and barrels at the sides.
    for (float x : {-9.0f, -2.8f, 2.8f, 9.0f})
        Add(room, MeshPrimitive::Box, {0.9f, 10, 0.9f}, {x, 4.8f, 15.5f}, t.trim, GROUP_WALL);
    for (float y : {4.5f, 5.2f})
        Add(room, MeshPrimitive::Cylinder, {0.35f, 17, 0.35f}, {0, y + 2.8f, 15.4f}, {0.55f, 0.57f, 0.6f, 1},
            GROUP_WALL, Quaternion::Euler(0, 0, 90));
    const Color crate{0.62f, 0.46f, 0.26f, 1};
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 3; ++i) {
            float z = dice.Range(-6, 13);
            float x = side * dice.Range(6.8f, 8.3f);
            if (dice.Next() < 0.55f) {
                Crate(room, {x, 0, z}, dice.Range(0.9f, 1.4f), Scale(crate, dice.Range(0.85f, 1.1f)),
                      dice.Range(-20, 20));
            } else {
                Barrel(room, {x, 0, z},
                       dice.Next() < 0.5f ? Color{0.70f, 0.2f, 0.16f, 1} : Color{0.2f, 0.36f, 0.62f, 1});
            }
        }
    }
    // Hazard stripes on the floor along both sides.
    for (int i = 0; i < 8; ++i) {
        Color c = i % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color{0.95f, 0.78f, 0.1f, 1};
        for (float x : {-6.2f, 6.2f})
            Add(room, MeshPrimitive::Box, {0.3f, 0.04f, 1.5f},
                {x, -0.2f, -8.0f + 3.0f * static_cast<float>(i)}, c, GROUP_BOARD);
    }
}

void JunkProps(GameObject& room, const Theme& t, Dice& dice) {
    // Corrugated sheets patched over the walls, tyre stacks, scrap and a wrecked car.
    for (int i = 0; i < 6; ++i) {
        float x = -9 + 3.4f * static_cast<float>(i) + dice.Range(-0.4f, 0.4f);
        if (std::fabs(x) < 3.2f) continue;
        Add(room, MeshPrimitive::Box, {2.6f, dice.Range(3, 6), 0.2f}, {x, 2, 15.6f},
            Mix(t.wall, t.trim, dice.Range(0.2f, 0.7f)), GROUP_WALL,
            Quaternion::Euler(0, 0, dice.Range(-8, 8)));
    }
    for (float side : {-1.0f, 1.0f}) {
        Tyres(room, {side * dice.Range(7, 8.3f), 0, dice.Range(-6, 2)},
              2 + static_cast<int>(dice.Next() * 3));
        Crate(room, {side * dice.Range(6.8f, 8.2f), 0, dice.Range(4, 13)}, dice.Range(1.0f, 1.6f),
              Mix(t.trim, {0.5f, 0.3f, 0.2f, 1}, dice.Next()), dice.Range(-35, 35));
    }
    const float carSide = dice.Next() < 0.5f ? -1.0f : 1.0f;
    const Color car = dice.Next() < 0.5f ? Color{0.55f, 0.22f, 0.18f, 1} : Color{0.25f, 0.38f, 0.5f, 1};
    Add(room, MeshPrimitive::Box, {2.0f, 1.0f, 3.8f}, {carSide * 8.0f, 0.3f, 10.5f}, car, GROUP_STANDING,
        Quaternion::Euler(0, carSide * 12, 4));
    Add(room, MeshPrimitive::Box, {1.7f, 0.8f, 2.0f}, {carSide * 8.0f, 1.1f, 10.3f}, Scale(car, 0.8f),
        GROUP_STANDING, Quaternion::Euler(0, carSide * 12, 4));
}

void ParkProps(GameObject& room, const Theme& t, Dice& dice) {
    // Hedges round the lawn with a gap for the path, trees behind, hills far away.
    Add(room, MeshPrimitive::Box, {8, 2.4f, 1.2f}, {-7, 1.0f, 15.5f}, t.wall, GROUP_WALL);
    Add(room, MeshPrimitive::Box, {8, 2.4f, 1.2f}, {7, 1.0f, 15.5f}, t.wall, GROUP_WALL);
    for (float x : {-9.5f, 9.5f})
        Add(room, MeshPrimitive::Box, {1.2f, 2.0f, 30}, {x, 0.8f, 1}, Scale(t.wall, 0.9f), GROUP_WALL);
    for (int i = 0; i < 7; ++i) {
        float x = -12 + 4 * static_cast<float>(i) + dice.Range(-0.8f, 0.8f);
        if (std::fabs(x) < 3) x += x < 0 ? -2.5f : 2.5f;
        Tree(room, {x, 0, dice.Range(18, 24)}, dice.Range(5, 8), dice);
    }
    for (float side : {-1.0f, 1.0f}) {
        Tree(room, {side * dice.Range(7.2f, 8.2f), 0, dice.Range(-4, 10)}, dice.Range(3.5f, 5), dice);
        Add(room, MeshPrimitive::Sphere, {1.4f, 0.9f, 1.4f},
            {side * dice.Range(6.8f, 8), 0.1f, dice.Range(-8, -2)}, Scale(t.wall, 1.2f));
    }
    Add(room, MeshPrimitive::Sphere, {60, 18, 20}, {-20, -3, 60}, {0.30f, 0.52f, 0.30f, 1}, GROUP_WALL - 1);
    Add(room, MeshPrimitive::Sphere, {70, 22, 20}, {25, -4, 70}, {0.26f, 0.48f, 0.28f, 1}, GROUP_WALL - 1);
}

}  // namespace

namespace art {

Color UnitColor(EntityType type, int level, bool enemy) {
    if (type == EntityType::Boss) return unit_model::TeamColor(enemy ? 330.0f : 270.0f, level);
    return unit_model::TeamColor(unit_model::TeamHue(type == EntityType::Archer, enemy), level);
}

float UnitScale(int level) {
    return unit_model::Scale(level);
}

float BadgeHeight(EntityType type, int level) {
    const float bossScale = type == EntityType::Boss ? 1.4f : 1.0f;
    return unit_model::Get(type == EntityType::Archer, level).top * bossScale + 0.15f;
}

}  // namespace art

void AddUnitArt(GameObject& unit, EntityType type, int level) {
    GameObject* model = &unit;
    if (Transform* armature = unit.transform->Find("Armature")) {
        if (Transform* m = armature->Find("Model")) model = m->gameObject;
    }
    auto* art = model->AddComponent<UnitArt>();
    // Posing moves the object the shapes sit on, which must not be the unit the game moves.
    art->poseModel = model != &unit;
    art->type = type;
    art->level = level;
    art->entity = unit.GetComponent<Entity>();
    art->animator = model->GetComponent<Animator>();
    const float bossScale = type == EntityType::Boss ? 1.4f : 1.0f;
    BuildUnit(*model, *art, type == EntityType::Archer, bossScale);
    // Coloured for the player's side until the first frame says otherwise.
    for (const UnitArt::Part& p : art->tinted)
        p.shape->color = unit_model::PartColor(*p.model, art::UnitColor(type, level, false));
    if (art->badge) {
        art->badge->badge = std::to_string(level);
        art->badge->badgeHeight = art::BadgeHeight(type, level);
        art->badge->badgeSize = 46;
    }
}

void AddCellArt(GameObject& cell, const MergeSlot& slot) {
    const MergeSlot* s = &slot;
    Add(cell, MeshPrimitive::Box, {2.04f, 0.06f, 1.84f}, {0, -0.08f, 0}, {0.16f, 0.18f, 0.23f, 1},
        GROUP_CELL_EDGE);
    MeshShape* tile = Add(cell, MeshPrimitive::Box, {1.88f, 0.08f, 1.68f}, {0, -0.05f, 0}, {}, GROUP_CELL);
    tile->dynamicColor = [s] {
        // The cell's picture: plain at rest, lit up while it is the target of a drag.
        const bool dotted = s->_meshRenderer.mainTexture == s->_dottedSlot;
        const Color base = dotted ? Color{0.78f, 0.82f, 0.90f, 1} : Color{0.44f, 0.49f, 0.58f, 1};
        const Color tint = s->_meshRenderer.color;
        return Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, 1};
    };
}

void AddBoardArt(GameObject& boardSurface, Vector3 size) {
    Add(boardSurface, MeshPrimitive::Box, size, {}, {0.24f, 0.27f, 0.33f, 1}, GROUP_BOARD);
}

void AddEnemySlotArt(GameObject& slot) {
    Add(slot, MeshPrimitive::Box, {1.9f, 0.04f, 1.7f}, {0, -0.12f, 0}, {0.50f, 0.34f, 0.33f, 1}, GROUP_CELL);
}

void AddRoomArt(GameObject& room, LocationName name) {
    const int index = static_cast<int>(name);
    const int part = std::clamp(index / 10, 0, 2);
    Dice dice{static_cast<uint32_t>(index) * 2654435761u + 12345u};
    const Theme t = ThemeOf(part, dice);

    // The floor of the room and the passage beyond its doorway.
    Add(room, MeshPrimitive::Box, {20, 0.4f, 32}, {0, -0.4f, 0}, t.floor, GROUP_FLOOR);
    Add(room, MeshPrimitive::Box, {5, 0.4f, 16}, {0, -0.42f, 24}, t.corridor, GROUP_FLOOR - 1);
    if (t.walls) {
        // The back wall, with the doorway the army marches through to the next room.
        Add(room, MeshPrimitive::Box, {8.5f, 11, 0.6f}, {-6.75f, 5.3f, 16}, t.wall, GROUP_WALL);
        Add(room, MeshPrimitive::Box, {8.5f, 11, 0.6f}, {6.75f, 5.3f, 16}, t.wall, GROUP_WALL);
        Add(room, MeshPrimitive::Box, {5, 4.8f, 0.6f}, {0, 8.4f, 16}, Scale(t.wall, 0.9f), GROUP_WALL);
        Add(room, MeshPrimitive::Box, {0.6f, 11, 32}, {-10, 5.3f, 0}, Scale(t.wall, 0.85f), GROUP_WALL);
        Add(room, MeshPrimitive::Box, {0.6f, 11, 32}, {10, 5.3f, 0}, Scale(t.wall, 0.85f), GROUP_WALL);
        // The passage: its walls and the dark far end.
        Add(room, MeshPrimitive::Box, {0.4f, 6, 14}, {-2.7f, 2.8f, 23}, Scale(t.wall, 0.6f), GROUP_WALL - 1);
        Add(room, MeshPrimitive::Box, {0.4f, 6, 14}, {2.7f, 2.8f, 23}, Scale(t.wall, 0.6f), GROUP_WALL - 1);
        Add(room, MeshPrimitive::Box, {5.4f, 6, 0.4f}, {0, 2.8f, 30}, {0.08f, 0.08f, 0.1f, 1},
            GROUP_WALL - 2);
    }
    switch (part) {
        case 1:
            JunkProps(room, t, dice);
            break;
        case 2:
            ParkProps(room, t, dice);
            break;
        default:
            FactoryProps(room, t, dice);
            break;
    }
}

// ---- UnitArt ----

bool UnitArt::OnEnemySide() const {
    if (!entity) return false;
    // Before the first fight of a level the enemy's army stands on its cells without its flag
    // set yet; the game's list of armies is what tells the sides apart.
    if (const GameController* game = GameController::Instante) {
        const auto& enemies = game->enemyArmy;
        return std::find(enemies.begin(), enemies.end(), entity) != enemies.end();
    }
    return entity->isEnemy;
}

void UnitArt::OnEnable() {
    // A body back from the pool starts upright and at full size, coloured afresh.
    side_ = -1;
    enabledAt_ = Time::time();
    poseState_ = -1;
    if (poseModel) {
        transform->SetLocalPosition(Vector3::Zero());
        transform->SetLocalRotation(Quaternion::Identity());
        transform->SetLocalScale(Vector3::One());
    }
    DrawPreparation::Add(this, [](Component& c) { static_cast<UnitArt&>(c).Pose(); });
}

UnitArt::~UnitArt() {
    DrawPreparation::Remove(this);
}

void UnitArt::OnDisable() {
    DrawPreparation::Remove(this);
}

float UnitArt::Clock() const {
    return static_cast<float>(Time::time() - enabledAt_);
}

void UnitArt::Pose() {
    const float clock = Clock();
    const bool dead = entity && entity->isDeath;
    // A unit slowed by frost plays at reduced speed and turns icy blue while it lasts.
    const bool frozen = !dead && animator && animator->speed < 1;
    const int side = (OnEnemySide() ? 1 : 0) + (dead ? 2 : 0) + (frozen ? 4 : 0);
    if (side != side_) {
        side_ = side;
        const Color body = art::UnitColor(type, level, (side & 1) != 0);
        for (const Part& p : tinted) {
            Color c = unit_model::PartColor(*p.model, body);
            if (frozen) c = Mix(c, ICE_BLUE, 0.6f);
            p.shape->color = dead ? Mix(c, DEAD_GREY, 0.55f) : c;
        }
        if (badge) badge->badgeVisible = !dead;
    }

    Vector3 position;
    Vector3 euler;
    Vector3 scale = Vector3::One();
    const int state = animator ? animator->CurrentStateId() : 0;
    const float n = animator ? animator->NormalizedTime() : 0;
    const float loop = n - std::floor(n);
    if (state != poseState_) {
        poseState_ = state;
        stateSince_ = clock;
    }
    if (state == unit_anim::MOVE) {
        position.y = 0.12f * std::fabs(std::sin(clock * 9));
        euler.x = 6;
    } else if (state == unit_anim::ATTACK) {
        // The blow lands a little after the middle of the clip.
        const float d = (loop - 0.55f) / 0.13f;
        const float blow = std::exp(-d * d);
        if (type == EntityType::Archer) {
            position.z = -0.15f * blow;
            euler.x = -8 * blow;
        } else {
            position.z = 0.35f * blow;
            euler.x = 18 * blow;
        }
    } else if (state == unit_anim::DIE) {
        const float fall = std::min(1.0f, n * 1.6f);
        euler.z = 85 * fall * fall;
        position.y = -0.1f * fall;
    } else if (state == unit_anim::MERGE_HIDE) {
        const float s = std::max(0.0f, 1 - n);
        scale = {s, s, s};
    } else if (state == unit_anim::MERGE_IDLE) {
        // A unit on the board pulses a few times when it lands there and then stands still,
        // ending where it began, so that a board left alone stops changing (and the window
        // stops drawing). The same for the breath of a standing unit.
        const float t = clock - stateSince_;
        if (t < MERGE_PULSES * PULSE_SECONDS) {
            const float s = 1 + 0.06f * std::sin(t * (TAU / PULSE_SECONDS));
            scale = {s, s, s};
        }
    } else {
        const float t = clock - stateSince_;
        if (t < IDLE_BREATHS * BREATH_SECONDS) scale.y = 1 + 0.02f * std::sin(t * (TAU / BREATH_SECONDS));
    }
    if (poseModel) {
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(Quaternion::Euler(euler));
        transform->SetLocalScale(scale);
    }
}

}  // namespace vx
