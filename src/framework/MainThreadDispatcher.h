// The way outside services reach the frame loop. Their callbacks arrive on their own threads; they
// queue an action here (under a lock) and the dispatcher runs every queued action, first in first
// out, in its Update on the frame loop. Only the queue is shared between threads: the component
// itself, like every component, is touched on the main thread alone.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"

namespace AFramework {

class MainThreadDispatcher : public SingletonMono<MainThreadDispatcher> {
public:
    /// Any thread. The action runs in the dispatcher's next Update (the current one when queued from
    /// inside a running action).
    static void Enqueue(std::function<void()> action);
    /// Any thread. The routine is started on the dispatcher at its next Update, so its first step
    /// runs there and its waits belong to the dispatcher.
    static void Enqueue(engine::Routine routine);

    /// Main thread: makes sure a dispatcher lives in the active scene (a service that is about to
    /// answer from its own thread calls this first, so the answer has somewhere to land).
    static MainThreadDispatcher* Ensure();
    /// Actions queued and not yet run.
    static std::size_t PendingCount();
    /// Forgets every queued action without running it (tests, tear-down of a run).
    static void Clear();

    /// True on the thread that drives the frame loop: the thread the dispatcher last woke on, and
    /// before any dispatcher exists, the thread that started the program.
    static bool IsMainThread();

    void Awake() override;
    void Update() override;
    /// Runs queued actions in order until the queue is empty, including those queued meanwhile.
    void RunPending();

private:
    using Action = std::function<void(MainThreadDispatcher&)>;
    static void Push(Action action);

    static inline std::mutex s_lock;
    static inline std::deque<Action> s_queue;
    static inline std::mutex s_threadLock;
    static inline std::thread::id s_mainThread = std::this_thread::get_id();
};

}  // namespace AFramework
