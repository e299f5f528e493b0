// Routines: timed sequences written as C++20 coroutines and resumed once per frame.
//
//     Routine Board::C_Shuffle(int rounds)            // parameters by value, never const&
//     {
//         for (int i = 0; i < rounds; ++i) {
//             Scatter();
//             co_await WaitForSeconds(0.3f);           // game time: slowed and frozen by timeScale
//         }
//         co_await C_Settle();                         // a nested routine runs to its end first
//     }
//     RoutineHandle h = StartRoutine(this, C_Shuffle(3));  // runs up to the first wait right here
//
// A condition whose lambda captures anything with a destructor must be a named awaitable:
//     WaitWhile moving([tween] { return tween.IsActive(); });
//     co_await moving;
// g++ 12 destroys such a lambda twice when it is built inside the co_await expression itself.
//
// Timing follows the original platform. The routines phase of a frame comes after every Update
// hook. A wait that begins in frame F is first looked at in the routines phase of frame F+1, so
// every wait (even of zero seconds) lasts at least one frame. A game-time wait of t adds up the
// deltaTime of the frames after F and resumes in the first frame where the sum reaches t (within
// 10 µs, so float rounding of frame deltas never costs a frame); a real-time wait does the same
// with unscaledDeltaTime. WaitUntil / WaitWhile test their condition once per routines phase from
// frame F+1 on. Routines due in the same frame go on in the order they were started.
//
// A routine belongs to its owner component: it dies when the owner (or its object) is destroyed
// and stops when the owner's object leaves the active hierarchy, even if it is switched back on
// before the routine's next turn. Disabling the component alone does not stop it. A routine with
// no owner runs until it ends or is stopped.
//
// Stopping destroys the coroutine frame, with the locals in it. A routine that is stopped while it
// runs (by itself, or by code it calls) finishes its current step up to the next co_await, then its
// frame goes. A dead owner's routine is dropped at the scheduler's next look at it, after the
// owner's memory is gone: destructors of a routine's locals must not reach back into the owner.
// A routine that throws is logged and stopped, together with any routine awaiting it.
// Lambdas: a coroutine lambda's captures live in the lambda object, not in the frame; pass what the
// routine needs as parameters instead.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RoutineScheduler;
class RoutinePromise;
class Routine;
struct WaitForSeconds;
struct WaitForSecondsRealtime;
struct NextFrame;
struct WaitUntil;
struct WaitWhile;

/// What a routine may co_await: the scheduler must see every suspension, so foreign awaitables
/// (which would leave the routine hanging or resume it behind the scheduler's back) do not compile.
template <class T>
inline constexpr bool kIsRoutineAwaitable =
    std::is_same_v<T, WaitForSeconds> || std::is_same_v<T, WaitForSecondsRealtime> ||
    std::is_same_v<T, NextFrame> || std::is_same_v<T, WaitUntil> || std::is_same_v<T, WaitWhile> ||
    std::is_same_v<T, Routine>;

// [SECTION] Routine

/// The return type of a routine. Owns the coroutine frame until the routine is started (the
/// scheduler takes it) or awaited by another routine (the awaiting routine takes it); an unstarted
/// Routine frees its frame without running a line of it.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// False for a default-made or moved-from routine.
    bool valid() const { return static_cast<bool>(_h); }

    /// `co_await C_Child(...)`: the child's first step runs at once, and the awaiting routine
    /// goes on when the child has ended (in the same step if the child never waits).
    class ChildAwaiter;
    ChildAwaiter operator co_await() &&;
    /// Awaiting takes the frame over, so it needs an rvalue: `co_await std::move(r)`.
    ChildAwaiter operator co_await() & = delete;

private:
    friend class RoutineScheduler;
    Handle Release() { return std::exchange(_h, {}); }
    void Reset()
    {
        if (_h) std::exchange(_h, {}).destroy();
    }
    Handle _h;
};

class RoutinePromise {
public:
    RoutinePromise() = default;
    RoutinePromise(const RoutinePromise&) = delete;
    RoutinePromise& operator=(const RoutinePromise&) = delete;
    ~RoutinePromise()
    {
        // A child routine awaited by this one lives in this frame's ownership.
        if (_child) _child.destroy();
    }

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    template <class A>
    A&& await_transform(A&& a) noexcept
    {
        static_assert(kIsRoutineAwaitable<std::remove_cvref_t<A>>,
                      "a Routine can co_await only WaitForSeconds, WaitForSecondsRealtime, NextFrame, "
                      "WaitUntil, WaitWhile or another Routine (by value: co_await std::move(r))");
        return std::forward<A>(a);
    }

private:
    friend class RoutineScheduler;
    friend class Routine::ChildAwaiter;
    friend struct WaitForSeconds;
    friend struct WaitForSecondsRealtime;
    friend struct NextFrame;
    friend struct WaitUntil;
    friend struct WaitWhile;

    RoutineScheduler* _scheduler = nullptr;
    std::uint32_t _slot = 0;
    Routine::Handle _parent;  // the routine awaiting this one, if any
    Routine::Handle _child;   // the routine this one awaits, owned
};

class Routine::ChildAwaiter {
public:
    explicit ChildAwaiter(Handle child) : _child(child) {}
    ChildAwaiter(const ChildAwaiter&) = delete;
    ChildAwaiter& operator=(const ChildAwaiter&) = delete;
    ~ChildAwaiter()
    {
        // Only set if the awaiter never reached await_suspend.
        if (_child) _child.destroy();
    }
    bool await_ready() const noexcept { return !_child; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept;

private:
    Handle _child;
    Handle _parent;
};

// [SECTION] Waits

/// Game seconds: scaled by timeScale (frozen at 0) and capped per frame like deltaTime.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Real seconds: runs on while timeScale is 0.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// One frame: the routine goes on in the next frame's routines phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Goes on in the first routines phase (from the next frame on) where the condition holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Goes on in the first routines phase (from the next frame on) where the condition is false.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// [SECTION] Handles and the scheduler

/// Names one started routine. Stays safe to use after the routine has ended: then every call with
/// it does nothing, even when its slot has gone to a newer routine.
struct RoutineHandle {
    std::uint32_t index = 0;  ///< slot + 1; 0 names nothing
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Current();
    /// Null when no engine is running.
    static RoutineScheduler* CurrentPtr();
    static void SetCurrent(RoutineScheduler* s);

    /// Runs the routine's first step now and returns its handle. A null owner means no owner. An
    /// owner that is destroyed or whose object is inactive gets an error and nothing is started
    /// (an empty handle), as on the original platform.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines(const Component* owner);
    /// A suspended routine keeps its place but is not resumed, and its waits do not count down.
    void SuspendRoutine(RoutineHandle h);
    void ResumeRoutine(RoutineHandle h);
    /// True from the start until the routine ends or is stopped (suspended ones count as running).
    bool IsRunning(RoutineHandle h) const;
    bool IsSuspended(RoutineHandle h) const;
    /// Stops every routine.
    void Clear();
    /// Routines started and not yet ended or dropped.
    std::size_t Count() const { return _slots.size() - _free.size(); }

    /// The routines phase of a frame; reads Time::Current().
    void Tick();

private:
    friend class RoutinePromise;
    friend class Routine::ChildAwaiter;
    friend struct WaitForSeconds;
    friend struct WaitForSecondsRealtime;
    friend struct NextFrame;
    friend struct WaitUntil;
    friend struct WaitWhile;

    enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, Until, While };
    struct Slot {
        Routine::Handle root;
        Routine::Handle leaf;  // the innermost routine, the one waiting
        Component* owner = nullptr;
        LifeToken ownerLife;
        const std::function<bool()>* condition = nullptr;  // lives in the waiting frame
        double remaining = 0;  // seconds left of a timed wait
        int waitFrame = 0;     // frameCount when the current wait began
        unsigned ownerDeactivations = 0;
        std::uint32_t generation = 1;
        WaitKind wait = WaitKind::None;
        bool inUse = false;
        bool hasOwner = false;
        bool suspended = false;
        bool stopRequested = false;
        bool running = false;
    };

    void BeginWait(std::uint32_t slot, Routine::Handle leaf, WaitKind kind, double seconds,
                   const std::function<bool()>* condition);
    bool IsStopping(std::uint32_t slot) const { return _slots[slot].stopRequested; }
    void RequestStop(std::uint32_t slot) { Kill(slot); }
    Slot* Find(RoutineHandle h);
    const Slot* Find(RoutineHandle h) const;
    bool OwnerHolds(const Slot& s) const;
    bool IsReady(std::uint32_t slot, double dt, double udt);
    void Step(std::uint32_t slot);
    void Kill(std::uint32_t slot);

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<RoutineHandle> _order;  // started routines in start order; ended ones are skipped
    bool _ticking = false;
};

// [SECTION] Calls on the current scheduler
// Safe without a running engine: starting logs an error, the others do nothing.

RoutineHandle StartRoutine(Component* owner, Routine routine);
void StopRoutine(RoutineHandle h);
void StopAllRoutines(const Component* owner);
void SuspendRoutine(RoutineHandle h);
void ResumeRoutine(RoutineHandle h);
bool IsRunning(RoutineHandle h);
bool IsSuspended(RoutineHandle h);

}  // namespace engine
