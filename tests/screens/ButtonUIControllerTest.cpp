#include <gtest/gtest.h>

#include "board/HardLevelController.h"
#include "data/GameData.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/UIChangeAdapterController.h"
#include "harness/HeadlessEngine.h"
#include "screens/ButtonUIController.h"

namespace {

using Project::Scripts::Manager::HardLevelController;
using Project::Scripts::Manager::HardLevelSpriteData;

/// The play button of the home screen with its tag, reached through the screen's adapter list.
class PlayButtonLook : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        HardLevelController::hardLevelLabelDataList.clear();
        engine::GameObject* canvas = scene().CreateGameObject("Home");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* play = scene().CreateGameObject("Play", canvas);
        button = play->AddComponent<engine::ui::Image>();
        button->sprite = "btn_play";
        tag = scene().CreateGameObject("Tag", play)->AddComponent<engine::ui::Image>();
        tag->gameObject()->SetActive(false);
        look = play->AddComponent<ButtonUIController>();
        look->hardLevelSpriteData = &sprites;
        look->buttonImg = button;
        look->hardLevelTag = tag;
        screen = canvas->AddComponent<AFramework::UIChangeAdapterController>();
        screen->adapters = {play};
        RunFrame();
    }
    void TearDown() override
    {
        HardLevelController::hardLevelLabelDataList.clear();
        HeadlessEngineTest::TearDown();
    }
    /// The level shown next is `level` (levels cleared + 1).
    static void NextLevel(int level) { GameData::ForceUpdateLevel(level - 1); }

    HardLevelSpriteData sprites{"tag_hard", "tag_super", "btn_hard", "btn_super"};
    engine::ui::Image* button = nullptr;
    engine::ui::Image* tag = nullptr;
    ButtonUIController* look = nullptr;
    AFramework::UIChangeAdapterController* screen = nullptr;
};

TEST_F(PlayButtonLook, EachLabelShowsItsPicturesAndANormalLevelClearsTheOverride)
{
    struct Case {
        int level;
        const char* buttonSprite;
        bool tagShown;
        const char* tagSprite;
    };
    // Default periods: every 7th level hard, every 500000th super hard. The order checks that each
    // look replaces the last one.
    const Case cases[] = {
        {500000, "btn_super", true, "tag_super"},
        {3, "btn_play", false, nullptr},
        {14, "btn_hard", true, "tag_hard"},
        {1000000, "btn_super", true, "tag_super"},
        {15, "btn_play", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        NextLevel(c.level);
        screen->OnBecomeVisible();
        EXPECT_EQ(button->sprite, c.buttonSprite);
        EXPECT_EQ(look->HasOverride(), c.tagShown);
        EXPECT_EQ(tag->gameObject()->activeSelf(), c.tagShown);
        if (c.tagSprite) {
            EXPECT_EQ(tag->sprite, c.tagSprite);
        }
        screen->OnBecomeInvisible();
        EXPECT_FALSE(tag->gameObject()->activeSelf()) << "leaving the screen hides the tag";
        EXPECT_EQ(button->sprite, c.buttonSprite) << "and keeps the button's picture";
    }
}

TEST_F(PlayButtonLook, WithoutPicturesAHardLevelKeepsTheButtonsOwnLook)
{
    look->hardLevelSpriteData = nullptr;
    NextLevel(7);
    screen->OnBecomeVisible();
    EXPECT_EQ(button->sprite, "btn_play");
    EXPECT_FALSE(tag->gameObject()->activeSelf());
}

}  // namespace
