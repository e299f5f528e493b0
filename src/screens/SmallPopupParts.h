// Pieces the small popups add to the shared popup parts (PopupParts.h): round icon buttons with a
// caption under them, the close button, and the switch row of the pause and settings popups.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/ScreenLayout.h"

namespace layout::small_popup {

/// A round button of `size` at `anchor` on `parent`, the sprite drawing the face (and its icon when
/// the sprite has one); `icon`, when given, is laid over the face. A caption sits under it.
Button* MakeRoundButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, float size,
                        const char* sprite, const char* icon, const std::string& caption);

/// The red close button in the panel's top-right corner.
Button* MakeCloseButton(Scene& scene, GameObject* panel);
/// The shared ribbon title, narrowed so its ends stay clear of the close button.
Text* AddRibbonTitleBesideClose(Scene& scene, GameObject* panel, const std::string& title, Color ribbon);

// [SECTION] The switch row of the pause and settings popups

inline constexpr const char* SOUND_ON = "btn_sound_on";
inline constexpr const char* SOUND_OFF = "btn_sound_off";
inline constexpr const char* VIBRATE_ON = "btn_vibration_on";
inline constexpr const char* VIBRATE_OFF = "btn_vibration_off";

/// Sound and vibration switches (each with its ButtonSound / ButtonVibrate look), rating and
/// leaderboard, side by side at height `y` of the panel.
struct SwitchRow {
    Button *sound, *vibrate, *rate, *leaderboard;
};
SwitchRow BuildSwitchRow(Scene& scene, GameObject* panel, float y);

/// The row, wired to a popup that has the switch pictures and images and the four operations.
template <class State>
void AddSwitchRow(Scene& scene, GameObject* panel, State* state, float y)
{
    SwitchRow row = BuildSwitchRow(scene, panel, y);
    state->SoundOn = SOUND_ON;
    state->SoundOff = SOUND_OFF;
    state->VibrateOn = VIBRATE_ON;
    state->VibrateOff = VIBRATE_OFF;
    state->Sound = row.sound->template GetComponent<Image>();
    state->Vibrate = row.vibrate->template GetComponent<Image>();
    row.sound->onClick += [state] { state->OnSoundClicked(); };
    row.vibrate->onClick += [state] { state->OnVibrateClicked(); };
    row.rate->onClick += [state] { state->OnRatingClicked(); };
    row.leaderboard->onClick += [state] { state->OnLeaderboardClicked(); };
}

}  // namespace layout::small_popup
