// The interface answers the pointer in the game as it ships: the real scenes own the event system,
// a press the interface takes never reaches the board, and the back key changes nothing.
#include <gtest/gtest.h>

#include "app/RealGameFixture.h"
#include "data/GameData.h"
#include "board/DragableObject.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventSystem.h"

namespace app_tests {
namespace {

TEST_F(RealGame, ThePauseButtonOfTheRealInLevelScreenOpensThePausePopup)
{
    Launch(5);
    GameData::SetShowTut(Constant::HINT_TUT, 0);  // the hint lesson of this level has its own tests
    PlayFromHome();
    ASSERT_TRUE(Tap("Game", "Pause"));
    RunFor(0.5);
    EXPECT_TRUE(States()->IsPopupShowing("Pause"));
    EXPECT_EQ(Board()->currentState, GameManager::GamePlayState::pause);
    EXPECT_EQ(Board()->CurrentDragableObject(), nullptr) << "the press on the button never reached the board";
}

TEST_F(RealGame, APressOnTheBoardStillPicksAnObject)
{
    Launch(5);
    GameData::SetShowTut(Constant::HINT_TUT, 0);  // the hint lesson of this level has its own tests
    PlayFromHome();
    GameManager* gm = Board();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // An object the camera sees first at its own place: what a player would put a finger on.
    for (DragableObject* d : gm->dragableObjects) {
        engine::Vec3 s = cam->WorldToScreenPoint(d->transform().position());
        engine::ui::Graphic* over = engine::ui::UIEventSystem::Raycast(engine->scene(), {s.x, s.y});
        if (over) continue;  // under an element of the interface
        pointer->Press({s.x, s.y}).Rest(2);
        RunFrames(4);
        if (gm->CurrentDragableObject()) break;
        pointer->Release();
        RunFrames(2);
    }
    EXPECT_NE(gm->CurrentDragableObject(), nullptr) << "the interface swallowed every press on the board";
    EXPECT_FALSE(engine->input().PointerOverUI());
}

TEST_F(RealGame, TheBackKeyChangesNothingOverTheLevelOrOverThePausePopup)
{
    Launch(5);
    GameData::SetShowTut(Constant::HINT_TUT, 0);  // the hint lesson of this level has its own tests
    PlayFromHome();
    engine->input().QueueBackKey();
    RunFor(0.5);
    EXPECT_TRUE(States()->ShowingPopups().empty());
    EXPECT_EQ(Board()->currentState, GameManager::GamePlayState::play);

    ASSERT_TRUE(Tap("Game", "Pause"));
    RunFor(0.5);
    engine->input().QueueBackKey();
    RunFor(0.5);
    EXPECT_TRUE(States()->IsPopupShowing("Pause"));
    EXPECT_EQ(Board()->currentState, GameManager::GamePlayState::pause);
}

}  // namespace
}  // namespace app_tests
