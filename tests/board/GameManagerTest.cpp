#include <algorithm>
#include <random>

#include "GameManagerFixture.h"
#include "data/GameData.h"

namespace board_test {
namespace {

using GameManagerTest = BoardFixture;
using State = GameManager::GamePlayState;

// [SECTION] Picking

TEST_F(GameManagerTest, PointerOnTheScreenEdgePicksNothing)
{
    struct Case {
        Vec2 p;
        bool inside;
    };
    const float w = SCREEN_W, h = SCREEN_H;
    const Case cases[] = {
        {{0, 480}, false}, {{w, 480}, false}, {{270, 0}, false}, {{270, h}, false}, {{-1, 480}, false},
        {{w + 1, 480}, false}, {{1, 480}, true}, {{w - 1, 480}, true}, {{270, 1}, true}, {{270, h - 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::CheckMousePositionInsideScene(c.p), c.inside) << c.p.x << ", " << c.p.y;

    // A piece right at the left edge of the view: a press on pixel 0 leaves it, pixel 1 takes it.
    StartPlaying();
    Vec3 edge = camera->ScreenToWorldPoint({0, 480, CAMERA_HEIGHT});
    DragableObject* d = Place(0, 0, {edge.x + 0.3f, 0.6f, edge.z});
    RunFor(0.5);
    pointer->Tap({0, ScreenOf(d).y});
    RunFrames(4);
    EXPECT_EQ(gm->CurrentDragableObject(), nullptr) << "the edge itself is outside the screen";
    pointer->Tap({1, ScreenOf(d).y});
    RunFrames(4);
    EXPECT_EQ(gm->CurrentDragableObject(), d);
}

TEST_F(GameManagerTest, RayHitWinsOverTheSphereAndTheSphereFindsWhatTheRayMisses)
{
    StartPlaying();
    const Vec2 centre{SCREEN_W / 2.0f, SCREEN_H / 2.0f};  // straight above (0, 0, 0)
    DragableObject* beside = Place(1, 1, {0.9f, 0.6f, 0});
    DragableObject* above = Place(0, 0, {0, 2, 0});
    RunFor(0.5);
    // Held up in the air over the touch point, out of the sphere's reach at the floor.
    above->Rig()->SetConstraints(physics::RigidbodyConstraints::FreezeAll);
    above->transform().SetPosition({0, 2, 0});
    ASSERT_LT(beside->transform().position().x - 0.61f, 0.4f) << "within the sphere's reach of the touch point";

    pointer->Press(centre);
    RunFrames(2);
    EXPECT_EQ(gm->CurrentDragableObject(), above) << "the ray's hit wins";
    pointer->Release();
    RunFrames(2);

    // Without the piece above, the ray goes past the one beside; the sphere finds it.
    gm->SetCurrentDragableObject(nullptr);
    above->InitStep1(0);
    pointer->Press(centre);
    RunFrames(2);
    EXPECT_EQ(gm->CurrentDragableObject(), beside) << "found by the sphere";
}

TEST_F(GameManagerTest, TapOnNothingChangesNothing)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    RunFor(0.5);
    pointer->Tap(ScreenOf(a));
    RunFrames(4);
    ASSERT_EQ(gm->CurrentDragableObject(), a);
    pointer->Tap(ScreenOf(Vec3{3, 0, 5}));
    RunFrames(4);
    EXPECT_EQ(gm->CurrentDragableObject(), a) << "still held, still floating";
    EXPECT_NEAR(a->transform().position().y, GameManager::DRAGABLE_HEIGHT, 1e-3f);
    EXPECT_EQ(feedback.Count("Pop Sound"), 1);
}

// [SECTION] Holding and pairs

TEST_F(GameManagerTest, HeldPieceFloatsUnderThePointerInsideTheArea)
{
    StartPlaying();
    RunFrame();
    DragableObject* a = Place(0, 0, {0, 0.6f, 0});
    RunFor(0.5);
    pointer->Press(ScreenOf(a)).MoveTo(ScreenOf(Vec3{2, 0, 3}), 10).Rest(2);
    RunFrames(14);
    Vec3 p = a->transform().position();
    EXPECT_NEAR(p.y, GameManager::DRAGABLE_HEIGHT, 1e-4f);
    Vec3 under = camera->ScreenToWorldPoint({pointer->Position().x, pointer->Position().y, gm->screenSpace.z});
    EXPECT_NEAR(p.x, under.x, 1e-3f);
    EXPECT_NEAR(p.z, under.z, 1e-3f);

    // Dragged to the top of the screen: held 3 units inside the top limit.
    pointer->MoveTo({SCREEN_W / 2.0f, SCREEN_H - 1.0f}, 5).Rest(2);
    RunFrames(8);
    ASSERT_GT(camera->ScreenToWorldPoint({SCREEN_W / 2.0f, SCREEN_H - 1.0f, gm->screenSpace.z}).z, gm->TopLimit() - 3);
    EXPECT_NEAR(a->transform().position().z, gm->TopLimit() - 3, 1e-3f);
    EXPECT_EQ(a->gameObject()->layer(), DragableObject::LIFTED_LAYER) << "out of the pick while the pointer is down";
    pointer->Release();
    RunFrames(2);
    EXPECT_EQ(a->gameObject()->layer(), DragableObject::DRAGABLE_LAYER) << "pickable again, still floating";
    EXPECT_EQ(gm->CurrentDragableObject(), a);
}

TEST_F(GameManagerTest, ThreeWaysToMakeAPair)
{
    StartPlaying();
    enum class Way { TapTwin, ReleaseOverTwin, RestOnTwin };
    for (Way way : {Way::TapTwin, Way::ReleaseOverTwin, Way::RestOnTwin}) {
        SCOPED_TRACE(static_cast<int>(way));
        DragableObject* a = Place(0, 0, {-2.5f, 0.6f, -1});
        DragableObject* twin = Place(0, 0, {2.5f, 0.6f, 1});
        DragableObject* other = Place(1, 1, {0, 0.6f, 4});
        Place(1, 1, {0, 0.6f, -4});  // a pair left, so the level goes on
        RunFor(0.6);
        const int appeared = feedback.Count("Appear_01");
        const int pulses = feedback.mediumPulses;

        switch (way) {
        case Way::TapTwin:
            pointer->Tap(ScreenOf(a));
            RunFrames(4);
            ASSERT_EQ(gm->CurrentDragableObject(), a);
            pointer->Tap(ScreenOf(twin));
            RunFrames(3);
            break;
        case Way::ReleaseOverTwin:
            pointer->Press(ScreenOf(a)).MoveTo(ScreenOf(twin), 6);
            RunFrames(8);
            ASSERT_EQ(gm->CurrentSelectedObject(), twin) << "hovering the twin";
            EXPECT_FALSE(twin->IsMatching()) << "not yet: the rest takes 0.2 s";
            pointer->Release();
            RunFrames(2);
            break;
        case Way::RestOnTwin:
            pointer->Press(ScreenOf(a)).MoveTo(ScreenOf(twin), 6).Rest(20);
            RunFrames(26);
            EXPECT_TRUE(engine::Input::Current().PointerHeld()) << "matched while the finger still rests";
            pointer->Release();
            RunFrames(2);
            break;
        }
        EXPECT_TRUE(a->IsMatching());
        EXPECT_TRUE(twin->IsMatching());
        EXPECT_FALSE(OnBoard(a));
        EXPECT_FALSE(OnBoard(twin));
        EXPECT_EQ(gm->CurrentDragableObject(), nullptr);
        EXPECT_TRUE(GameManager::disablePause) << "the pause button waits while they fly";

        RunFor(0.8);
        EXPECT_FALSE(a->gameObject()->activeSelf()) << "back in the pool";
        EXPECT_FALSE(twin->gameObject()->activeSelf());
        EXPECT_FALSE(GameManager::disablePause);
        EXPECT_EQ(feedback.Count("Appear_01"), appeared + 1);
        EXPECT_EQ(feedback.mediumPulses, pulses + 1);
        EXPECT_TRUE(OnBoard(other));
        EXPECT_EQ(gm->pairCount, 1) << "the other pair";
        EXPECT_FALSE(gm->isComplete);
        gm->ClearObjectOnBoard();
    }
}

TEST_F(GameManagerTest, MatchFliesThePairTogetherAndBursts)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    DragableObject* twin = Place(0, 0, {2, 0.6f, 0});
    Place(1, 1, {0, 0.6f, 4});
    Place(1, 1, {0, 0.6f, -4});
    RunFor(0.6);
    bool done = false;
    gm->SetCurrentDragableObject(a);
    a->OnDrag();
    ASSERT_TRUE(gm->CheckMatch(twin, [&done] { done = true; }));
    Vec3 mid = (a->transform().position() + twin->transform().position()) * 0.5f;
    RunFor(0.28);
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), twin->transform().position()), 2.0f, 0.1f)
        << "first they part to one unit either side of the midpoint";
    EXPECT_NEAR(a->transform().localScale().x, a->OriginScale().x * 1.5f, 0.05f);
    EXPECT_FALSE(done);
    RunFor(0.35);
    EXPECT_TRUE(done) << "the callback follows the burst";
    EXPECT_NEAR(particles->transform().position().x, mid.x, 0.05f);
    EXPECT_NEAR(particles->transform().position().z, mid.z, 0.05f);
    EXPECT_GT(particles->particleCount(), 0);
    EXPECT_EQ(gm->pairCount, 1);
}

TEST_F(GameManagerTest, MatchTouchesWithItsSoundThenSquashesFlashesAndPops)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    DragableObject* twin = Place(0, 0, {2, 0.6f, 0});
    Place(1, 1, {0, 0.6f, 4});
    Place(1, 1, {0, 0.6f, -4});
    RunFor(0.6);
    auto* tint = twin->GetComponent<MeshRenderer>();
    const Color rest = tint->tint;
    gm->SetCurrentDragableObject(a);
    a->OnDrag();
    ASSERT_TRUE(gm->CheckMatch(twin, nullptr));
    const int before = feedback.Count("Appear_01");
    const float width = a->OriginScale().x * 1.5f;  // the cubes are one unit across

    // Flying together: faster and faster, stretched along the way, and no sound yet.
    const double start = engine::Time::Current().time;
    float lastStep = 0;
    bool stretched = false;
    while (feedback.Count("Appear_01") == before && engine::Time::Current().time < start + 2) {
        Vec3 p0 = a->transform().position(), p2 = twin->transform().position();
        RunFrame();
        // Along the floor: the arc's rise and fall are on top of it.
        auto flat = [](Vec3 v) { return Vec3{v.x, 0, v.z}; };
        float step = Vec3::Distance(flat(p0), flat(a->transform().position())) +
                     Vec3::Distance(flat(p2), flat(twin->transform().position()));
        if (engine::Time::Current().time > start + 0.33 && feedback.Count("Appear_01") == before) {
            // Parted by 0.3 s (as the other match test shows); now back together.
            EXPECT_GE(step, lastStep - 1e-4f) << "speeding up into each other";
            lastStep = step;
            Vec3 s = a->transform().localScale();
            stretched |= s.x > s.z * 1.1f;
        }
    }
    ASSERT_EQ(feedback.Count("Appear_01"), before + 1);
    EXPECT_TRUE(stretched);
    // The sound lands on the contact: side by side, touching.
    EXPECT_NEAR(Vec3::Distance(a->transform().position(), twin->transform().position()), width, 0.12f);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_GT(engine::Time::Current().time - start, 0.4) << "well after the parting";
    const Vec3 atContact = a->transform().localScale();

    // Then squashed against each other and flashing, and popped small before the pool takes them.
    RunFor(0.05);
    Vec3 s = a->transform().localScale();
    EXPECT_LT(s.x, s.z) << "squashed along the meeting";
    EXPECT_GT(tint->tint.r, rest.r * 1.3f) << "the flash";
    RunFor(0.05);
    EXPECT_LT(a->transform().localScale().z, atContact.z * 0.9f) << "popping";
    RunFor(0.1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(twin->gameObject()->activeSelf());
    EXPECT_EQ(tint->tint, rest) << "a recycled copy shows its own colours";
    EXPECT_EQ(feedback.Count("Appear_01"), before + 1) << "once";
    EXPECT_GT(particles->particleCount(), 0);
}

TEST_F(GameManagerTest, MismatchDropsTheHeldPieceBackAndHoldsTheNewOne)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    DragableObject* b = Place(1, 1, {2, 0.6f, 0});
    RunFor(0.6);
    pointer->Tap(ScreenOf(a));
    RunFrames(4);
    ASSERT_EQ(gm->CurrentDragableObject(), a);
    pointer->Tap(ScreenOf(b));
    RunFrames(2);
    EXPECT_EQ(gm->CurrentDragableObject(), b);
    EXPECT_TRUE(a->IsFlying());
    EXPECT_TRUE(a->Rig()->useGravity());
    EXPECT_EQ(a->gameObject()->layer(), DragableObject::DRAGABLE_LAYER);
    EXPECT_FALSE(a->IsMatching());
    EXPECT_FALSE(b->IsMatching());
    RunFor(1.5);
    EXPECT_LT(a->transform().position().y, 1.5f) << "fell back into the pile";
    EXPECT_TRUE(OnBoard(a));
    EXPECT_TRUE(OnBoard(b));
}

TEST_F(GameManagerTest, CandidateLeftBeforeTheRestIsDeselectedAndTheDelayStartsOver)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-3, 0.6f, 0});
    DragableObject* b = Place(1, 1, {0, 0.6f, 0});
    DragableObject* c = Place(2, 2, {3, 0.6f, 0});
    RunFor(0.6);
    pointer->Press(ScreenOf(a)).MoveTo(ScreenOf(b), 4).Rest(6);
    RunFrames(11);
    ASSERT_EQ(gm->CurrentSelectedObject(), b);
    EXPECT_GT(gm->currentDelay, 0);
    EXPECT_LT(gm->currentDelay, gm->defaultDelay);
    pointer->MoveTo(ScreenOf(c), 4);
    RunFrames(5);
    EXPECT_EQ(gm->CurrentSelectedObject(), c);
    EXPECT_LT(gm->currentDelay, 0.05f) << "counting again for the new candidate";
    RunFor(0.3);
    EXPECT_FALSE(b->_outline->enabled()) << "the left candidate is deselected";
    EXPECT_EQ(c->_outline->OutlineColor, gm->Red) << "a wrong candidate rested on shows red";
    EXPECT_FALSE(c->IsMatching());
}

TEST_F(GameManagerTest, PairAlreadyFlyingIsNotMatchedAgain)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    DragableObject* twin = Place(0, 0, {2, 0.6f, 0});
    DragableObject* third = Place(0, 1, {0, 0.6f, 4});  // same template, another pair index
    DragableObject* fourth = Place(0, 1, {0, 0.6f, -4});
    RunFor(0.6);
    pointer->Tap(ScreenOf(a));
    RunFrames(4);
    pointer->Tap(ScreenOf(twin));
    RunFrames(3);
    ASSERT_TRUE(twin->IsMatching());

    // Holding a third copy while the pair flies: neither flying piece can pair with it.
    Vec3 flyingAt = twin->transform().position();
    pointer->Tap(ScreenOf(third));
    RunFrames(3);
    ASSERT_EQ(gm->CurrentDragableObject(), third);
    EXPECT_FALSE(gm->CheckMatch(twin, nullptr));
    EXPECT_FALSE(gm->CheckMatch(a, nullptr));
    pointer->Tap(ScreenOf(flyingAt));
    RunFrames(3);
    RunFor(0.8);
    EXPECT_EQ(feedback.Count("Appear_01"), 1) << "one match only";
    EXPECT_TRUE(OnBoard(fourth));
    EXPECT_FALSE(third->IsMatching());
}

TEST_F(GameManagerTest, LastPairWinsTheLevelExactlyOnce)
{
    StartPlaying();
    std::vector<std::pair<State, State>> changes;
    GameManager::OnChangeGamePlayState.Subscribe([&](State from, State to) { changes.emplace_back(from, to); });
    const int levelBefore = GameData::GetCurrentLevel();
    gm->intersTimeCounter = 1000;  // long past the ad break's pause
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    DragableObject* twin = Place(0, 0, {2, 0.6f, 0});
    RunFor(0.6);
    gm->SetCurrentDragableObject(a);
    a->OnDrag();
    ASSERT_TRUE(gm->CheckMatch(twin, nullptr));
    RunFor(0.8);
    EXPECT_TRUE(gm->isComplete);
    EXPECT_EQ(gm->pairCount, 0);
    EXPECT_TRUE(gm->disableTouch);
    EXPECT_EQ(GameData::GetCurrentLevel(), levelBefore + 1);
    ASSERT_EQ(changes.size(), 1u) << "no ad break after the last pair";
    EXPECT_EQ(changes[0].second, State::none);

    gm->CompleteLevel();  // the fail screen's skip, say
    EXPECT_EQ(GameData::GetCurrentLevel(), levelBefore + 1) << "won once";
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GameManagerTest, PieceLostOutsideTheAreaIsPutBackAfterTheNextMatch)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    DragableObject* twin = Place(0, 0, {2, 0.6f, 0});
    DragableObject* lost = Place(1, 1, {0, 0.6f, 3});
    Place(1, 1, {0, 0.6f, -3});
    RunFor(0.6);
    // Knocked through the floor: frozen there, far below.
    lost->Rig()->SetConstraints(physics::RigidbodyConstraints::FreezeAll);
    lost->transform().SetPosition({0, -30, 0});
    RunFrame();
    ASSERT_TRUE(lost->IsOut());
    gm->SetCurrentDragableObject(a);
    a->OnDrag();
    ASSERT_TRUE(gm->CheckMatch(twin, nullptr));
    RunFor(0.7);
    EXPECT_FALSE(lost->IsOut());
    EXPECT_FLOAT_EQ(lost->transform().position().y, 4) << "dropped back in from above";
}

TEST_F(GameManagerTest, InputLocksStopTheStepAndTheClock)
{
    StartPlaying();
    DragableObject* a = Place(0, 0, {-2, 0.6f, 0});
    RunFor(0.6);
    struct Case {
        const char* lock;
        bool GameManager::*flag;
    };
    for (Case c : {Case{"disableTouch", &GameManager::disableTouch}, Case{"isSpawning", &GameManager::isSpawning},
                   Case{"forceDisableTouch", &GameManager::forceDisableTouch}}) {
        gm->*c.flag = true;
        float before = clock->RemainTime();
        pointer->Tap(ScreenOf(a));
        RunFrames(10);
        EXPECT_EQ(gm->CurrentDragableObject(), nullptr) << c.lock;
        EXPECT_FLOAT_EQ(clock->RemainTime(), before) << c.lock << " holds the clock";
        gm->*c.flag = false;
    }
    float before = clock->RemainTime();
    float counter = gm->intersTimeCounter;
    RunFor(1.0);
    EXPECT_NEAR(clock->RemainTime(), before - 1.0f, 0.02f);
    EXPECT_NEAR(gm->intersTimeCounter, counter + 1.0f, 0.02f);

    // The tutorial level has no clock.
    gm->currentLevel = 0;
    before = clock->RemainTime();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(clock->RemainTime(), before);
}

// [SECTION] Pair count

TEST_F(GameManagerTest, PairCountByIndex)
{
    struct Case {
        std::vector<int> indices;
        int pairs;
    };
    const Case cases[] = {
        {{}, 0},
        {{4}, 0},
        {{0, 0}, 1},
        {{1, 2, 3}, 0},
        {{0, 0, 0}, 1},
        {{0, 0, 0, 0}, 2},
        {{3, 1, 2, 0, 0, 1, 2, 3}, 4},
        {{5, 5, 1, 1, 5}, 2},
        {{2, 1, 2, 1, 7}, 2},
        {{21, 3, 21, 3, 9, 9}, 3},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
    };
    for (const Case& c : cases) {
        gm->ClearObjectOnBoard();
        for (size_t k = 0; k < c.indices.size(); ++k)
            Place(static_cast<int>(k % templates.size()), c.indices[k], {static_cast<float>(k % 5) * 1.5f - 3, 0.6f,
                                                                          static_cast<float>(k / 5) * 1.5f - 3});
        gm->UpdatePairCount();
        EXPECT_EQ(gm->pairCount, c.pairs) << ::testing::PrintToString(c.indices);
    }
}

TEST(GameManagerSort, QuickSortSortsLikeTheStandardSort)
{
    std::mt19937 rng(3);
    std::vector<std::vector<int>> inputs = {{}, {1}, {2, 1}, {1, 1, 1}, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}};
    std::vector<int> sorted(400);
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<int>(i / 2);
    inputs.push_back(sorted);  // the drop's worst case: already in order
    inputs.push_back({sorted.rbegin(), sorted.rend()});
    for (int n = 0; n < 20; ++n) {
        std::vector<int> v(static_cast<size_t>(std::uniform_int_distribution<int>(0, 60)(rng)));
        for (int& x : v) x = std::uniform_int_distribution<int>(-5, 20)(rng);
        inputs.push_back(v);
    }
    for (std::vector<int> v : inputs) {
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        GameManager::quickSort(v, 0, static_cast<int>(v.size()) - 1);
        EXPECT_EQ(v, expected);
    }
}

}  // namespace
}  // namespace board_test
