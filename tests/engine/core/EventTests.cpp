#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Event, RaisesHandlersInSubscriptionOrderWithArguments) {
    engine::Event<int, const std::string&> event;
    std::vector<std::string> calls;
    engine::Subscription first =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    engine::Subscription second =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); });
    event.Raise(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"ax7", "bx7"}));
}

TEST(Event, SubscriptionGoingOutOfScopeUnsubscribes) {
    engine::Event<> event;
    int calls = 0;
    {
        engine::Subscription scoped = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, HandlerUnsubscribingItselfAndALaterHandlerDuringRaiseIsSafe) {
    engine::Event<> event;
    std::vector<int> calls;
    engine::Subscription first, second, third;
    first = event.Subscribe([&] {
        calls.push_back(1);
        first.Reset();
        third.Reset();
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    third = event.Subscribe([&] { calls.push_back(3); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(Event, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    engine::Event<> event;
    std::vector<int> calls;
    std::optional<engine::Subscription> late;
    engine::Subscription adder = event.Subscribe([&] {
        calls.push_back(1);
        if (!late) {
            late = event.Subscribe([&] { calls.push_back(2); });
        }
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(Event, SubscriptionOutlivingTheEventIsHarmless) {
    engine::Subscription survivor;
    {
        engine::Event<> event;
        survivor = event.Subscribe([] {});
    }
    survivor.Reset();
    EXPECT_FALSE(survivor.IsActive());
}

} // namespace
