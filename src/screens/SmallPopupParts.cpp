#include "screens/SmallPopupParts.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonVibrate.h"

namespace layout::small_popup {

Text* AddTitleRibbon(Scene& scene, GameObject* panel, const std::string& title, Color ribbonColor)
{
    // Over the panel's top edge, wider than the text so the folded ends show.
    auto* ribbon = MakeRect(scene, "Ribbon", panel, {0.08f, 1}, {0.92f, 1}, {0, 10}, {0, 170});
    AddImage(ribbon, "ribbon", ribbonColor);
    // Long titles get a smaller size so they stay on the ribbon.
    const float size = title.size() <= 11 ? 76.0f : std::max(48.0f, 76.0f * 11.0f / static_cast<float>(title.size()));
    return AddText(MakeRect(scene, "Title", ribbon->gameObject(), {0.1f, 0.22f}, {0.9f, 0.92f}), title, size, WHITE);
}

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

Button* MakeTextButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, const char* sprite,
                       const std::string& label, float fontSize)
{
    Button* button = MakeButton(scene, name, parent, anchor, {0, 0}, size, sprite, WHITE);
    AddText(MakeRect(scene, "Label", button->gameObject(), {0.06f, 0.16f}, {0.94f, 0.96f}), label, fontSize, WHITE);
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

}  // namespace layout::small_popup
