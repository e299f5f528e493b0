#include "sdk/common/ServiceThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sdk {
namespace {

thread_local ServiceThread* t_current = nullptr;

double MachineNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Which clock delays are counted on, and every live service thread, so that the frame loop can
// wait for them and a change of clock can carry their waiting tasks over.
struct Timeline {
    std::mutex mutex;
    std::vector<ServiceThread*> threads;
    std::atomic<bool> simulated{false};
    std::atomic<double> simulatedNow{0};

    static Timeline& Get()
    {
        static Timeline timeline;
        return timeline;
    }

    std::vector<ServiceThread*> Threads()
    {
        std::lock_guard lock(mutex);
        return threads;
    }

    static void OnClock(engine::ClockEvents::Kind kind, bool simulatedClock, double now)
    {
        using Kind = engine::ClockEvents::Kind;
        if (!simulatedClock) return;  // an engine on the real clock keeps the machine's seconds
        Timeline& t = Get();
        if (kind == Kind::Frame) {
            ServiceThread::CatchUp(now);
            return;
        }
        // Every thread is held while the clock changes, so none reads the new clock against due
        // times still counted on the old one.
        std::vector<ServiceThread*> threads = t.Threads();
        std::vector<std::unique_lock<std::mutex>> held;
        held.reserve(threads.size());
        for (ServiceThread* thread : threads) held.emplace_back(thread->_mutex);
        double oldNow = ServiceThread::Now();
        if (kind == Kind::Started) {
            t.simulatedNow = now;
            t.simulated = true;
        } else {
            t.simulated = false;
        }
        double newNow = ServiceThread::Now();
        for (ServiceThread* thread : threads) thread->RebaseLocked(oldNow, newNow);
        held.clear();
        for (ServiceThread* thread : threads) thread->_wake.notify_all();
    }

    // Listens from the start of the process: the first engine may well start before the first
    // service thread does.
    struct Install {
        Install() { engine::ClockEvents::SetListener(&Timeline::OnClock); }
    };
};

namespace {
Timeline::Install g_install;
}

double ServiceThread::Now()
{
    Timeline& t = Timeline::Get();
    return t.simulated ? t.simulatedNow.load() : MachineNow();
}

ServiceThread::ServiceThread(std::string name) : _name(std::move(name))
{
    Timeline& t = Timeline::Get();
    std::lock_guard lock(t.mutex);
    t.threads.push_back(this);
}

ServiceThread::~ServiceThread()
{
    {
        Timeline& t = Timeline::Get();
        std::lock_guard lock(t.mutex);
        t.threads.erase(std::remove(t.threads.begin(), t.threads.end(), this), t.threads.end());
    }
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();
    }
    _wake.notify_all();
    _progress.notify_all();
    if (_thread.joinable()) _thread.join();
}

void ServiceThread::Post(std::function<void()> task, double delaySeconds)
{
    if (!task) return;
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        _tasks.emplace(std::make_pair(Now() + delaySeconds, _posted++), std::move(task));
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
    ++_flushing;
    _wake.notify_all();
    _progress.wait(lock, [this] { return _stop || (_tasks.empty() && !_running); });
    --_flushing;
}

bool ServiceThread::IsCurrent() const { return t_current == this; }

bool ServiceThread::DueLocked(double now) const { return !_tasks.empty() && _tasks.begin()->first.first <= now; }

void ServiceThread::CatchUp(double now)
{
    Timeline::Get().simulatedNow = now;
    // A task may post to a thread already looked at; go round until a whole pass waited for none.
    for (int pass = 0; pass < 1000; ++pass) {
        bool waited = false;
        for (ServiceThread* thread : Timeline::Get().Threads()) {
            if (thread->IsCurrent()) continue;
            std::unique_lock lock(thread->_mutex);
            auto settled = [&] {
                if (thread->_stop) return true;
                if (thread->_running) return thread->_outside;
                return !thread->DueLocked(now);
            };
            if (settled()) continue;
            waited = true;
            thread->_wake.notify_all();
            thread->_progress.wait(lock, settled);
        }
        if (!waited) return;
    }
    engine::Log::Warning("Service threads: tasks keep posting tasks due at once; the frame goes on");
}

void ServiceThread::RebaseLocked(double oldNow, double newNow)
{
    decltype(_tasks) moved;
    for (auto& [key, task] : _tasks)
        moved.emplace(std::make_pair(newNow + std::max(0.0, key.first - oldNow), key.second), std::move(task));
    _tasks.swap(moved);
}

ServiceThread::OutsideWait::OutsideWait() : _thread(t_current)
{
    if (!_thread) return;
    std::lock_guard lock(_thread->_mutex);
    _thread->_outside = true;
    _thread->_progress.notify_all();
}

ServiceThread::OutsideWait::~OutsideWait()
{
    if (!_thread) return;
    std::lock_guard lock(_thread->_mutex);
    _thread->_outside = false;
}

void ServiceThread::Run()
{
    t_current = this;
    std::unique_lock lock(_mutex);
    while (!_stop) {
        if (_tasks.empty()) {
            _progress.notify_all();
            _wake.wait(lock);
            continue;
        }
        auto first = _tasks.begin();
        const double due = first->first.first;
        if (_flushing == 0 && due > Now()) {
            _progress.notify_all();
            if (Timeline::Get().simulated) {
                // Only a frame (or a change of clock) moves simulated time on, and both wake us.
                _wake.wait(lock);
            } else {
                auto at = std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(due)));
                _wake.wait_until(lock, at);
            }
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
        _outside = false;
        _progress.notify_all();
    }
    _progress.notify_all();
}

}  // namespace sdk
