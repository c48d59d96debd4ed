/*
 * Checks how a manager's Instante pointer is set, replaced, put back and cleared. Small manager
 * types stand in scenes built by a Session, either on an active object, where loading registers
 * them, or on an inactive one, where a SingletonScope has to do it. Scopes nest like a stack, and
 * inner blocks fix whether the session or the scope ends first, which decides what the pointer
 * shows afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "game/core/Singleton.h"

namespace vx {
namespace {

struct Keeper : Singleton<Keeper> {};
// A lower layer's manager and the manager above that completes it.
struct Shared : Singleton<Shared> {};
struct Full : Singleton<Full, Shared> {};

// Only a manager's own Awake, or a test's SingletonScope, registers it.
static_assert(!std::is_assignable_v<decltype((Keeper::Instante)), Keeper*>);
// Reading through the name still works. The doubled parentheses make decltype take the expression
// as an lvalue, as code using it would.
static_assert(std::is_convertible_v<decltype((Keeper::Instante)), Keeper*>);

TEST(SingletonTest, ScopeRegistersParkedManagersAndRestoresTheEarlierOneInReverse) {
    Session session;
    Engine& engine = session.engine();
    Keeper *awake = nullptr, *parkedA = nullptr, *parkedB = nullptr;
    engine.scenes().Register("S", [&](Scene& s) {
        awake = s.CreateObject("Awake")->AddComponent<Keeper>();
        GameObject* parked = s.CreateObject("Parked");
        // Deactivated before the managers are added, so they do not register themselves: after the
        // load Instante is still the active one.
        parked->SetActive(false);
        parkedA = parked->AddComponent<Keeper>();
        parkedB = parked->AddComponent<Keeper>();
    });
    engine.scenes().LoadScene("S");
    ASSERT_EQ(Keeper::Instante, awake);
    {
        SingletonScope outer;
        outer.Register(parkedA);
        EXPECT_EQ(Keeper::Instante, parkedA);
        {
            // The outer scope put parkedA over awake and this one puts parkedB over parkedA, so
            // closing them leads back through parkedA to awake.
            SingletonScope inner;
            inner.Register(parkedB);
            EXPECT_EQ(Keeper::Instante, parkedB);
        }
        EXPECT_EQ(Keeper::Instante, parkedA);
    }
    EXPECT_EQ(Keeper::Instante, awake);
}

TEST(SingletonTest, ManagerRegisteredByAScopeUnregistersWhenDestroyed) {
    // Declared outside the session's block, so it is still open when the manager dies: the null at
    // the end comes from the manager's destruction.
    SingletonScope scope;
    {
        Session session;
        Engine& engine = session.engine();
        engine.scenes().Register("S", [&](Scene& s) {
            GameObject* parked = s.CreateObject("Parked");
            parked->SetActive(false);
            scope.Register(parked->AddComponent<Keeper>());
        });
        engine.scenes().LoadScene("S");
        EXPECT_NE(Keeper::Instante, nullptr);
    }
    EXPECT_EQ(Keeper::Instante, nullptr) << "no pointer to a manager that is gone";
}

// The lower layers reach the completing manager under the lower name: its Awake and a scope
// register both names, and its destruction unregisters both.
TEST(SingletonTest, AManagerThatCompletesALowerOneRegistersUnderBothNames) {
    SingletonScope scope;
    {
        Session session;
        Engine& engine = session.engine();
        Full *awake = nullptr, *parked = nullptr;
        engine.scenes().Register("S", [&](Scene& s) {
            awake = s.CreateObject("Awake")->AddComponent<Full>();
            GameObject* p = s.CreateObject("Parked");
            p->SetActive(false);
            parked = p->AddComponent<Full>();
        });
        engine.scenes().LoadScene("S");
        EXPECT_EQ(Full::Instante, awake);
        EXPECT_EQ(Shared::Instante, awake);
        {
            SingletonScope inner;
            inner.Register(parked);
            EXPECT_EQ(Full::Instante, parked);
            EXPECT_EQ(Shared::Instante, parked);
        }
        EXPECT_EQ(Shared::Instante, awake);
    }
    EXPECT_EQ(Full::Instante, nullptr);
    EXPECT_EQ(Shared::Instante, nullptr);
}

}  // namespace
}  // namespace vx
