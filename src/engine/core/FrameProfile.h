// Where one frame's main-thread CPU time went, phase by phase: for benchmarks and traces. Off
// (no clock is read) unless a profile is made current.
#pragma once

#include <array>

namespace engine {

class FrameProfile {
public:
    enum Phase {
        Input,       ///< clock, outside services' events, pointer queue
        Interface,   ///< the interface's touches
        Starts,      ///< Start hooks of new components
        FixedHooks,  ///< FixedUpdate hooks
        Physics,     ///< the fixed steps, contact notices included
        Update,
        Routines,
        Tweens,
        LateUpdate,
        Render,
        Destroyed,   ///< deferred destruction
        SceneLoads,
        PHASES
    };
    /// Parts of the physics step (within Physics).
    enum Part {
        Prepare,       ///< pushing moved transforms and rebuilt bodies to the world
        Broadphase,    ///< bounds and candidate pairs
        Narrowphase,   ///< contact points of the candidate pairs
        Islands,
        Solver,
        Integrate,     ///< motion, predictive contacts and activation
        WriteBack,     ///< poses back to the transforms
        Contacts,      ///< the contact walk and its notices
        PARTS
    };

    std::array<double, PHASES> phaseMs{};
    std::array<double, PARTS> partMs{};
    int fixedSteps = 0;

    void Clear() { *this = FrameProfile{}; }

    /// The profile frames write into, or null (the default): nothing is measured.
    static FrameProfile* Current() { return s_current; }
    static void SetCurrent(FrameProfile* p);
    /// The calling thread's CPU time in milliseconds.
    static double ThreadCpuMs();

    /// Adds the time since construction to a phase of the current profile, if any.
    class Scope {
    public:
        explicit Scope(Phase phase) : _phase(phase), _t0(s_current ? ThreadCpuMs() : 0) {}
        ~Scope()
        {
            if (s_current) s_current->phaseMs[_phase] += ThreadCpuMs() - _t0;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Phase _phase;
        double _t0;
    };
    class PartScope {
    public:
        explicit PartScope(Part part) : _part(part), _t0(s_current ? ThreadCpuMs() : 0) {}
        ~PartScope()
        {
            if (s_current) s_current->partMs[_part] += ThreadCpuMs() - _t0;
        }
        PartScope(const PartScope&) = delete;
        PartScope& operator=(const PartScope&) = delete;

    private:
        Part _part;
        double _t0;
    };

private:
    static inline FrameProfile* s_current = nullptr;
};

}  // namespace engine
