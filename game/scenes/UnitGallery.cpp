#include "game/scenes/UnitGallery.h"

#include <fmt/format.h>

#include <cmath>
#include <system_error>

#include "engine/input/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/scene/Transform.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SceneKit.h"

namespace vx::gallery {
namespace {

// One stage for every picture: the backdrop colour, the cell the unit stands on, and a camera
// looking down on it at the board camera's angle from behind, far enough that the biggest tier
// fits. The target is a 9:16 frame as wide as the picture; the picture is its middle square.
constexpr Color BACKDROP{0.19f, 0.22f, 0.28f, 1};
constexpr float PITCH = 42;            // degrees, the board camera's
constexpr float DISTANCE = 12;         // from the camera to the point it looks at
constexpr float SQUARE_WORLD = 2.45f;  // world units across the picture at that point
constexpr Vector3 LOOK_AT{0, 1.3f, 0};
constexpr int FRAME_HEIGHT = PICTURE_SIZE * 16 / 9 + 1;  // a little taller than 9:16, so no bar at the sides

struct Item {
    bool card = false;
    bool archer = false;
    int level = 1;
};

std::vector<Item> Items() {
    std::vector<Item> items;
    for (bool card : {false, true})
        for (bool archer : {false, true})
            for (int level = 1; level <= 10; ++level) items.push_back({card, archer, level});
    return items;
}

std::string NameOf(const Item& item) {
    return fmt::format("{}{}-{:02}.png", item.card ? "card-" : "", item.archer ? "archer" : "fighter",
                       item.level);
}

void BuildStage(Scene& scene, const Item& item) {
    GameObject* camObj = scene.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->isMain = true;
    cam->backgroundColor = BACKDROP;
    // The square's height is PICTURE_SIZE of the frame's FRAME_HEIGHT pixels.
    const float halfHeight = SQUARE_WORLD * 0.5f * static_cast<float>(FRAME_HEIGHT) / PICTURE_SIZE;
    cam->fieldOfView = 2 * std::atan(halfHeight / DISTANCE) * RAD2DEG;
    const float pitch = PITCH * DEG2RAD;
    camObj->transform->SetLocalPosition(LOOK_AT - Vector3{0, -std::sin(pitch), std::cos(pitch)} * DISTANCE);
    camObj->transform->SetLocalRotation(Quaternion::Euler(PITCH, 0, 0));

    if (item.card) {
        GameObject* canvas = kit::Canvas(scene, "Canvas");
        // The card as the collection's enlarged view shows it, in the middle of the square
        // (reference pixels: the square is 1080 across, centred on the screen's middle).
        kit::Panel(scene, canvas->transform, "Card", {540, 960}, {840, 1060}, Color::White(),
                   fmt::format("card-{}-{}", item.archer ? "archer" : "fighter", item.level));
        return;
    }
    // The cell under the unit: the board's dark edge and tile.
    GameObject* cell = scene.CreateObject("Cell");
    auto tile = [cell](Vector3 size, Vector3 at, Color c, int group) {
        auto* s = cell->AddComponent<MeshShape>();
        s->size = size;
        s->offset = at;
        s->color = c;
        s->drawGroup = group;
    };
    tile({2.04f, 0.06f, 1.84f}, {0, -0.08f, 0}, {0.16f, 0.18f, 0.23f, 1}, -2);
    tile({1.88f, 0.08f, 1.68f}, {0, -0.05f, 0}, {0.44f, 0.49f, 0.58f, 1}, -1);

    GameObject* unit = scene.CreateObject("Unit");
    AddUnitArt(*unit, item.archer ? EntityType::Archer : EntityType::Fighter, item.level);
    // The sheet compares the figures themselves: the level badge is left out.
    if (UnitArt* art = unit->GetComponent<UnitArt>()) {
        if (art->badge) art->badge->badge.clear();
        art->badge = nullptr;
    }
}

}  // namespace

std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    for (const Item& item : Items()) names.push_back(NameOf(item));
    return names;
}

bool Write(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot make the folder " + dir.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    Session session;  // the gallery's own, dropped when the pictures are written
    Engine& engine = session.engine();
    auto renderer = SdlRenderer::CreateOffscreen(PICTURE_SIZE, FRAME_HEIGHT);
    if (!renderer) {
        error = "cannot draw offscreen";
        return false;
    }
    for (const Item& item : Items()) {
        engine.scenes().Register("Gallery", [&item](Scene& scene) { BuildStage(scene, item); });
        engine.scenes().LoadScene("Gallery");
        const std::filesystem::path file = dir / NameOf(item);
        if (!renderer->SaveRegion(file.string(), 0, (FRAME_HEIGHT - PICTURE_SIZE) / 2, PICTURE_SIZE,
                                  PICTURE_SIZE)) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace vx::gallery
