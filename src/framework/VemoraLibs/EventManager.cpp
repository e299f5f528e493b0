#include "framework/VemoraLibs/EventManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace VemoraLibs {

EventManager* EventManager::instance()
{
    if (EventManager* alive = eventManager.Get()) return alive;
    engine::Scene* scene = engine::Scene::ActivePtr();
    if (!scene) {
        engine::Log::Error("No active scene to hold the EventManager");
        return nullptr;
    }
    if (EventManager* found = scene->FindObjectOfType<EventManager>()) {
        eventManager = found;
        found->Init();
        scene->DontDestroyOnLoad(found->gameObject());
    } else {
        engine::Log::Warning("There needs to be one active EventManager script on a GameObject in your scene.");
        EventManager* made = scene->CreateGameObject("EventManager")->AddComponent<EventManager>();
        eventManager = made;
        made->Init();
    }
    eventManager->gameObject()->SetName("EventManager");
    return eventManager.Get();
}

void EventManager::Init()
{
    if (!eventDictionary) eventDictionary = std::make_unique<std::unordered_map<std::string, std::vector<Listener>>>();
}

void EventManager::StartListening(const std::string& eventName, const Listener& listener)
{
    EventManager* bus = instance();
    if (!bus) return;
    bus->Init();
    (*bus->eventDictionary)[eventName].push_back(listener);
}

void EventManager::StopListening(const std::string& eventName, const Listener& listener)
{
    EventManager* bus = eventManager.Get();
    if (!bus || !bus->eventDictionary) return;
    auto entry = bus->eventDictionary->find(eventName);
    if (entry == bus->eventDictionary->end()) return;
    auto& listeners = entry->second;
    auto last = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (last != listeners.rend()) listeners.erase(std::next(last).base());
}

void EventManager::TriggerEvent(const std::string& eventName, const Message& message)
{
    EventManager* bus = instance();
    if (!bus || !bus->eventDictionary) return;
    auto entry = bus->eventDictionary->find(eventName);
    if (entry == bus->eventDictionary->end() || entry->second.empty()) return;
    // A copy (cheap: listeners share their callable), so listeners may subscribe or unsubscribe.
    std::vector<Listener> listeners = entry->second;
    for (const Listener& listener : listeners) listener(message);
}

bool EventManager::HasEntry(const std::string& eventName) const
{
    return eventDictionary && eventDictionary->count(eventName) > 0;
}

int EventManager::ListenerCount(const std::string& eventName) const
{
    if (!eventDictionary) return 0;
    auto entry = eventDictionary->find(eventName);
    return entry == eventDictionary->end() ? 0 : static_cast<int>(entry->second.size());
}

}  // namespace VemoraLibs
