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

    /// Adds the time since construction to a phase (or a part of the physics step) of the current
    /// profile, if any.
    template <typename Key>
    class Timed {
    public:
        explicit Timed(Key key) : _key(key), _t0(s_current ? ThreadCpuMs() : 0) {}
        ~Timed()
        {
            if (s_current) Slot(*s_current, _key) += ThreadCpuMs() - _t0;
        }
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        Key _key;
        double _t0;
    };
    using Scope = Timed<Phase>;
    using PartScope = Timed<Part>;

private:
    static double& Slot(FrameProfile& p, Phase phase) { return p.phaseMs[phase]; }
    static double& Slot(FrameProfile& p, Part part) { return p.partMs[part]; }

    static inline FrameProfile* s_current = nullptr;
};

}  // namespace engine
