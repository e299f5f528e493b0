#include "sdk/common/ServiceThread.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace sdk {

ServiceThread::ServiceThread(std::string name) : _name(std::move(name)) {}

ServiceThread::~ServiceThread()
{
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void ServiceThread::Post(std::function<void()> task, double delaySeconds)
{
    if (!task) return;
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        _tasks.emplace(std::make_pair(due, _posted++), std::move(task));
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_all();
}

void ServiceThread::WaitIdle()
{
    if (IsCurrent()) {
        engine::Log::Error("ServiceThread " + _name + ": WaitIdle from its own thread would never return");
        return;
    }
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stop || (_tasks.empty() && !_running); });
}

bool ServiceThread::IsCurrent() const
{
    std::lock_guard lock(_mutex);
    return _thread.joinable() && _thread.get_id() == std::this_thread::get_id();
}

void ServiceThread::Run()
{
    std::unique_lock lock(_mutex);
    while (!_stop) {
        if (_tasks.empty()) {
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        auto first = _tasks.begin();
        // A copy: the wait lets go of the lock, and the task (with its key) may be gone by the
        // time it returns.
        const Clock::time_point due = first->first.first;
        if (due > Clock::now()) {
            _wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> task = std::move(first->second);
        _tasks.erase(first);
        _running = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            engine::Log::Error("ServiceThread " + _name + ": a task threw: " + e.what());
        }
        task = nullptr;  // captures go before the thread reports idle
        lock.lock();
        _running = false;
    }
    _idle.notify_all();
}

}  // namespace sdk
