// The pause popup.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonVibrate.h"
#include "screens/SmallPopupParts.h"
#include "screens/StatePause.h"

namespace layout {

namespace {
constexpr Color RIBBON_BLUE{0.3f, 0.55f, 0.98f};
}

GameState* BuildPause(Scene& scene, const PopupSpec& spec)
{
    using namespace small_popup;
    GameObject* layer = MakeLayer(scene, spec.name, spec.sortingOrder);
    auto* state = layer->AddComponent<StatePause>();
    layer->AddComponent<engine::ui::CanvasGroup>();
    RectTransform* panel = AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, {0.07f, 0.3f}, {0.93f, 0.68f},
                                               "panel_rounded", PANEL);
    GameObject* box = panel->gameObject();
    AddTitleRibbon(scene, box, spec.title, RIBBON_BLUE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    state->SoundOn = "btn_sound_on";
    state->SoundOff = "btn_sound_off";
    state->VibrateOn = "btn_vibration_on";
    state->VibrateOff = "btn_vibration_off";
    Button* sound = MakeRoundButton(scene, "Sound", box, {0.17f, 0.62f}, 160, "btn_sound_on", nullptr, "SOUND");
    Button* vibrate =
        MakeRoundButton(scene, "Vibrate", box, {0.39f, 0.62f}, 160, "btn_vibration_on", nullptr, "VIBRATION");
    state->Sound = sound->GetComponent<Image>();
    state->Vibrate = vibrate->GetComponent<Image>();
    auto* soundSwitch = sound->gameObject()->AddComponent<ButtonSound>();
    soundSwitch->status = state->Sound;
    soundSwitch->onSprite = state->SoundOn;
    soundSwitch->offSprite = state->SoundOff;
    auto* vibrateSwitch = vibrate->gameObject()->AddComponent<ButtonVibrate>();
    vibrateSwitch->status = state->Vibrate;
    vibrateSwitch->onSprite = state->VibrateOn;
    vibrateSwitch->offSprite = state->VibrateOff;
    sound->onClick += [state] { state->OnSoundClicked(); };
    vibrate->onClick += [state] { state->OnVibrateClicked(); };
    MakeRoundButton(scene, "Rate", box, {0.61f, 0.62f}, 160, "btn_round_yellow", "icon_star", "RATE US")->onClick +=
        [state] { state->OnRatingClicked(); };
    MakeRoundButton(scene, "Leaderboard", box, {0.83f, 0.62f}, 160, "btn_round_purple", "icon_trophy", "RANKING")
        ->onClick += [state] { state->OnLeaderboardClicked(); };

    MakeTextButton(scene, "Restart", box, {0.28f, 0.2f}, {350, 150}, "btn_orange", "RESTART")->onClick +=
        [state] { state->OnRestartClicked(); };
    MakeTextButton(scene, "Home", box, {0.72f, 0.2f}, {350, 150}, "btn_blue", "HOME")->onClick +=
        [state] { state->OnHomeClicked(); };
    return state;
}

}  // namespace layout
