/*
 * Checks three small parts of the app around the battle: a field of view worked out from the
 * screen's width and height, a version text written into a label while its scene loads, and a quit
 * asked for with the Escape key. The last two share one scene, which a session's engine loads and
 * then steps frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/ui/Label.h"
#include "game/battle/AppQuit.h"
#include "game/battle/CameraScreenSize.h"
#include "game/battle/GameVersion.h"

namespace vx {
namespace {

TEST(AppShellTest, FieldOfViewFollowsTheScreenShapeWithAMinimum) {
    CameraScreenSize fit;
    fit.cameraSizeMultiplier = 3;
    fit.minSize = 40;
    // Multiplier 3 times height over width times 10, never below 40.
    struct Case {
        int w, h;
        float fov;
    } cases[] = {
        {1080, 1920, 53.333f}, {1000, 1000, 40}, {1920, 1080, 40}, {540, 1200, 66.667f}, {1200, 1400, 40}};
    // 1080x1920 gives 3 × 1920 / 1080 × 10 = 53.33; 1200x1400 gives 35, which is raised to 40.
    for (auto c : cases) EXPECT_NEAR(fit.FieldOfView(c.w, c.h), c.fov, 0.01) << c.w << "x" << c.h;
}

TEST(AppShellTest, VersionLabelAndBackKeyQuit) {
    Session session;
    Engine& engine = session.engine();
    Label* label = nullptr;
    engine.scenes().Register("S", [&](Scene& s) {
        GameObject* go = s.CreateObject("Version", nullptr, true);
        label = go->AddComponent<Label>();
        go->AddComponent<GameVersion>()->txt = label;
        s.CreateObject("Quit")->AddComponent<AppQuit>();
    });
    engine.scenes().LoadScene("S");
    EXPECT_EQ(label->text, "v" VANTRIX_VERSION);

    Input::PressKey(Key::Escape);
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(Application::quitRequested()) << "pressing is not enough";
    // The release gets an input frame of its own, so the two checks can tell it from the press.
    Input::NewFrame();
    Input::ReleaseKey(Key::Escape);
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace vx
