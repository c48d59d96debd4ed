#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "fixtures/GameHarness.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SceneLayout.h"

namespace vx {
namespace {

/// A screen rectangle in reference pixels (lower-left corner, size).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Intersects(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Contains(const Rect& o) const {
        return o.x >= x - 0.5f && o.y >= y - 0.5f && o.x + o.w <= x + w + 0.5f && o.y + o.h <= y + h + 0.5f;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "[" << r.x << ", " << r.y << " " << r.w << " x " << r.h << "]";
}

class HudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.WaitForGameScene());
        scene = game.engine().scenes().activeScene();
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    /// The rectangle of the object named `name`, or of a child down its path: "Parent/Child/Grandchild".
    Rect Of(const std::string& path) const {
        size_t slash = path.find('/');
        GameObject* go = scene->Find(path.substr(0, slash));
        while (go && slash != std::string::npos) {
            const size_t next = path.find('/', slash + 1);
            Transform* child = go->transform->Find(path.substr(slash + 1, next - slash - 1));
            go = child ? child->gameObject : nullptr;
            slash = next;
        }
        EXPECT_NE(go, nullptr) << path;
        Rect r;
        if (go) static_cast<const RectTransform*>(go->transform)->ScreenRect(r.x, r.y, r.w, r.h);
        return r;
    }
    /// The screen rectangle around the world points.
    Rect Around(const std::vector<Vector3>& points) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vector3& p : points) {
            const Vector3 s = camera->WorldToScreenPoint(p);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    GameHarness game;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
};

// The player's level and the chapter's progress are two bars: at any fill each fill stays
// inside its own bar, and the bars (with their captions) lie apart.
TEST_F(HudLayoutTest, TheTwoBarsAndTheirCaptionsNeverOverlap) {
    const Rect player = Of("PlayerLevelBar"), chapter = Of("LevelBar");
    EXPECT_FALSE(player.Intersects(chapter)) << player << " " << chapter;
    EXPECT_TRUE(player.Contains(Of("PlayerLevelBar/Fill")));
    EXPECT_TRUE(chapter.Contains(Of("LevelBar/Fill")));
    const std::vector<Rect> playerSide = {player, Of("PlayerLevelText"), Of("ExperienceIcon")};
    const std::vector<Rect> roomSide = {chapter, Of("LevelBar/ChapterText"), Of("LevelText")};
    for (const Rect& a : playerSide)
        for (const Rect& b : roomSide) EXPECT_FALSE(a.Intersects(b)) << a << " " << b;
}

// A unit's level badge on any cell of the board or of the enemy side, at any level, is never
// under one of the FREE side buttons.
TEST_F(HudLayoutTest, NoSideButtonCoversTheBadgeOfAnyCell) {
    const std::vector<Rect> sides = {Of("BonusFighterButton"), Of("BonusArcherButton")};
    for (int cell = 0; cell < layout::CELL_COUNT; ++cell) {
        for (Vector3 at : {layout::CellPosition(cell), layout::EnemySlotPosition(cell)}) {
            for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
                for (int level = 1; level <= 10; ++level) {
                    const Vector3 badge = at + Vector3{0, art::BadgeHeight(type, level), 0};
                    const Vector3 s = camera->WorldToScreenPoint(badge);
                    const Rect r{s.x - 23, s.y - 23, 46, 46};  // the badge's circle
                    for (const Rect& side : sides)
                        EXPECT_FALSE(side.Intersects(r)) << "cell " << cell << " level " << level
                                                         << ": badge " << r << ", button " << side;
                }
            }
        }
    }
}

// The owned skills' icons have a strip of their own: not over the heads of the room's crowd.
TEST_F(HudLayoutTest, TheSkillIconRowLiesApartFromTheCrowd) {
    const Rect row = Of("SkillIcons");
    ASSERT_GT(row.w, 0);
    int crowd = 0;
    for (const auto& go : scene->objects()) {
        if (go->name != "Customer" || !go->activeInHierarchy()) continue;
        const Vector3 p = go->transform->position();
        std::vector<Vector3> corners;
        for (float dx : {-0.55f, 0.55f})
            for (float dy : {-0.2f, 2.75f})
                for (float dz : {-0.5f, 0.5f}) corners.push_back(p + Vector3{dx, dy, dz});
        const Rect body = Around(corners);
        if (!body.Intersects({0, 0, 1080, 1920})) continue;  // another room, out of sight
        ++crowd;
        EXPECT_FALSE(row.Intersects(body)) << row << " " << body;
    }
    EXPECT_GT(crowd, 0) << "no spectator in sight";
}

// The reminder of a waiting side offer shows a few seconds after the start, when the player may
// already have opened the collection: it lies clear of the collection's tabs and title and of the
// notices, and every overlay's backdrop is drawn over it.
TEST_F(HudLayoutTest, TheBonusReminderMeetsNoTabAndLiesUnderEveryOverlay) {
    const Rect reminder = Of("BonusReminder");
    for (const char* other :
         {"FighterTabButton", "ArcherTabButton", "CollectionPanel/Window/Title", "NoAdInfo",
          "NoEmptyCellsInfo", "NotEnoughGoldInfo", "BonusFighterButton", "BonusArcherButton"})
        EXPECT_FALSE(reminder.Intersects(Of(other)))
            << other << " " << Of(other) << ", reminder " << reminder;

    const Transform* toast = scene->Find("BonusReminder")->transform;
    for (const char* overlay : {"SettingsPanel", "GameModesPanel", "CollectionPanel", "CardInfoPanel",
                                "BonusEntityPanel", "RecycleConfirmPanel", "AddSkillPanel"}) {
        const GameObject* backdrop = scene->Find(overlay);
        ASSERT_NE(backdrop, nullptr) << overlay;
        ASSERT_EQ(backdrop->transform->parent(), toast->parent()) << overlay;
        EXPECT_LT(toast->GetSiblingIndex(), backdrop->transform->GetSiblingIndex()) << overlay;
    }
}

// An overlay's window hides the lobby under it: nothing of MODES or CARDS shows through.
TEST_F(HudLayoutTest, EveryOverlaysWindowIsOpaque) {
    for (const char* overlay : {"SettingsPanel", "GameModesPanel", "CollectionPanel", "CardInfoPanel",
                                "BonusEntityPanel", "RecycleConfirmPanel", "AddSkillPanel"}) {
        const Transform* window = scene->Find(overlay)->transform->Find("Window");
        ASSERT_NE(window, nullptr) << overlay;
        EXPECT_EQ(window->gameObject->GetComponent<Image>()->color.a, 1.0f) << overlay;
    }
}

}  // namespace
}  // namespace vx
