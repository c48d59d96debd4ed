#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Broadcast.h"

namespace vx {
namespace {

struct Listener : Component {};

TEST(BroadcastTest, CallsInSubscriptionOrderAndSkipsDestroyedSubscribers) {
    Broadcast<int> onLoaded;
    std::vector<std::string> calls;
    auto a = std::make_unique<Listener>();
    auto b = std::make_unique<Listener>();
    auto c = std::make_unique<Listener>();
    onLoaded.Subscribe(b.get(), [&](int v) { calls.push_back("b" + std::to_string(v)); });
    onLoaded.Subscribe(a.get(), [&](int v) { calls.push_back("a" + std::to_string(v)); });
    onLoaded.Subscribe(c.get(), [&](int v) { calls.push_back("c" + std::to_string(v)); });
    a.reset();  // an object of a scene that is gone
    onLoaded.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b7", "c7"}));
    EXPECT_EQ(onLoaded.Count(), 2u);
}

TEST(BroadcastTest, SubscriberAddedDuringABroadcastIsNotCalledInThatRound) {
    Broadcast<> onLoaded;
    Listener owner;
    int late = 0;
    onLoaded.Subscribe(&owner, [&] { onLoaded.Subscribe(&owner, [&] { ++late; }); });
    onLoaded.Invoke();
    EXPECT_EQ(late, 0);
    onLoaded.Invoke();
    EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace vx
