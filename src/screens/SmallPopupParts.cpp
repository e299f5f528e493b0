#include "screens/SmallPopupParts.h"

#include <algorithm>

#include "screens/PopupParts.h"


#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonVibrate.h"

namespace layout::small_popup {

Button* MakeRoundButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, float size,
                        const char* sprite, const char* icon, const std::string& caption)
{
    Button* button = MakeButton(scene, name, parent, anchor, {0, 0}, {size, size}, sprite, WHITE);
    if (icon) {
        // The face stands above its darker edge: the icon sits on the face.
        auto* picture = MakeRect(scene, "Icon", button->gameObject(), {0.2f, 0.24f}, {0.8f, 0.84f});
        AddImage(picture, icon, WHITE);
    }
    if (!caption.empty()) {
        auto* label = MakePinned(scene, "Caption", button->gameObject(), {0.5f, 0}, {0, -36}, {size + 80, 56});
        AddText(label, caption, 38, INK);
    }
    return button;
}

Button* MakeCloseButton(Scene& scene, GameObject* panel)
{
    // The close sprite carries its red-pink and its cross; white shows it as drawn.
    return MakeButton(scene, "Close", panel, {1, 1}, {-24, -24}, {120, 120}, "btn_close", WHITE);
}

SwitchRow BuildSwitchRow(Scene& scene, GameObject* panel, float y)
{
    SwitchRow row{};
    row.sound = MakeRoundButton(scene, "Sound", panel, {0.17f, y}, 160, SOUND_ON, nullptr, "SOUND");
    row.vibrate = MakeRoundButton(scene, "Vibrate", panel, {0.39f, y}, 160, VIBRATE_ON, nullptr, "VIBRATION");
    row.rate = MakeRoundButton(scene, "Rate", panel, {0.61f, y}, 160, "btn_round_yellow", "icon_star", "RATE US");
    row.leaderboard =
        MakeRoundButton(scene, "Leaderboard", panel, {0.83f, y}, 160, "btn_round_purple", "icon_trophy", "RANKING");
    auto* sound = row.sound->gameObject()->AddComponent<ButtonSound>();
    sound->status = row.sound->GetComponent<Image>();
    sound->onSprite = SOUND_ON;
    sound->offSprite = SOUND_OFF;
    auto* vibrate = row.vibrate->gameObject()->AddComponent<ButtonVibrate>();
    vibrate->status = row.vibrate->GetComponent<Image>();
    vibrate->onSprite = VIBRATE_ON;
    vibrate->offSprite = VIBRATE_OFF;
    return row;
}

Text* AddRibbonTitleBesideClose(Scene& scene, GameObject* panel, const std::string& title, Color ribbon)
{
    constexpr float BAND_WIDTH = 660;
    Text* text = AddRibbonTitle(scene, panel, title, ribbon);
    if (auto* band = text->transform().parent()->gameObject()->GetComponent<RectTransform>())
        band->SetSizeDelta({BAND_WIDTH, band->sizeDelta().y});
    // A long title keeps to one line: its letters are about 0.6 of the size wide.
    const float fits = BAND_WIDTH * 0.8f / (0.6f * static_cast<float>(std::max<size_t>(title.size(), 1)));
    text->fontSize = std::min(text->fontSize, std::max(40.0f, fits));
    return text;
}

}  // namespace layout::small_popup
