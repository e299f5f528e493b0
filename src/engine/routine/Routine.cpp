#include "engine/routine/Routine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

RoutineScheduler* g_current = nullptr;

// Frame deltas are floats; summed over a wait they can fall a hair short of a duration that is a
// whole number of frames (0.1f + 0.1f + 0.1f < 0.3f in double). A wait within this much of its end
// counts as over, so rounding never costs a frame. It is far below any real frame time.
constexpr double kTimeTolerance = 1e-5;

double CheckedSeconds(float seconds, const char* what)
{
    if (std::isnan(seconds)) {
        Log::Warning(Log::Format(what, "(NaN): waiting one frame instead"));
        return 0.0;
    }
    return static_cast<double>(seconds);
}

std::string CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// [SECTION] Routine and its promise

Routine::ChildAwaiter Routine::operator co_await() &&
{
    if (!_h) Log::Warning("co_await on an empty Routine (moved from?): nothing to wait for");
    return ChildAwaiter(Release());
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept
{
    // A child hands control straight back to the routine awaiting it, unless the whole routine
    // is being stopped; a top-level routine returns to the scheduler, which frees it.
    RoutinePromise& p = h.promise();
    if (p._parent && !(p._scheduler && p._scheduler->IsStopping(p._slot))) return p._parent;
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception()
{
    Log::Error(Log::Format("A routine threw (", CurrentExceptionText(), "); it is stopped"));
    if (_scheduler) _scheduler->RequestStop(_slot);
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    RoutinePromise& pp = parent.promise();
    Handle child = std::exchange(_child, {});
    RoutinePromise& cp = child.promise();
    cp._scheduler = pp._scheduler;
    cp._slot = pp._slot;
    cp._parent = parent;
    pp._child = child;  // the parent's frame owns the child from here on
    _parent = parent;
    if (pp._scheduler && pp._scheduler->IsStopping(pp._slot)) return std::noop_coroutine();
    return child;  // the child's first step runs now
}

void Routine::ChildAwaiter::await_resume() noexcept
{
    if (!_parent) return;
    RoutinePromise& pp = _parent.promise();
    if (pp._child) std::exchange(pp._child, {}).destroy();
}

// [SECTION] Waits

void WaitForSeconds::await_suspend(Routine::Handle h) const
{
    RoutinePromise& p = h.promise();
    assert(p._scheduler);
    p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::GameTime,
                            CheckedSeconds(seconds, "WaitForSeconds"), nullptr);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const
{
    RoutinePromise& p = h.promise();
    assert(p._scheduler);
    p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::RealTime,
                            CheckedSeconds(seconds, "WaitForSecondsRealtime"), nullptr);
}

void NextFrame::await_suspend(Routine::Handle h) const
{
    RoutinePromise& p = h.promise();
    assert(p._scheduler);
    p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::NextFrame, 0.0, nullptr);
}

void WaitUntil::await_suspend(Routine::Handle h) const
{
    RoutinePromise& p = h.promise();
    assert(p._scheduler);
    if (!condition) {
        Log::Warning("WaitUntil without a condition: waiting one frame instead");
        p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::NextFrame, 0.0, nullptr);
        return;
    }
    p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::Until, 0.0, &condition);
}

void WaitWhile::await_suspend(Routine::Handle h) const
{
    RoutinePromise& p = h.promise();
    assert(p._scheduler);
    if (!condition) {
        Log::Warning("WaitWhile without a condition: waiting one frame instead");
        p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::NextFrame, 0.0, nullptr);
        return;
    }
    p._scheduler->BeginWait(p._slot, h, RoutineScheduler::WaitKind::While, 0.0, &condition);
}

// [SECTION] RoutineScheduler

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    Clear();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler& RoutineScheduler::Current()
{
    assert(g_current && "no routine scheduler is running");
    return *g_current;
}

RoutineScheduler* RoutineScheduler::CurrentPtr() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { g_current = s; }

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle h)
{
    if (h.index == 0 || h.index > _slots.size()) return nullptr;
    Slot& s = _slots[h.index - 1];
    return s.inUse && s.generation == h.generation ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle h) const
{
    return const_cast<RoutineScheduler*>(this)->Find(h);
}

bool RoutineScheduler::OwnerHolds(const Slot& s) const
{
    if (!s.hasOwner) return true;
    // The life token first: the owner pointer may only be read while it is alive.
    return !s.ownerLife.expired() && s.owner->gameObject()->deactivationCount() == s.ownerDeactivations;
}

RoutineHandle RoutineScheduler::StartRoutine(Component* owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h) {
        Log::Warning("StartRoutine: the routine is empty (moved from?); nothing was started");
        return {};
    }
    if (owner) {
        const char* refusal = nullptr;
        if (!owner->IsAlive()) refusal = "its owner is destroyed";
        else if (!owner->gameObject()) refusal = "its owner is on no object";
        else if (!owner->gameObject()->activeInHierarchy()) refusal = "its owner's object is inactive";
        if (refusal) {
            Log::Error(Log::Format("StartRoutine on '", owner->name(), "': ", refusal,
                                   "; the routine was not started"));
            h.destroy();
            return {};
        }
    }

    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s.inUse = true;
    s.root = h;
    s.leaf = h;
    s.hasOwner = owner != nullptr;
    if (owner) {
        s.owner = owner;
        s.ownerLife = owner->Token();
        s.ownerDeactivations = owner->gameObject()->deactivationCount();
    }
    h.promise()._scheduler = this;
    h.promise()._slot = index;
    const RoutineHandle handle{index + 1, s.generation};
    _order.push_back(handle);
    Step(index);
    return handle;
}

void RoutineScheduler::BeginWait(std::uint32_t slot, Routine::Handle leaf, WaitKind kind, double seconds,
                                 const std::function<bool()>* condition)
{
    Slot& s = _slots[slot];
    s.leaf = leaf;
    s.wait = kind;
    s.remaining = seconds;
    s.condition = condition;
    s.waitFrame = Time::Current().frameCount;
}

void RoutineScheduler::Step(std::uint32_t slot)
{
    Routine::Handle leaf;
    {
        Slot& s = _slots[slot];
        s.wait = WaitKind::None;
        s.condition = nullptr;
        s.running = true;
        leaf = s.leaf;
    }
    leaf.resume();
    // The step may have started routines (and so moved the slots): look the slot up again.
    Slot& s = _slots[slot];
    s.running = false;
    if (s.stopRequested || s.root.done() || !OwnerHolds(s)) Kill(slot);
}

void RoutineScheduler::Kill(std::uint32_t slot)
{
    Slot& s = _slots[slot];
    if (!s.inUse) return;
    if (s.running) {
        // Its code is on the stack: the frame goes when the current step returns.
        s.stopRequested = true;
        return;
    }
    Routine::Handle root = s.root;
    const std::uint32_t generation = s.generation + 1;
    s = Slot{};
    s.generation = generation;
    _free.push_back(slot);
    // Last: the frame's destructors may start or stop routines.
    root.destroy();
}

bool RoutineScheduler::IsReady(std::uint32_t slot, double dt, double udt)
{
    Slot& s = _slots[slot];
    switch (s.wait) {
    case WaitKind::None:  // a step that ended without a wait of ours: go on next frame
    case WaitKind::NextFrame:
        return true;
    case WaitKind::GameTime:
        s.remaining -= dt;
        return s.remaining <= kTimeTolerance;
    case WaitKind::RealTime:
        s.remaining -= udt;
        return s.remaining <= kTimeTolerance;
    case WaitKind::Until:
    case WaitKind::While:
        break;
    }
    // A condition is game code: it may start or stop routines, this one included, so the slot is
    // marked running while it is asked and looked up again afterwards.
    const bool until = s.wait == WaitKind::Until;
    const std::function<bool()>* condition = s.condition;
    s.running = true;
    bool holds = false;
    bool threw = false;
    try {
        holds = (*condition)();
    } catch (...) {
        Log::Error(Log::Format("A routine's wait condition threw (", CurrentExceptionText(), "); it is stopped"));
        threw = true;
    }
    Slot& after = _slots[slot];
    after.running = false;
    if (threw || after.stopRequested || !OwnerHolds(after)) {
        Kill(slot);
        return false;
    }
    return until ? holds : !holds;
}

void RoutineScheduler::Tick()
{
    if (_ticking) {
        Log::Error("RoutineScheduler::Tick called from inside a routine; ignored");
        return;
    }
    _ticking = true;
    const Time& time = Time::Current();
    const int frame = time.frameCount;
    const double dt = time.deltaTime;
    const double udt = time.unscaledDeltaTime;
    // Routines started during this pass are not visited: they ran their first step already.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineHandle h = _order[i];
        Slot* s = Find(h);
        if (!s) continue;
        const std::uint32_t slot = h.index - 1;
        if (s->stopRequested || !OwnerHolds(*s)) {
            Kill(slot);
            continue;
        }
        if (s->suspended || s->waitFrame == frame) continue;
        if (IsReady(slot, dt, udt)) Step(slot);
    }
    std::erase_if(_order, [this](RoutineHandle h) { return Find(h) == nullptr; });
    _ticking = false;
}

void RoutineScheduler::StopRoutine(RoutineHandle h)
{
    if (Find(h)) Kill(h.index - 1);
}

void RoutineScheduler::StopAllRoutines(const Component* owner)
{
    if (!owner) return;
    // By index: destructors in a freed frame may start routines and grow the table.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (s.inUse && s.hasOwner && s.owner == owner) Kill(static_cast<std::uint32_t>(i));
    }
}

void RoutineScheduler::SuspendRoutine(RoutineHandle h)
{
    if (Slot* s = Find(h)) s->suspended = true;
}

void RoutineScheduler::ResumeRoutine(RoutineHandle h)
{
    if (Slot* s = Find(h)) s->suspended = false;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const
{
    const Slot* s = Find(h);
    return s && !s->stopRequested && OwnerHolds(*s);
}

bool RoutineScheduler::IsSuspended(RoutineHandle h) const
{
    const Slot* s = Find(h);
    return IsRunning(h) && s->suspended;
}

void RoutineScheduler::Clear()
{
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].inUse) Kill(static_cast<std::uint32_t>(i));
    if (!_ticking) std::erase_if(_order, [this](RoutineHandle h) { return Find(h) == nullptr; });
}

// [SECTION] Calls on the current scheduler

RoutineHandle StartRoutine(Component* owner, Routine routine)
{
    RoutineScheduler* s = RoutineScheduler::CurrentPtr();
    if (!s) {
        Log::Error("StartRoutine: no routine scheduler is running; the routine was not started");
        return {};
    }
    return s->StartRoutine(owner, std::move(routine));
}

void StopRoutine(RoutineHandle h)
{
    if (auto* s = RoutineScheduler::CurrentPtr()) s->StopRoutine(h);
}

void StopAllRoutines(const Component* owner)
{
    if (auto* s = RoutineScheduler::CurrentPtr()) s->StopAllRoutines(owner);
}

void SuspendRoutine(RoutineHandle h)
{
    if (auto* s = RoutineScheduler::CurrentPtr()) s->SuspendRoutine(h);
}

void ResumeRoutine(RoutineHandle h)
{
    if (auto* s = RoutineScheduler::CurrentPtr()) s->ResumeRoutine(h);
}

bool IsRunning(RoutineHandle h)
{
    auto* s = RoutineScheduler::CurrentPtr();
    return s && s->IsRunning(h);
}

bool IsSuspended(RoutineHandle h)
{
    auto* s = RoutineScheduler::CurrentPtr();
    return s && s->IsSuspended(h);
}

}  // namespace engine
