/*
 * Checks who a Broadcast calls, in what order, and how many subscribers it keeps. Handlers append
 * to a local log, so an expectation compares a whole sequence of calls and catches both a missing
 * and a doubled one. Several tests change the subscriber list from inside a running handler, by
 * adding, removing or destroying subscribers, because that is where a round in progress could lose
 * its place.
 */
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
    // Subscribing b before a makes the expected order differ from the order in which the listeners
    // were created.
    onLoaded.Subscribe(b.get(), [&](int v) { calls.push_back("b" + std::to_string(v)); });
    onLoaded.Subscribe(a.get(), [&](int v) { calls.push_back("a" + std::to_string(v)); });
    onLoaded.Subscribe(c.get(), [&](int v) { calls.push_back("c" + std::to_string(v)); });
    a.reset();  // an object of a scene that is gone
    onLoaded.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b7", "c7"}));
    EXPECT_EQ(onLoaded.Count(), 2u);
}

TEST(BroadcastTest, RanksOrderTheCallsWhateverTheSubscriptionOrder) {
    Broadcast<> onLoaded;
    std::vector<std::string> calls;
    Listener owner;
    onLoaded.Subscribe(
        &owner, [&] { calls.push_back("skills"); }, 6);
    onLoaded.Subscribe(
        &owner, [&] { calls.push_back("grid"); }, 4);
    // No rank is passed here, and the call is still expected ahead of rank 1. The two handlers of
    // rank 4 keep their subscription order.
    onLoaded.Subscribe(&owner, [&] { calls.push_back("unranked"); });
    onLoaded.Subscribe(
        &owner, [&] { calls.push_back("game"); }, 1);
    onLoaded.Subscribe(
        &owner, [&] { calls.push_back("grid too"); }, 4);
    onLoaded.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"unranked", "game", "grid", "grid too", "skills"}));
}

TEST(BroadcastTest, SubscriberAddedDuringABroadcastIsNotCalledInThatRound) {
    Broadcast<> onLoaded;
    Listener owner;
    int late = 0;
    // Each round subscribes one more counter. The second Invoke calls the one from the first round
    // and adds another, so late ends at 1, not 2.
    onLoaded.Subscribe(&owner, [&] { onLoaded.Subscribe(&owner, [&] { ++late; }); });
    onLoaded.Invoke();
    EXPECT_EQ(late, 0);
    onLoaded.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(BroadcastTest, EverySubscriberOfTheRoundIsCalledWhateverHandlersUnsubscribe) {
    // Each case: which subscriber's handler unsubscribes whom during the first round.
    struct Case {
        const char* what;
        int handler;  // 0..2
        int target;   // 0..2
    };
    for (Case c : {Case{"itself", 0, 0}, Case{"a later one", 0, 1}, Case{"an earlier one", 1, 0},
                   Case{"the last one", 1, 2}}) {
        Broadcast<> onLoaded;
        Listener owners[3];
        std::vector<int> calls;
        for (int i = 0; i < 3; ++i) {
            onLoaded.Subscribe(&owners[i], [&, i] {
                calls.push_back(i);
                // In the second round the handler may name a target that is already gone; the
                // count must still be 2 afterwards.
                if (i == c.handler) onLoaded.Unsubscribe(&owners[c.target]);
            });
        }
        onLoaded.Invoke();
        EXPECT_EQ(calls, (std::vector<int>{0, 1, 2})) << c.what;
        calls.clear();
        onLoaded.Invoke();
        std::vector<int> rest{0, 1, 2};
        std::erase(rest, c.target);
        EXPECT_EQ(calls, rest) << c.what;
        EXPECT_EQ(onLoaded.Count(), 2u) << c.what;
    }
}

TEST(BroadcastTest, ReentrantInvokeThatDropsTheDeadSkipsNoLiveSubscriber) {
    Broadcast<int> onChanged;
    auto dying = std::make_unique<Listener>();
    Listener a, b, c;
    std::vector<std::string> calls;
    onChanged.Subscribe(dying.get(), [&](int) { calls.push_back("dying"); });
    onChanged.Subscribe(&a, [&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // Only the outer round nests another, otherwise the handler would recurse without end.
        if (depth == 0) {
            dying.reset();        // an object of this round goes away ...
            onChanged.Invoke(1);  // ... and a nested round drops it from the list
        }
    });
    onChanged.Subscribe(&b, [&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    onChanged.Subscribe(&c, [&](int depth) { calls.push_back("c" + std::to_string(depth)); });
    onChanged.Invoke(0);
    // The first entry is logged while its owner still lives. Then a0 starts the nested round (a1,
    // b1, c1), and the outer round resumes with b0 and c0. If dropping the dead entry shifted the
    // list under the outer round, b0 would be missing.
    EXPECT_EQ(calls, (std::vector<std::string>{"dying", "a0", "a1", "b1", "c1", "b0", "c0"}));
    EXPECT_EQ(onChanged.Count(), 3u);
}

}  // namespace
}  // namespace vx
