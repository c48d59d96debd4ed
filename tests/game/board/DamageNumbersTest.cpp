#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Label.h"
#include "fixtures/GameHarness.h"
#include "game/board/DamageNumbers.h"

namespace vx {
namespace {

// In a fight each blow's damage appears as a number that rises over the unit and fades out. Where
// it stands and how faded it is are picture work, done when a picture is drawn.
TEST(DamageNumbersTest, BlowsShowTheirDamageRisingAndFading) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameHarness game;
    game.Command("pref-set first_tutorial int 1");
    ASSERT_TRUE(game.WaitForGameScene());
    DamageNumbers* numbers = DamageNumbers::Instante;
    ASSERT_NE(numbers, nullptr);
    ASSERT_EQ(game.Command("press FightButton"), "ok");
    ASSERT_TRUE(game.RunUntil([&] { return numbers->live() > 0; }, 30)) << "no blow was shown";
    game.Frames(1);
    for (const Label* label : numbers->labels) EXPECT_EQ(label->color.a, 0) << "shown without a picture";
    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    renderer->Render();

    const Label* shown = nullptr;
    for (const Label* label : numbers->labels) {
        if (label->color.a > 0) shown = label;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(std::stoi(shown->text), 0) << shown->text;
    auto y = [&] { return static_cast<const RectTransform*>(shown->transform)->position().y; };
    const float first = y();
    game.Frames(12);
    renderer->Render();
    EXPECT_GT(y(), first + 10) << "it rises";
    // Once the blows stop, every number fades out within its moment.
    ASSERT_EQ(game.Command("wait-for gameState Result 120"), "ok");
    game.Command("wait " + std::to_string(DamageNumbers::SECONDS + 0.1f));
    EXPECT_EQ(numbers->live(), 0);
    renderer->Render();
    for (const Label* label : numbers->labels) EXPECT_EQ(label->color.a, 0);
}

}  // namespace
}  // namespace vx
