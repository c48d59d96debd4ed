/*
 * Builds 4000 customers in one scene, lets them start, and counts how often each mix of hair and
 * glasses is left showing.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "game/scenery/CustomerChanger.h"

namespace vx {
namespace {

TEST(CustomerChangerTest, HairAndGlassesEachShowHalfTheTimeInAllFourCombinations) {
    constexpr int FIGURES = 4000;
    // The fixed seed makes the counts the same on every run, so the tolerance cannot fail by
    // chance now and then.
    Random::InitState(99);
    Session session;
    Engine& engine = session.engine();
    std::vector<CustomerChanger*> figures;
    engine.scenes().Register("S", [&](Scene& s) {
        for (int i = 0; i < FIGURES; ++i) {
            GameObject* body = s.CreateObject("Customer");
            auto* c = body->AddComponent<CustomerChanger>();
            c->hair = s.CreateObject("Hair", body->transform);
            c->glasses = s.CreateObject("Glasses", body->transform);
            figures.push_back(c);
        }
    });
    engine.scenes().LoadScene("S");
    engine.RunFrame(1.0 / 60);

    std::array<int, 4> combos{};
    for (CustomerChanger* c : figures) {
        // Hair adds 2 and glasses 1: 0 is neither, 1 glasses only, 2 hair only, 3 both.
        combos[static_cast<size_t>((c->hair->activeSelf() ? 2 : 0) + (c->glasses->activeSelf() ? 1 : 0))] +=
            1;
    }
    // Each look expects 1000; four standard deviations is about 110.
    for (size_t i = 0; i < combos.size(); ++i) EXPECT_NEAR(combos[i], FIGURES / 4, 110) << "look " << i;
}

}  // namespace
}  // namespace vx
