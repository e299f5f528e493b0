// Contact and trigger notices: which pairs of bodies touch after a step, and the enter and exit
// hooks for the pairs that changed.
#include <algorithm>
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

struct Side {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    btVector3 velocity{0, 0, 0};
};

struct Notice {
    bool enter = true;
    bool trigger = false;
    Side a, b;
    std::vector<ContactPoint> contacts;  // as seen from a
};

Side SideOf(const Body& b, Collider* c)
{
    Side s;
    s.gameObject = b.gameObject;
    s.collider = c;
    s.rigidbody = (b.isDynamic || b.isKinematic) ? b.rigidbody : nullptr;
    s.velocity = b.preStepVelocity;
    return s;
}

/// Every enabled component of an active object, walked over a copy so hooks may add components.
template <class F>
void ForEachListener(GameObject* go, F&& f)
{
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
    std::vector<Component*> list;
    list.reserve(go->components().size());
    for (auto& c : go->components()) list.push_back(c.get());
    for (Component* c : list)
        if (c->IsAlive() && c->IsActiveAndEnabled()) f(c);
}

void Deliver(const Notice& n)
{
    if (n.trigger) {
        ForEachListener(n.a.gameObject, [&](Component* c) {
            n.enter ? c->OnTriggerEnter(n.b.collider) : c->OnTriggerExit(n.b.collider);
        });
        ForEachListener(n.b.gameObject, [&](Component* c) {
            n.enter ? c->OnTriggerEnter(n.a.collider) : c->OnTriggerExit(n.a.collider);
        });
        return;
    }
    auto describe = [&](const Side& self, const Side& other, bool flip) {
        Collision col;
        col.collider = other.collider;
        col.rigidbody = other.rigidbody;
        col.gameObject = other.gameObject;
        col.transform = &other.gameObject->transform();
        col.relativeVelocity = FromBt(other.velocity - self.velocity);
        col.contacts = n.contacts;
        if (flip)
            for (ContactPoint& p : col.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        return col;
    };
    Collision forA = describe(n.a, n.b, false);
    ForEachListener(n.a.gameObject, [&](Component* c) { n.enter ? c->OnCollisionEnter(forA) : c->OnCollisionExit(forA); });
    Collision forB = describe(n.b, n.a, true);
    ForEachListener(n.b.gameObject, [&](Component* c) { n.enter ? c->OnCollisionEnter(forB) : c->OnCollisionExit(forB); });
}

/// The signed distance of a manifold point, at the bodies' current poses when remeasure is set.
btScalar Distance(const btPersistentManifold& m, int k, bool remeasure)
{
    const btManifoldPoint& p = m.getContactPoint(k);
    if (!remeasure) return p.getDistance();
    const btVector3 a = m.getBody0()->getWorldTransform() * p.m_localPointA;
    const btVector3 b = m.getBody1()->getWorldTransform() * p.m_localPointB;
    return (a - b).dot(p.m_normalWorldOnB);
}

}  // namespace

void WorldImpl::DeliverContacts()
{
    structureChanged = false;

    // Pairs touching now: a manifold with a point within the contact offset. Bullet measured the
    // distances before the bodies moved; measuring them again at the new poses reports a contact at
    // the step that makes it, while the impact speed is still known. (Bullet's own refresh would
    // also drop points that slid, and a sliding contact would flicker.) A compound's points sit in
    // its children's frames, so its manifolds keep the step's distances.
    using Found = FoundContact;
    // A body touches a few others: its own short list answers quicker than a search of all pairs.
    auto wasTouching = [](const Body* a, const Body* b) {
        return std::find(a->touchingIds.begin(), a->touchingIds.end(), b->id) != a->touchingIds.end();
    };
    std::vector<Found>& found = foundContacts;
    found.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* b0 = static_cast<Body*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<Body*>(m->getBody1()->getUserPointer());
        if (!b0 || !b1 || b0 == b1) continue;
        const bool remeasure = (m->getBody0()->isActive() || m->getBody1()->isActive()) && b0->parts.size() <= 1 && b1->parts.size() <= 1;
        const std::uint64_t key = PairKey(b0->id, b1->id);
        // A touching pair stays so up to twice the offset, so a resting contact never flickers.
        const btScalar limit = wasTouching(b0, b1) ? 2 * CONTACT_OFFSET : CONTACT_OFFSET;
        const int n = m->getNumContacts();
        int touch = -1;
        for (int k = 0; k < n && touch < 0; ++k)
            if (Distance(*m, k, remeasure) <= limit) touch = k;
        if (touch < 0) continue;
        const btManifoldPoint& p = m->getContactPoint(touch);
        Collider* c0 = b0->PartCollider(p.m_index0);
        Collider* c1 = b1->PartCollider(p.m_index1);
        TouchingPair tp;
        tp.key = key;
        const bool lowFirst = b0->id < b1->id;
        tp.lowCollider = lowFirst ? c0 : c1;
        tp.highCollider = lowFirst ? c1 : c0;
        tp.trigger = b0->isTrigger || b1->isTrigger;
        found.push_back({tp, m, remeasure});
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.pair.key < y.pair.key; });
    found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.pair.key == y.pair.key; }),
                found.end());

    std::vector<Notice> notices;
    auto bodyOf = [this](std::uint32_t id) -> Body* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };
    auto stillThere = [](Body* b, Collider* c) -> Collider* {
        // A remembered collider may have left the body since (and may be freed): fall back.
        return std::find(b->colliders.begin(), b->colliders.end(), c) != b->colliders.end() ? c : b->PartCollider(-1);
    };
    auto exitNotice = [&](const TouchingPair& old) {
        Body* low = bodyOf(static_cast<std::uint32_t>(old.key >> 32));
        Body* high = bodyOf(static_cast<std::uint32_t>(old.key & 0xffffffffu));
        if (!low || !high) return;  // a body that left the world reports no exit
        Notice n;
        n.enter = false;
        n.trigger = old.trigger;
        n.a = SideOf(*low, stillThere(low, old.lowCollider));
        n.b = SideOf(*high, stillThere(high, old.highCollider));
        notices.push_back(std::move(n));
    };
    auto enterNotice = [&](const Found& f) {
        const btPersistentManifold* m = f.manifold;
        auto* b0 = static_cast<Body*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<Body*>(m->getBody1()->getUserPointer());
        const bool lowFirst = b0->id < b1->id;
        Body* low = lowFirst ? b0 : b1;
        Body* high = lowFirst ? b1 : b0;
        Notice n;
        n.enter = true;
        n.trigger = f.pair.trigger;
        n.a = SideOf(*low, f.pair.lowCollider);
        n.b = SideOf(*high, f.pair.highCollider);
        if (!n.trigger)
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                const btScalar d = Distance(*m, k, f.remeasure);
                if (d > 2 * CONTACT_OFFSET) continue;
                ContactPoint cp;
                cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0.
                cp.normal = FromBt(lowFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
                cp.separation = d;
                cp.thisCollider = low->PartCollider(lowFirst ? p.m_index0 : p.m_index1);
                cp.otherCollider = high->PartCollider(lowFirst ? p.m_index1 : p.m_index0);
                n.contacts.push_back(cp);
            }
        notices.push_back(std::move(n));
    };

    std::vector<TouchingPair>& now = touchingNext;
    now.clear();
    size_t i = 0, j = 0;
    while (i < touching.size() || j < found.size()) {
        if (j == found.size() || (i < touching.size() && touching[i].key < found[j].pair.key)) {
            exitNotice(touching[i++]);
        } else if (i == touching.size() || found[j].pair.key < touching[i].key) {
            enterNotice(found[j]);
            now.push_back(found[j++].pair);
        } else {
            now.push_back(found[j++].pair);
            ++i;
        }
    }
    touching.swap(now);
    // Every pair now touching was found in this walk, so its bodies are at hand.
    for (auto& b : bodies) b->touchingIds.clear();
    for (const Found& f : found) {
        auto* b0 = static_cast<Body*>(f.manifold->getBody0()->getUserPointer());
        auto* b1 = static_cast<Body*>(f.manifold->getBody1()->getUserPointer());
        b0->touchingIds.push_back(b1->id);
        b1->touchingIds.push_back(b0->id);
    }

    // Hooks run last: they may move, add or remove bodies, which the walk above must not see.
    for (const Notice& n : notices) Deliver(n);
}

}  // namespace engine::physics
