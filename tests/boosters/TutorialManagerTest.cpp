// The first-level tutorial: its board of four pairs and the hand that points at what to pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/CatalogueAssets.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "boosters/TutorialManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "harness/HeadlessEngine.h"

using board_tests::CatalogueAssets;
using engine::Vec2;
using engine::Vec3;

namespace {

// Builds a small scene: a camera over the board, the board itself, a full-screen rectangle with a
// centred hand, and the tutorial wired to them. The hand starts hidden, so a hand seen later was
// shown by the tutorial.
class TutorialManagerTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        // The screen size is static and outlives the fixture, so TearDown sets 540 x 960 for the
        // tests that follow.
        engine::Screen::SetSize(1080, 1920);
        assets.AddFolder("Tutorial", {"Apple", "Banana", "Cherry", "Donut"});

        // The board camera looks straight down on the play area, as the main scene's does.
        engine::GameObject* cam = scene().CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        // Pitched 90 degrees from a height of 20, the camera shows world x as right and world z as
        // up on the screen.
        cam->transform().SetPosition({0, 20, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<engine::Camera>();

        {
            engine::LogCapture quiet;  // a board without walls or drop chain says so
            engine::GameObject* boardHost = scene().CreateGameObject("GameManager");
            // The host is inactive while the component is added, so the board has its camera
            // before it wakes up. Switching the host on afterwards starts it, still inside the log
            // capture.
            boardHost->SetActive(false);
            board = boardHost->AddComponent<GameManager>();
            board->CameraMain = camera;
            boardHost->SetActive(true);
        }

        engine::GameObject* layer = scene().CreateGameObject("GameLayer");
        layer->AddComponent<engine::ui::Canvas>();
        screenRect = scene().CreateGameObject("GameScreen", layer)->AddComponent<engine::ui::RectTransform>();
        screenRect->Stretch();
        engine::GameObject* hand = scene().CreateGameObject("Hand", screenRect->gameObject());
        auto* handRect = hand->AddComponent<engine::ui::RectTransform>();
        // Anchored to the middle of the screen rectangle, the hand's anchored position is its
        // offset from that middle, the same measure HandSpotOver returns.
        handRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handRect->SetSizeDelta({120, 120});

        tutorial = scene().CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->HandTransform = handRect;
        tutorial->HandImage = hand->AddComponent<engine::ui::Image>();
        tutorial->CameraMain = camera;
        tutorial->TutorialObjects = ObjectTemplates::Load("Tutorial");
        tutorial->SetActiveHand(false);
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }

    /// Where the hand must stand over a board position.
    Vec2 HandSpotOver(const DragableObject* d) const
    {
        // The viewport point runs from 0 to 1 across the screen; scaled to the rectangle and
        // shifted by half, it becomes an offset from the centre. On a rectangle 1080 wide, 0.75
        // gives 810 - 540 = 270.
        Vec3 v = camera->WorldToViewportPoint(d->transform().position());
        engine::ui::Rect r = screenRect->rect();
        return {v.x * r.width - r.width * 0.5f, v.y * r.height - r.height * 0.5f};
    }
    bool HandShown() const { return tutorial->HandTransform->gameObject()->activeInHierarchy(); }

    CatalogueAssets assets;
    engine::Camera* camera = nullptr;
    GameManager* board = nullptr;
    engine::ui::RectTransform* screenRect = nullptr;
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialManagerTest, TheBoardHoldsFourPairsAtTheTutorialPositions)
{
    tutorial->SpawnTutorial();
    const auto& objects = board->dragableObjects;
    ASSERT_EQ(objects.size(), 8u);
    const std::vector<std::string> names = {"Apple", "Apple", "Banana", "Banana", "Cherry", "Cherry", "Donut", "Donut"};
    // Object k has template k / 2 and position k, so 4 and 5 are both index 2, Cherry, on
    // neighbouring positions. The order of the board's list is therefore checked too.
    for (size_t k = 0; k < objects.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "object " << k);
        const DragableObject* d = objects[k];
        EXPECT_EQ(d->gameObject()->name(), names[k]);
        EXPECT_EQ(d->Index(), static_cast<int>(k / 2)) << "pairs sit on consecutive positions";
        EXPECT_EQ(d->FromSpecificPackIndex(), -1);
        EXPECT_TRUE(d->gameObject()->activeInHierarchy());
        const Vec3 p = d->transform().position();
        const Vec3 expected = TutorialManager::TUTORIAL_POSITIONS[k];
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, expected.y, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
    }
    EXPECT_NE(objects[0]->gameObject(), objects[1]->gameObject()) << "two copies, not one object twice";
    EXPECT_TRUE(tutorial->IsStartTutorial());
}

TEST_F(TutorialManagerTest, OnlyTheFirstFourTemplatesAreUsedAndCopiesComeBackFromThePool)
{
    // Adds a fifth name to the folder that SetUp filled. The cache has to be cleared before
    // loading again, or Load could go on handing out the four templates it read before; the size
    // check makes sure that all five arrived.
    assets.AddFolder("Tutorial", {"Eclair"});
    ObjectTemplates::ClearCache();
    tutorial->TutorialObjects = ObjectTemplates::Load("Tutorial");
    ASSERT_EQ(tutorial->TutorialObjects.size(), 5u);
    tutorial->SpawnTutorial();
    EXPECT_EQ(board->dragableObjects.size(), 8u);

    // A replay of level 0 takes the same copies back from the pool: no new objects.
    std::vector<DragableObject*> first = board->dragableObjects;
    board->ClearObjectOnBoard();
    // Counted after the clearing, so the copies resting in the pool are included and a new object
    // made by the second spawn would raise the number. The search below ignores order, so the pool
    // may hand the copies back in another one.
    const size_t objectCount = scene().ObjectCount();
    tutorial->SpawnTutorial();
    EXPECT_EQ(scene().ObjectCount(), objectCount);
    ASSERT_EQ(board->dragableObjects.size(), 8u);
    for (DragableObject* d : board->dragableObjects)
        EXPECT_NE(std::find(first.begin(), first.end(), d), first.end()) << "a recycled copy keeps its component";
}

TEST_F(TutorialManagerTest, WithoutSceneTemplatesTheShippedOnesAreUsed)
{
    tutorial->TutorialObjects.clear();
    engine::LogCapture log;
    tutorial->SpawnTutorial();
    EXPECT_EQ(board->dragableObjects.size(), 8u);
    EXPECT_TRUE(log.Contains("tutorial objects", engine::LogLevel::Warning));
}

TEST_F(TutorialManagerTest, TheHandPulsesOverTheFirstObjectThenOverTheTwinOfTheHeldOne)
{
    tutorial->SpawnTutorial();
    ASSERT_TRUE(HandShown());
    const Vec2 spot = HandSpotOver(board->dragableObjects[0]);
    EXPECT_NEAR(tutorial->HandTransform->anchoredPosition().x, spot.x, 0.5f);
    EXPECT_NEAR(tutorial->HandTransform->anchoredPosition().y, spot.y, 0.5f);
    EXPECT_EQ(tutorial->HandImage->color().a, 1.0f);

    float biggest = 0;
    // The scale rises and falls, so the peak is kept over 60 frames rather than the last value. A
    // frame may fall beside the exact peak, hence the tolerance of 0.02.
    for (int f = 0; f < 60; ++f) {
        RunFrame();
        biggest = std::max(biggest, tutorial->HandTransform->transform().localScale().x);
    }
    EXPECT_NEAR(biggest, TutorialManager::HAND_PULSE_SCALE, 0.02f);
    EXPECT_TRUE(tutorial->_sequenceHand.IsActive()) << "the pulse never ends by itself";

    // The player picks the first object: the board stops the pulse and hides the hand, and a
    // moment after the release the hand moves to the twin.
    tutorial->KillTutorialMainSequence();
    tutorial->SetActiveHand(false);
    EXPECT_FALSE(tutorial->_sequenceHand.IsActive());
    DragableObject* held = board->dragableObjects[0];
    // The board has to know the held object before the hand is asked for: PlayAnimHand then aims
    // at its twin, which for object 0 is object 1.
    board->SetCurrentDragableObject(held);
    tutorial->PlayAnimHand();
    ASSERT_TRUE(HandShown());
    const Vec2 twinSpot = HandSpotOver(board->dragableObjects[1]);
    EXPECT_NEAR(tutorial->HandTransform->anchoredPosition().x, twinSpot.x, 0.5f);
    EXPECT_NEAR(tutorial->HandTransform->anchoredPosition().y, twinSpot.y, 0.5f);
    // The pulse was killed at an arbitrary point of its swing, so the scale has to be set back and
    // not merely left as it was.
    EXPECT_EQ(tutorial->HandTransform->transform().localScale().x, 1.0f) << "each pulse starts at scale 1";
}

TEST_F(TutorialManagerTest, AfterTheFirstMatchTheHandStaysAway)
{
    tutorial->SpawnTutorial();
    tutorial->KillTutorialMainSequence();
    tutorial->SetActiveHand(false);
    tutorial->SetIsStartTutorial(false);  // what the board's match does
    // The pulse and the hand were already stopped above, so this shows that PlayAnimHand starts
    // neither once the start flag is off.
    tutorial->PlayAnimHand();
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(tutorial->_sequenceHand.IsActive());
}

TEST_F(TutorialManagerTest, BoardPositionsMapToOffsetsFromTheScreensPivot)
{
    // The camera's axis meets the floor at the middle of the screen: offset zero.
    Vec2 middle = TutorialManager::WorldToCanvasPosition(screenRect, camera, {0, 0, 0});
    EXPECT_NEAR(middle.x, 0.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 0.0f, 1e-3f);
    // Right on the board is right on the screen, and further up the board is higher on it.
    Vec2 right = TutorialManager::WorldToCanvasPosition(screenRect, camera, {2, 0, 0});
    Vec2 up = TutorialManager::WorldToCanvasPosition(screenRect, camera, {0, 0, 2});
    EXPECT_GT(right.x, 0.0f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);
    EXPECT_GT(up.y, 0.0f);
    // A pivot at the bottom-left corner gives the position in the rectangle itself.
    screenRect->SetPivot({0, 0});
    Vec2 corner = TutorialManager::WorldToCanvasPosition(screenRect, camera, {0, 0, 0});
    EXPECT_NEAR(corner.x, screenRect->rect().width * 0.5f, 1e-2f);
    EXPECT_NEAR(corner.y, screenRect->rect().height * 0.5f, 1e-2f);

    engine::LogCapture log;
    // Without a camera the result is the zero vector, which is also the valid answer for the
    // middle of the screen, so the logged error is what tells the two apart.
    EXPECT_EQ(TutorialManager::WorldToCanvasPosition(screenRect, nullptr, {0, 0, 0}), Vec2{});
    EXPECT_TRUE(log.Contains("camera", engine::LogLevel::Error));
}

}  // namespace
