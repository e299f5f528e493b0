#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::physics;
using namespace physics_test;

namespace {
/// A kinematic head with `links` balls hanging below it, one unit apart, each joined to the one above.
struct Chain {
    Rigidbody* head;
    std::vector<Rigidbody*> links;
};

Chain MakeChain(PhysicsRig& rig, int links)
{
    Chain c;
    c.head = rig.Ball("head", {0, 10, 0});
    c.head->SetIsKinematic(true);
    Rigidbody* above = c.head;
    for (int i = 0; i < links; ++i) {
        Rigidbody* link = rig.Ball(("link " + std::to_string(i)).c_str(), {0, 9.0f - static_cast<float>(i), 0});
        link->SetDrag(3);  // a damped chain settles instead of swinging for ever
        link->SetAngularDrag(3);
        auto* j = link->gameObject()->AddComponent<Joint>();
        j->connectedBody = above;
        j->anchor = {0, 0.5f, 0};
        j->connectedAnchor = {0, -0.5f, 0};
        c.links.push_back(link);
        above = link;
    }
    return c;
}
}  // namespace

TEST_F(PhysicsFixture, ChainHangsFromItsHeadAndFollowsIt)
{
    Chain c = MakeChain(*this, 3);
    RunSteps(100);
    // Hanging straight: each link one unit under the one above (joined ball surfaces touch).
    for (size_t i = 0; i < c.links.size(); ++i) {
        Vec3 p = c.links[i]->transform().position();
        EXPECT_NEAR(p.x, 0, 0.05) << "link " << i;
        EXPECT_NEAR(p.y, 9.0f - static_cast<float>(i), 0.1) << "link " << i;
    }
    // Carry the head sideways: the links swing after it and never drift apart.
    for (int i = 0; i < 50; ++i) {
        c.head->MovePosition({0.1f * static_cast<float>(i), 10, 0});
        RunSteps(1);
        Rigidbody* above = c.head;
        for (Rigidbody* link : c.links) {
            EXPECT_LT(Vec3::Distance(link->transform().position(), above->transform().position()), 1.2f);
            above = link;
        }
    }
    RunSteps(200);
    EXPECT_NEAR(c.links.back()->transform().position().x, 4.9f, 0.2f) << "the chain settles under the moved head";
    EXPECT_EQ(world.awakeBodyCount(), 3) << "joined links stay awake";
}

TEST_F(PhysicsFixture, ChainSurvivesItsBodiesLeavingAndComingBack)
{
    Chain c = MakeChain(*this, 2);
    RunSteps(20);
    // Hiding the chain's holder takes the bodies out of the world; showing it brings them back
    // jointed again.
    for (Rigidbody* link : c.links) link->gameObject()->SetActive(false);
    RunSteps(5);
    for (Rigidbody* link : c.links) {
        link->gameObject()->SetActive(true);
        link->SetPosition({3, 9, 0});
    }
    RunSteps(150);
    EXPECT_NEAR(c.links[0]->transform().position().y, 9, 0.15);
    EXPECT_NEAR(c.links[0]->transform().position().x, 0, 0.15);
    scene.DestroyImmediate(c.links[0]->gameObject());  // the lower link's joint now has no partner
    RunSteps(50);
    EXPECT_LT(c.links[1]->transform().position().y, 8) << "a link whose partner is gone falls";
}
