// The hull pairs' contact searches of a step, run on worker threads ahead of Bullet's pass over
// the pairs (see PairDispatcher in PhysicsInternal.h).
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/physics/PhysicsInternal.h"

namespace engine::physics {
namespace {

// Below this many searches a step does them itself: waking the workers costs more.
constexpr size_t MIN_PARALLEL = 48;
// Searches a thread takes at a time.
constexpr int CHUNK = 16;

/// Keeps what a search reports.
struct Recorder final : btDiscreteCollisionDetectorInterface::Result {
    explicit Recorder(HullPairFinding& f) : finding(f) {}
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override
    {
        finding.normal = normal;
        finding.point = point;
        finding.depth = depth;
        ++finding.points;
    }
    HullPairFinding& finding;
};

// The pair dispatcher whose pass runs on this thread.
thread_local PairDispatcher* t_pass = nullptr;

bool IsHull(const btCollisionObject* o) { return o->getCollisionShape()->getShapeType() == TightHullShape::SHAPE_TYPE; }

}  // namespace

struct PairDispatcher::Workers {
    explicit Workers(PairDispatcher& owner, int count) : owner(owner)
    {
        for (int i = 0; i < count; ++i) threads.emplace_back([this] { Loop(); });
    }
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
    }

    /// The workers start on the findings; Finish has the calling thread join them.
    void Start(std::vector<HullPairFinding>& findings)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            work = &findings;
            next.store(0, std::memory_order_relaxed);
            pending = static_cast<int>(threads.size());
            ++generation;
        }
        wake.notify_all();
    }
    /// Every finding searched, by the workers and the calling thread together.
    void Finish()
    {
        if (!work) return;
        Work(*work);
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return pending == 0; });
        work = nullptr;
    }

    void Work(std::vector<HullPairFinding>& findings)
    {
        const int count = static_cast<int>(findings.size());
        for (;;) {
            const int begin = next.fetch_add(CHUNK, std::memory_order_relaxed);
            if (begin >= count) return;
            const int end = std::min(begin + CHUNK, count);
            for (int i = begin; i < end; ++i) owner.Search(findings[static_cast<size_t>(i)]);
        }
    }

    void Loop()
    {
        unsigned seen = 0;
        for (;;) {
            std::vector<HullPairFinding>* findings = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return quit || generation != seen; });
                if (quit) return;
                seen = generation;
                findings = work;
            }
            if (findings) Work(*findings);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (--pending == 0) done.notify_one();
            }
        }
    }

    PairDispatcher& owner;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<HullPairFinding>* work = nullptr;
    std::atomic<int> next{0};
    int pending = 0;
    unsigned generation = 0;
    bool quit = false;
};

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config)
{
    // Up to five cores beside the stepping one (a phone has them): with three the stepping thread
    // still did a third of a big pile's searches itself, waiting for the others to wake.
    const unsigned cores = std::thread::hardware_concurrency();
    _threads = cores > 1 ? static_cast<int>(std::min(cores - 1, 5u)) : 0;
}

PairDispatcher::~PairDispatcher() = default;

void PairDispatcher::SetThreads(int threads)
{
    threads = std::clamp(threads, 0, 16);
    if (threads == _threads) return;
    _workers.reset();
    _threads = threads;
}

void PairDispatcher::Search(HullPairFinding& f) const
{
    const auto* a = static_cast<const TightHullShape*>(f.a->getCollisionShape());
    const auto* b = static_cast<const TightHullShape*>(f.b->getCollisionShape());
    const btTransform& ta = f.a->getWorldTransform();
    const btTransform& tb = f.b->getWorldTransform();
    if (HullsApart(*a, ta, *b, tb, f.reach)) {
        f.apart = true;
        return;
    }
    // Bullet's convex pair search as its algorithm sets it up for two hulls without polyhedral
    // features: a fresh simplex solver and detector, the contact distance widened by both margins.
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(a, b, &simplex, hullSettings->m_pdSolver);
    gjk.setMinkowskiA(a);
    gjk.setMinkowskiB(b);
    btGjkPairDetector::ClosestPointInput input;
    input.m_maximumDistanceSquared = a->getMargin() + b->getMargin() + f.reach;
    input.m_maximumDistanceSquared *= input.m_maximumDistanceSquared;
    input.m_transformA = ta;
    input.m_transformB = tb;
    Recorder out(f);
    gjk.getClosestPoints(input, out, nullptr);
}

bool PairDispatcher::Collect(btOverlappingPairCache* pairs, bool beforeStep)
{
    if (_workers) _workers->Finish();  // nothing may still be reading the findings
    _findings.clear();
    _next = 0;
    _sorted.clear();
    if (_threads <= 0 || !hullSettings || hullSettings->m_numPerturbationIterations != 0 ||
        getNearCallback() != &btCollisionDispatcher::defaultNearCallback)
        return false;
    // The pairs the pass will search, in its order: hull pairs that have their manifold, as
    // the near callback filters them. Before the step, pairs with a kinematic body wait for the
    // pass: the step sets a kinematic body's pose before it gets there.
    btBroadphasePairArray& array = pairs->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i) {
        const btBroadphasePair& pair = array[i];
        if (!pair.m_algorithm) continue;
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!IsHull(a) || !IsHull(b) || !needsCollision(a, b)) continue;
        if (beforeStep && (a->isKinematicObject() || b->isKinematicObject())) continue;
        auto* algorithm = dynamic_cast<HullPairAlgorithm*>(pair.m_algorithm);
        if (!algorithm || !algorithm->getManifold()) continue;
        const auto* ha = static_cast<const TightHullShape*>(a->getCollisionShape());
        const auto* hb = static_cast<const TightHullShape*>(b->getCollisionShape());
        if (ha->getConvexPolyhedron() || hb->getConvexPolyhedron()) continue;  // Bullet clips those
        HullPairFinding f;
        f.algorithm = algorithm;
        f.manifold = algorithm->getManifold();
        f.a = a;
        f.b = b;
        f.reach = f.manifold->getContactBreakingThreshold();
        _findings.push_back(f);
    }
    if (_findings.size() < MIN_PARALLEL) {
        _findings.clear();  // searched in the pass, as Bullet does
        return false;
    }
    if (!_workers) _workers = std::make_unique<Workers>(*this, _threads);
    _workers->Start(_findings);
    return true;
}

void PairDispatcher::StartSearches(btOverlappingPairCache* pairs) { _ahead = Collect(pairs, true); }

void PairDispatcher::FinishSearches()
{
    if (_workers) _workers->Finish();
    _ahead = false;
    _findings.clear();
    _sorted.clear();
    _next = 0;
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher)
{
    _searchedAhead = 0;
    const bool plain = info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && !info.m_deterministicOverlappingPairs;
    // Searches started before the step ran while it moved and paired the bodies; otherwise they
    // start now, for the pairs as they are.
    if (!_ahead && plain) Collect(pairs, false);
    if (_workers) _workers->Finish();
    _ahead = false;
    if (!plain) _findings.clear();
    PairDispatcher* outer = t_pass;
    t_pass = this;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    t_pass = outer;
    _findings.clear();
    _sorted.clear();
    _next = 0;
}

const HullPairFinding* PairDispatcher::TakeFinding(const btDispatcher* dispatcher, const btCollisionAlgorithm* algorithm,
                                                   const btCollisionObject* a, const btCollisionObject* b,
                                                   const btPersistentManifold* manifold)
{
    PairDispatcher* pass = t_pass;
    if (!pass || pass != dispatcher || pass->_findings.empty()) return nullptr;
    const HullPairFinding* f = nullptr;
    if (pass->_next < pass->_findings.size() && pass->_findings[pass->_next].algorithm == algorithm) {
        f = &pass->_findings[pass->_next++];
    } else {
        // The broadphase reordered the pairs since they were taken (a pair left): look it up.
        std::vector<const HullPairFinding*>& sorted = pass->_sorted;
        if (sorted.empty()) {
            for (const HullPairFinding& x : pass->_findings) sorted.push_back(&x);
            std::sort(sorted.begin(), sorted.end(), [](const HullPairFinding* x, const HullPairFinding* y) {
                return std::less<const void*>()(x->algorithm, y->algorithm);
            });
        }
        auto it = std::lower_bound(sorted.begin(), sorted.end(), algorithm, [](const HullPairFinding* x, const btCollisionAlgorithm* key) {
            return std::less<const void*>()(x->algorithm, key);
        });
        if (it == sorted.end() || (*it)->algorithm != algorithm) return nullptr;
        f = *it;
    }
    // Still the same pair with the same manifold (a pair's memory is reused once it has gone).
    if (f->a != a || f->b != b || f->manifold != manifold || f->points > 1) return nullptr;
    pass->_searchedAhead += 1;
    return f;
}

}  // namespace engine::physics
