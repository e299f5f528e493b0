// The two popups of a new object pack: the progress bar filling from the last count to this one,
// the unlock it makes, and the unlock popup with the pack's objects turning until OK.
#include "economy/StateNewPack.h"
#include "economy/StateNewPackProgress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/DragableObject.h"
#include "board/ObjectTemplates.h"
#include "data/GameData.h"
#include "economy/AfterWinFixture.h"
#include "economy/NewPackController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"

namespace economy_tests {
namespace {

TEST(NewPackProgressLabel, PercentSignFirstAndHalvesToTheEvenNeighbour)
{
    struct Case {
        float fraction;
        const char* text;
    };
    for (Case c : {Case{0.4f, "%40"}, {0.8f, "%80"}, {1.0f, "%100"}, {0, "%0"}, {0.125f, "%12"}, {0.375f, "%38"},
                   {0.625f, "%62"}, {1.0f / 3, "%33"}, {0.666f, "%67"}})
        EXPECT_EQ(StateNewPackProgress::ProgressLabel(c.fraction), c.text) << c.fraction;
}

class NewPackPopupsTest : public AfterWinTest {
protected:
    StateNewPackProgress* Progress() const { return dynamic_cast<StateNewPackProgress*>(Popup("NewPackProgress")); }
    StateNewPack* Unlock() const { return dynamic_cast<StateNewPack*>(Popup("NewPack")); }
    static void SetPacks(int total, int progress)
    {
        engine::PreferenceStore::Current().SetInt(NewPackController::totalPackUnlockKey, total);
        engine::PreferenceStore::Current().SetInt(NewPackController::levelProgressUnlockPackKey, progress);
    }
};

TEST_F(NewPackPopupsTest, TheBarFillsFromTheLastCountToThisOneAndUnlocksThePackWhenFull)
{
    StartAfterWin(2);
    struct Case {
        int total, progress;
        float from, to;
        const char* fromText;
        const char* toText;
        bool unlocks;
    };
    // 5 levels are needed for the third pack, 10 for the fourth.
    const Case cases[] = {{2, 3, 0.4f, 0.6f, "%40", "%60", false},
                          {2, 5, 0.8f, 1.0f, "%80", "%100", true},
                          {3, 10, 0.9f, 1.0f, "%90", "%100", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        SCOPED_TRACE(c.progress);
        SetPacks(c.total, c.progress);
        GameData::ForceUpdateLevel(21);  // the win has moved the level on from 20
        engine::LogCapture log;          // no object loader here: the catalogue's part is logged
        manager->LoadPopup("NewPackProgress", false, true, false);
        RunFrame();
        StateNewPackProgress* popup = Progress();
        EXPECT_FLOAT_EQ(popup->ProgressImage->fillAmount(), c.from);
        EXPECT_EQ(popup->ProgressText->text(), c.fromText);
        EXPECT_FLOAT_EQ(popup->ProgressCvg->alpha(), 0) << "the bar fades in after the panel";
        EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), c.total + (c.unlocks ? 1 : 0));
        EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), c.unlocks ? 0 : c.progress);
        if (c.unlocks) {
            EXPECT_EQ(GameData::ReadInt(NewPackController::nearestLevelUnlockPackKey, -10), 20);
        }

        RunFor(0.7);
        EXPECT_FLOAT_EQ(popup->ProgressCvg->alpha(), 1);
        EXPECT_FLOAT_EQ(popup->ProgressImage->fillAmount(), c.from) << "the bar waits a second";
        RunFor(0.8);
        const float mid = popup->ProgressImage->fillAmount();
        EXPECT_GT(mid, c.from);
        EXPECT_LT(mid, c.to);
        EXPECT_EQ(popup->ProgressText->text(), StateNewPackProgress::ProgressLabel(mid)) << "the text follows the bar";
        RunFor(0.6);
        EXPECT_FLOAT_EQ(popup->ProgressImage->fillAmount(), c.to);
        EXPECT_EQ(popup->ProgressText->text(), c.toText);
        EXPECT_FALSE(manager->IsPopupShowing("NewPack"));

        RunFor(0.2);  // 2.2 s after the entry
        EXPECT_TRUE(manager->IsPopupShowing("NewPack"));
        RunFor(0.5);
        EXPECT_EQ(OnlyPopup(), "NewPack");
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(NewPackPopupsTest, TheUnlockShowsThePacksEightObjectsTurningTogetherUntilItsButtonLeadsToClear)
{
    StartAfterWin(2);
    SetPacks(23, 0);  // the 23rd pack unlocked is the folder Pack24
    feedback.sounds.clear();
    Open("NewPack");
    StateNewPack* popup = Unlock();
    ASSERT_EQ(popup->ShowingObjects.size(), 8u);
    std::set<std::string> names;
    for (engine::GameObject* t : ObjectTemplates::Load("Pack24")) names.insert(t->name());
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(feedback.Count("Achievement 2"), 1);
    EXPECT_TRUE(popup->CameraPreview->gameObject()->activeInHierarchy());
    for (std::size_t i = 0; i < 8; ++i) {
        engine::GameObject* copy = popup->ShowingObjects[i];
        SCOPED_TRACE(copy->name());
        EXPECT_TRUE(names.count(copy->name()));
        auto* piece = copy->GetComponent<DragableObject>();
        ASSERT_NE(piece, nullptr) << "made a board piece";
        EXPECT_EQ(copy->transform().parent(), popup->NewObjectsParent[i]);
        EXPECT_EQ(copy->layer(), DragableObject::DRAGABLE_LAYER);
        const engine::Vec3 scale = copy->transform().localScale();
        EXPECT_NEAR(scale.x, piece->OriginScale().x * 0.8f, 1e-5f);
        EXPECT_NEAR(popup->NewObjectsParent[i]->localScale().x, 0.9f, 1e-5f);
        // Seen by the preview camera, which sees nothing of the board.
        const engine::Vec3 v = popup->CameraPreview->WorldToViewportPoint(copy->transform().position());
        EXPECT_GT(v.x, 0);
        EXPECT_LT(v.x, 1);
        EXPECT_GT(v.y, 0);
        EXPECT_LT(v.y, 1);
        EXPECT_GT(v.z, popup->CameraPreview->nearClipPlane());
        EXPECT_LT(v.z, popup->CameraPreview->farClipPlane());
    }
    EXPECT_GT((popup->CameraPreview->transform().position() - engine::Vec3{0, 0, 0}).Length(),
              popup->CameraPreview->farClipPlane() + 20)
        << "the stage is far from the board";

    // 50 degrees a second, all slots alike.
    const float before = popup->angle.y;
    RunFor(1.0);
    EXPECT_NEAR(popup->angle.y - before, 50, 1.5f);
    for (engine::Transform* slot : popup->NewObjectsParent)
        EXPECT_NEAR(slot->localEulerAngles().y, popup->NewObjectsParent[0]->localEulerAngles().y, 1e-3f);

    std::vector<engine::GameObject*> shown = popup->ShowingObjects;
    Tap("NewPack", "Continue");
    EXPECT_TRUE(popup->ShowingObjects.empty());
    for (engine::GameObject* copy : shown) EXPECT_FALSE(copy->activeSelf()) << "back in the pool";
    EXPECT_FALSE(popup->CameraPreview->gameObject()->activeInHierarchy());
    EXPECT_NEAR(popup->NewObjectsParent[0]->localScale().x, 1, 1e-5f);
    RunFor(0.6);
    EXPECT_EQ(OnlyPopup(), "Clear");
}

TEST_F(NewPackPopupsTest, WithNoPackToShowThePedestalsStayEmptyAndItsButtonStillLeads)
{
    StartAfterWin(2);
    SetPacks(0, 0);
    engine::LogCapture log;
    Open("NewPack");
    EXPECT_TRUE(Unlock()->ShowingObjects.empty());
    EXPECT_TRUE(log.Contains("pedestals stay empty", engine::LogLevel::Warning));
    Tap("NewPack", "Continue");
    RunFor(0.6);
    EXPECT_EQ(OnlyPopup(), "Clear");
}

}  // namespace
}  // namespace economy_tests
