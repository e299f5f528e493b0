// The star multiplier popup ("StarMultiple"): after a cleared level an indicator swings over the
// zones x2 x3 x4 x5 x4 x3 x2. The player claims the level's stars as they are, or stops the
// indicator with a rewarded video and gets the stars times the zone, the stars flying into the
// counter as it counts up. Either way the next popup follows (DecideWhereToGo).
//
// Scene set-up: as for every popup, the object carries its Canvas; the layout sets the fields.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "screens/GameState.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class StateStarMultiple : public GameState {
public:
    // [SECTION] Scene data
    /// The swinging marker; its anchored x is read against the zones.
    engine::ui::RectTransform* Indicator = nullptr;
    /// The bar spans −Limit.y … +Limit.y of the marker's anchored x.
    engine::Vec2 Limit{-310, 310};
    /// The marker swings between MoveLimit.x and MoveLimit.y.
    engine::Vec2 MoveLimit{-267, 267};
    /// The video button, its label and its look while no video can be shown.
    engine::ui::Button* ButtonMultiple = nullptr;
    engine::ui::Text* TextMultiple = nullptr;
    std::string graySprite = "btn_grey";
    engine::ui::Text* TextStarQuanlity = nullptr;
    engine::ui::RectTransform* StarImage = nullptr;
    engine::ui::RectTransform* LightBG = nullptr;
    /// The flying star's template (pooled) and the icon the stars land on.
    engine::GameObject* Star = nullptr;
    engine::ui::RectTransform* StarTargetl = nullptr;

    /// The tween id of the marker's swing.
    static constexpr const char* INDICATOR_ID = "Indicator";
    /// Times the player took x3 by video.
    static constexpr std::string_view STAR_VIDEO3_COUNT_KEY = "starVideo3Count";
    static constexpr const char* VIDEO_PLACEMENT = "StarMultiple";
    /// Stars that fly in a video payout, however many are counted.
    static constexpr int FLYING_STARS = 10;

    /// Swinging: both buttons live. WaitingForVideo: the marker stopped while a video plays.
    /// PayingOut: stars flying, the count running, the shield up.
    enum class Phase { Swinging, WaitingForVideo, PayingOut };
    Phase phase() const { return _phase; }

    // [SECTION] Operations
    /// The multiplier of a marker at anchored x on a bar spanning ±limit (each zone's upper bound
    /// belongs to it).
    static int MultipleIndex(float x, float limit);
    /// The multiplier under the marker now.
    int MultipleIndex() const;
    /// The plain claim: the stars as they are.
    void OnClaimClicked();
    /// The video claim: stops the marker and asks for a rewarded video.
    void OnMultipleClaimClicked();
    /// The popup after the claim: "Clear", or "NewPackProgress" when the level completes the
    /// progress toward a new object pack (the progress is counted here).
    static void DecideWhereToGo();
    /// Stars of the level just cleared (the in-level screen's count).
    static int StarCount();

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;

private:
    /// The payout of a video claim with multiplier m.
    engine::Routine C_FlyStars(int multiple);
    void OnVideoResult(bool rewarded);
    void LaunchStar(int i);
    void ResumeIndicator();
    /// Places the icon and the number for a count of one or two digits.
    void PlaceStarCount(int count);

    Phase _phase = Phase::Swinging;
    bool _shown = false;
    std::string _multipleSprite;
    engine::RoutineHandle _payout;
    /// Bumped on each entry and exit, so a video answer that comes back late is ignored.
    int _visit = 0;
};
