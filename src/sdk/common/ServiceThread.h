// The thread an outside service answers on. Real services finish their work on threads of their
// own, after a while; the stand-ins do the same so that the game meets the same concurrency: every
// answer and notice of a stand-in runs here, never inside the call that asked for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace sdk {

class ServiceThread {
public:
    explicit ServiceThread(std::string name);
    /// Stops the thread: a task that is running finishes, tasks still waiting are dropped.
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    /// Runs `task` on this thread once `delaySeconds` of real time have passed. Tasks due at the
    /// same moment run in the order they were posted. Any thread.
    void Post(std::function<void()> task, double delaySeconds = 0);
    /// Blocks until no task is waiting or running, however far off the waiting ones are due
    /// (tests and tear-down; never from this thread itself).
    void WaitIdle();
    /// Whether the caller is running on this thread.
    bool IsCurrent() const;
    const std::string& Name() const { return _name; }

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::string _name;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    // Keyed by due time, then by post order, so equal due times keep their order.
    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> _tasks;
    std::uint64_t _posted = 0;
    bool _running = false;  // a task is being run
    bool _stop = false;
    std::thread _thread;    // started at the first Post
};

}  // namespace sdk
