#include "framework/MainThreadDispatcher.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"

namespace AFramework {

void MainThreadDispatcher::Push(Action action)
{
    std::lock_guard lock(s_lock);
    s_queue.push_back(std::move(action));
}

void MainThreadDispatcher::Enqueue(std::function<void()> action)
{
    if (!action) return;
    Push([action = std::move(action)](MainThreadDispatcher&) { action(); });
}

void MainThreadDispatcher::Enqueue(engine::Routine routine)
{
    if (!routine.valid()) return;
    // A routine can only be moved, and a queued action must be copyable: the routine waits in a
    // shared slot until the dispatcher takes it.
    auto slot = std::make_shared<engine::Routine>(std::move(routine));
    Push([slot](MainThreadDispatcher& self) { engine::StartRoutine(&self, std::move(*slot)); });
}

MainThreadDispatcher* MainThreadDispatcher::Ensure() { return instance(); }

std::size_t MainThreadDispatcher::PendingCount()
{
    std::lock_guard lock(s_lock);
    return s_queue.size();
}

void MainThreadDispatcher::Clear()
{
    std::deque<Action> dropped;
    {
        std::lock_guard lock(s_lock);
        dropped.swap(s_queue);
    }
    // Dropped outside the lock: an action's captures may queue or lock on their way out.
}

bool MainThreadDispatcher::IsMainThread()
{
    std::lock_guard lock(s_threadLock);
    return std::this_thread::get_id() == s_mainThread;
}

void MainThreadDispatcher::Awake()
{
    {
        std::lock_guard lock(s_threadLock);
        s_mainThread = std::this_thread::get_id();
    }
    // Services keep answering across scene changes, so the dispatcher must outlive them.
    engine::GameObject* host = gameObject();
    if (host && host->scene() && !host->transform().parent()) host->scene()->DontDestroyOnLoad(host);
}

void MainThreadDispatcher::Update() { RunPending(); }

void MainThreadDispatcher::RunPending()
{
    // One action at a time, each taken under the lock and run outside it, so an action may queue
    // more (from this thread or another) without deadlocking; those run in this same pass.
    while (true) {
        Action next;
        {
            std::lock_guard lock(s_lock);
            if (s_queue.empty()) return;
            next = std::move(s_queue.front());
            s_queue.pop_front();
        }
        try {
            next(*this);
        } catch (const std::exception& e) {
            // A failing callback of one service must not starve the others queued behind it.
            engine::Log::Error(engine::Log::Format("MainThreadDispatcher: a queued action threw: ", e.what()));
        }
    }
}

}  // namespace AFramework
