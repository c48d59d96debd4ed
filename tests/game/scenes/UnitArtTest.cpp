#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/anim/UnitAnimatorController.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "fixtures/GameHarness.h"
#include "game/board/Entity.h"
#include "game/board/MergeGrid.h"
#include "game/board/MergeSlot.h"
#include "game/scenes/SceneArt.h"

namespace vx {
namespace {

// A unit's pose is picture work: frames that draw nothing leave the model where it was, and the
// next draw (a window frame or a headless screenshot) poses it for the state it is in by then.
TEST(UnitArtTest, PosesTheModelOnlyWhenTheWorldIsDrawn) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameHarness game;
    ASSERT_TRUE(game.WaitForGameScene());
    Entity* unit = MergeGrid::Instante->_allGridSlots[0]->entity;
    ASSERT_NE(unit, nullptr);
    UnitArt* art = unit->GetComponentInChildren<UnitArt>();
    ASSERT_NE(art, nullptr);
    ASSERT_TRUE(art->poseModel);
    Transform* model = art->transform;
    model->SetLocalRotation(Quaternion::Identity());

    unit->anim->SetTrigger(unit_anim::DIE);
    game.Frames(60);  // the fall is over
    ASSERT_TRUE(unit->anim->IsInState(unit_anim::DIE));
    EXPECT_EQ(model->localRotation(), Quaternion::Identity()) << "posed without a picture";

    auto renderer = SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    renderer->Render();
    // Fallen on its side: turned about the forward axis by most of a right angle.
    EXPECT_GT(model->localRotation().EulerAngles().z, 60.0f);
}

}  // namespace
}  // namespace vx
