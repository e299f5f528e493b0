#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/ActionExtension.h"
#include "framework/ExtensionMethods.h"
#include "framework/IListExtensions.h"

using namespace AFramework;

namespace {
std::vector<int> Iota(int n)
{
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}
}  // namespace

TEST(ExtensionMethods, ShuffleDrawsFromTheTopDownAndSwapsIntoTheShrinkingEnd)
{
    // The pile's order depends on this exact loop: k in [0, n), then n - 1, then swap k and n.
    for (int count : {0, 1, 2, 3, 8, 31}) {
        ExtensionMethods::SeedRng(1234);
        std::mt19937 reference(1234);
        std::vector<int> expected = Iota(count);
        for (int n = count; n > 1;) {
            int k = std::uniform_int_distribution<int>(0, n - 1)(reference);
            --n;
            std::swap(expected[static_cast<size_t>(k)], expected[static_cast<size_t>(n)]);
        }
        std::vector<int> items = Iota(count);
        ExtensionMethods::Shuffle(items);
        EXPECT_EQ(items, expected) << count << " items";
        EXPECT_TRUE(ExtensionMethods::rng() == reference) << count << " items: a different number of draws";
    }
}

TEST(ExtensionMethods, ShuffleOfOneItemDrawsNothing)
{
    ExtensionMethods::SeedRng(99);
    std::mt19937 before = ExtensionMethods::rng();
    std::vector<int> one{42};
    ExtensionMethods::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_TRUE(ExtensionMethods::rng() == before);
}

TEST(ExtensionMethods, ShuffleMixesAndKeepsEveryItem)
{
    ExtensionMethods::SeedRng(7);
    std::vector<int> items = Iota(40);
    ExtensionMethods::Shuffle(items);
    EXPECT_NE(items, Iota(40));
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(40));
}

TEST(ExtensionMethods, ConstantsAndDirections)
{
    EXPECT_EQ(ExtensionMethods::offset, 1.0f);
    struct Case { eDirection d; int value; };
    for (auto [d, value] : {Case{eDirection::Left, 0}, {eDirection::Right, 1}, {eDirection::Top, 2}, {eDirection::Bottom, 3}})
        EXPECT_EQ(static_cast<int>(d), value);
}

TEST(IListExtensions, ShuffleUsesTheSharedGeneratorAndRepeatsWithItsSeed)
{
    engine::Random::InitState(5);
    std::vector<int> a = Iota(20);
    IListExtensions::Shuffle(a);
    engine::Random::InitState(5);
    std::vector<int> b = Iota(20);
    IListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Iota(20));

    // One item: no draw from the shared generator.
    engine::Random::InitState(5);
    std::vector<int> one{42};
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    std::mt19937_64 fresh(5);
    EXPECT_TRUE(engine::Random::Engine() == fresh);
}

TEST(IListExtensions, EmptyListsFailWithTheirMessages)
{
    std::vector<int> empty;
    struct Case { const char* what; std::function<void()> call; const char* message; };
    Case cases[] = {
        {"RandomItem", [&] { IListExtensions::RandomItem(empty); }, "Cannot select a random item from an empty list"},
        {"RemoveRandom", [&] { IListExtensions::RemoveRandom(empty); }, "Cannot remove a random item from an empty list"},
    };
    for (auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(IListExtensions, RandomItemReachesEveryItem)
{
    engine::Random::InitState(11);
    std::vector<char> items{'a', 'b', 'c', 'd'};
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) seen.insert(IListExtensions::RandomItem(items));
    EXPECT_EQ(seen, (std::set<char>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(items.size(), 4u);
}

TEST(IListExtensions, RemoveRandomTakesOneItemAndKeepsTheOrderOfTheRest)
{
    engine::Random::InitState(3);
    std::vector<int> items = Iota(10);
    std::set<int> removed;
    while (!items.empty()) {
        int item = IListExtensions::RemoveRandom(items);
        EXPECT_TRUE(removed.insert(item).second) << "removed twice: " << item;
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
        EXPECT_EQ(std::count(items.begin(), items.end(), item), 0);
    }
    EXPECT_EQ(removed.size(), 10u);
}

TEST(ActionExtension, CallsOnlyASetCallback)
{
    int calls = 0;
    float received = 0;
    std::function<void()> none;
    std::function<void(float)> noneWithArg;
    ActionExtension::Execute(none);
    ActionExtension::Execute(noneWithArg, 1.5f);
    ActionExtension::Execute(std::function<void()>([&] { ++calls; }));
    ActionExtension::Execute(std::function<void(float)>([&](float v) { received = v; }), 2);  // int converts
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, 2.0f);
}
