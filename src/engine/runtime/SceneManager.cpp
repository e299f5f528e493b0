#include "engine/runtime/SceneManager.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
SceneManager* g_current = nullptr;
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};
std::map<int, Entry>& Registry()
{
    static std::map<int, Entry> r;
    return r;
}
}  // namespace

SceneManager& SceneManager::Current()
{
    assert(g_current && "no engine is running");
    return *g_current;
}
void SceneManager::SetCurrent(SceneManager* m) { g_current = m; }

void SceneManager::Register(int index, std::string name, Builder builder)
{
    Registry()[index] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int index) { return Registry().count(index) > 0; }

std::string SceneManager::ActiveSceneName() const
{
    auto it = Registry().find(_activeIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}

void SceneManager::LoadScene(int index)
{
    if (!IsRegistered(index)) {
        Log::Error(Log::Format("Scene with build index ", index, " is not in the build"));
        return;
    }
    _pendingIndex = index;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index)
{
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = index;
    if (!IsRegistered(index)) {
        Log::Error(Log::Format("Scene with build index ", index, " is not in the build"));
        return op;
    }
    _async.push_back({op, 0});
    return op;
}

void SceneManager::EndOfFrame()
{
    for (size_t i = 0; i < _async.size(); ++i) {
        auto& [op, frames] = _async[i];
        if (frames < loadFrames) {
            ++frames;
            op->progress = 0.9f * static_cast<float>(frames) / static_cast<float>(loadFrames);
            continue;
        }
        if (!op->allowSceneActivation || _pendingIndex >= 0) continue;
        _pendingIndex = op->sceneIndex;
        auto done = op;
        _async.erase(_async.begin() + static_cast<long>(i));
        Activate(_pendingIndex);
        done->progress = 1;
        done->isDone = true;
        done->completed.Invoke();
        return;
    }
    if (_pendingIndex >= 0) Activate(_pendingIndex);
}

void SceneManager::Activate(int index)
{
    _pendingIndex = -1;
    _scene.UnloadNonPersistent();
    _scene.FlushDestroyed();
    _activeIndex = index;
    Registry().at(index).builder(_scene);
}

}  // namespace engine
