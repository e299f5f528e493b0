#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/VemoraLibs/EventManager.h"
#include "SceneFixture.h"

using VemoraLibs::EventManager;
using Listener = EventManager::Listener;
using Message = EventManager::Message;

namespace {
class EventManagerTest : public framework_tests::SceneFixture {
protected:
    Listener Recorder(std::string id)
    {
        return Listener([this, id](const Message&) { calls.push_back(id); });
    }
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(EventManagerTest, TriggerCallsListenersInSubscriptionOrderWithTheMessage)
{
    int received = 0;
    EventManager::StartListening("coins", Recorder("a"));
    EventManager::StartListening("coins", Listener([&](const Message& m) {
        calls.push_back("b");
        received = std::any_cast<int>(m.at("amount"));
    }));
    EventManager::StartListening("other", Recorder("x"));
    EventManager::TriggerEvent("coins", Message{{"amount", 25}});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(received, 25);
}

TEST_F(EventManagerTest, TriggerOfAnUnknownNameDoesNothingAndMakesNoEntry)
{
    EventManager::TriggerEvent("nobody", {});
    EventManager* bus = EventManager::instance();
    ASSERT_NE(bus, nullptr);
    EXPECT_FALSE(bus->HasEntry("nobody"));
}

TEST_F(EventManagerTest, StopListeningBeforeAnyUseMakesNoBus)
{
    Listener l = Recorder("a");
    EventManager::StopListening("coins", l);
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_EQ(scene->FindObjectOfType<EventManager>(), nullptr);
}

TEST_F(EventManagerTest, AListenerAddedTwiceAndRemovedOnceIsCalledOnce)
{
    Listener a = Recorder("a");
    EventManager::StartListening("tick", a);
    EventManager::StartListening("tick", a);
    EventManager::StopListening("tick", a);
    EventManager::TriggerEvent("tick", {});
    EventManager::TriggerEvent("tick", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

TEST_F(EventManagerTest, StopListeningRemovesTheOccurrenceAddedLastAndKeepsTheEntry)
{
    Listener a = Recorder("a"), b = Recorder("b");
    Listener lookAlike = Recorder("a");  // made apart: another listener
    for (const Listener& l : {a, b, a}) EventManager::StartListening("tick", l);
    EventManager::StopListening("tick", lookAlike);
    EventManager::StopListening("tick", a);
    EventManager::StopListening("unknown", a);
    EventManager::TriggerEvent("tick", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    EventManager::StopListening("tick", a);
    EventManager::StopListening("tick", b);
    EventManager::StopListening("tick", b);  // nothing left to remove
    EXPECT_TRUE(EventManager::instance()->HasEntry("tick"));
    EXPECT_EQ(EventManager::instance()->ListenerCount("tick"), 0);
}

TEST_F(EventManagerTest, ChangesDuringATriggerTakeEffectFromTheNextOne)
{
    Listener late = Recorder("late");
    Listener second = Recorder("second");
    Listener first([&](const Message&) {
        calls.push_back("first");
        EventManager::StartListening("tick", late);
        EventManager::StopListening("tick", second);
    });
    EventManager::StartListening("tick", first);
    EventManager::StartListening("tick", second);
    EventManager::TriggerEvent("tick", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    EventManager::StopListening("tick", first);
    EventManager::TriggerEvent("tick", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventManagerTest, ABusInTheSceneIsUsedNamedAndKeptAcrossSceneChanges)
{
    engine::GameObject* host = scene->CreateGameObject("Systems");
    auto* placed = host->AddComponent<EventManager>();
    engine::LogCapture log;
    EXPECT_EQ(EventManager::instance(), placed);
    EXPECT_FALSE(log.Contains("EventManager", engine::LogLevel::Warning));
    EXPECT_EQ(host->name(), "EventManager");
    EventManager::StartListening("tick", Recorder("a"));

    scene->UnloadNonPersistent();
    scene->FlushDestroyed();
    EXPECT_TRUE(placed->IsAlive());
    EventManager::TriggerEvent("tick", {});
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(EventManagerTest, AMissingBusIsMadeWithAWarningAndNotKept)
{
    engine::LogCapture log;
    EventManager* made = EventManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log.Contains("EventManager", engine::LogLevel::Warning));
    EXPECT_EQ(made->gameObject()->name(), "EventManager");
    EXPECT_EQ(EventManager::instance(), made);
    EXPECT_EQ(log.Lines().size(), 1u) << "warned once";

    EventManager::StartListening("tick", Recorder("a"));
    engine::WeakRef<EventManager> weak = made;
    scene->UnloadNonPersistent();
    scene->FlushDestroyed();
    EXPECT_FALSE(weak);
    EventManager::TriggerEvent("tick", {});  // a new bus, without the old listeners
    EXPECT_TRUE(calls.empty());
}
