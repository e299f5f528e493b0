// The star multiplier popup: the level's stars, the bar of multiplier zones with its swinging
// marker, the video claim and the plain claim.
#include "screens/RibbonPopup.h"

#include <array>

#include "economy/StateStarMultiple.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace layout {

namespace {

// The zones' edges in the marker's anchored x (the bar spans ±310), their multipliers and colours:
// cool at the ends, hot in the middle.
constexpr std::array<float, 8> ZONE_EDGES = {-310, -234.88f, -156.75f, -59.6f, 59.6f, 156.75f, 234.88f, 310};
constexpr std::array<int, 7> ZONE_MULTIPLES = {2, 3, 4, 5, 4, 3, 2};
constexpr Color ZONE_COLOURS[] = {
    {0.30f, 0.62f, 1.0f},   // x2
    {0.34f, 0.80f, 0.36f},  // x3
    {1.0f, 0.64f, 0.14f},   // x4
    {0.98f, 0.34f, 0.46f},  // x5
};
constexpr float BAR_HEIGHT = 116;

Color ZoneColour(int multiple) { return ZONE_COLOURS[multiple - 2]; }

/// The bar of zones; the marker is its child, so its anchored x is read against the zones.
RectTransform* BuildZoneBar(Scene& scene, GameObject* panel, StateStarMultiple* state)
{
    const float width = ZONE_EDGES.back() - ZONE_EDGES.front();
    auto* bar = MakePinned(scene, "MultipleBar", panel, {0.5f, 1}, {0, -420}, {width, BAR_HEIGHT});
    auto* rim = MakeRect(scene, "Rim", bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {26, 26});
    AddImage(rim, "bar_track", {0.2f, 0.16f, 0.36f, 0.9f});
    // The end zones are rounded boxes reaching under their neighbours, which then cover the inner
    // rounded corners; the bar reads as one rounded strip.
    const int order[] = {0, 6, 1, 5, 2, 4, 3};
    for (int z : order) {
        const bool end = z == 0 || z == 6;
        float x0 = ZONE_EDGES[z], x1 = ZONE_EDGES[z + 1];
        if (z == 0) x1 += 30;
        if (z == 6) x0 -= 30;
        const std::string name = "Zone" + std::to_string(z);
        auto* zone = MakePinned(scene, name.c_str(), bar->gameObject(), {0.5f, 0.5f}, {(x0 + x1) / 2, 0},
                                {x1 - x0, BAR_HEIGHT});
        AddImage(zone, end ? "rounded" : "white", ZoneColour(ZONE_MULTIPLES[z]));
    }
    for (int z = 0; z < 7; ++z) {
        const float x0 = ZONE_EDGES[z], x1 = ZONE_EDGES[z + 1];
        const std::string name = "ZoneLabel" + std::to_string(z);
        auto* label = MakePinned(scene, name.c_str(), bar->gameObject(), {0.5f, 0.5f}, {(x0 + x1) / 2, 0},
                                 {x1 - x0, BAR_HEIGHT});
        AddText(label, "x" + std::to_string(ZONE_MULTIPLES[z]), z == 3 ? 60 : 48, WHITE);
    }
    // Thin dividers between the zones.
    for (int e = 1; e < 7; ++e) {
        const std::string name = "Divider" + std::to_string(e);
        auto* divider = MakePinned(scene, name.c_str(), bar->gameObject(), {0.5f, 0.5f}, {ZONE_EDGES[e], 0},
                                   {5, BAR_HEIGHT});
        AddImage(divider, "white", {1, 1, 1, 0.55f});
    }

    // The marker: a needle through the bar with a knob above it.
    auto* indicator = MakePinned(scene, "Indicator", bar->gameObject(), {0.5f, 0.5f}, {0, 0}, {60, BAR_HEIGHT + 90});
    auto* shade = MakePinned(scene, "NeedleEdge", indicator->gameObject(), {0.5f, 0.5f}, {0, -6}, {30, BAR_HEIGHT + 56});
    AddImage(shade, "plate", {0.2f, 0.16f, 0.36f});
    auto* needle = MakePinned(scene, "Needle", indicator->gameObject(), {0.5f, 0.5f}, {0, -6}, {16, BAR_HEIGHT + 42});
    AddImage(needle, "plate", WHITE);
    auto* knobEdge = MakePinned(scene, "KnobEdge", indicator->gameObject(), {0.5f, 1}, {0, -26}, {62, 62});
    AddImage(knobEdge, "circle", {0.2f, 0.16f, 0.36f});
    auto* knob = MakePinned(scene, "Knob", indicator->gameObject(), {0.5f, 1}, {0, -26}, {46, 46});
    AddImage(knob, "circle", WHITE);
    state->Indicator = indicator;
    state->Limit = {ZONE_EDGES.front(), ZONE_EDGES.back()};
    return bar;
}

}  // namespace

GameState* BuildStarMultiple(Scene& scene, const PopupEntry& entry)
{
    // 880 units tall, in the middle of the reference height.
    auto popup = BuildRibbonPopup<StateStarMultiple>(scene, entry, {0.06f, 0.27f}, {0.94f, 0.73f}, {1.0f, 0.62f, 0.2f},
                                                     800, 72);
    GameObject* layer = popup.layer;
    StateStarMultiple* state = popup.state;
    GameObject* content = popup.content;

    // The level's stars: the glow and the icon to the left, the number to the right.
    auto* row = MakePinned(scene, "StarRow", content, {0.5f, 1}, {0, -235}, {600, 200});
    auto* glow = MakePinned(scene, "LightBG", row->gameObject(), {0.5f, 0.5f}, {-53, 0}, {300, 300});
    AddImage(glow, "glow", {1.0f, 0.86f, 0.35f, 0.9f});
    auto* star = MakePinned(scene, "StarImage", row->gameObject(), {0.5f, 0.5f}, {-53, 0}, {170, 170});
    AddImage(star, "star", WHITE);  // drawn gold
    auto* count = MakePinned(scene, "TextStarQuanlity", row->gameObject(), {0.5f, 0.5f}, {86, 0}, {220, 160});
    state->TextStarQuanlity = AddText(count, "0", 120, INK);
    state->LightBG = glow;
    state->StarImage = star;
    state->StarTargetl = star;

    BuildZoneBar(scene, content, state);

    // The video claim: the stars times the zone under the marker.
    Button* video = MakeButton(scene, "ButtonMultiple", content, {0.5f, 1}, {0, -625}, {620, 160}, "btn_green", WHITE);
    auto* videoIcon = MakePinned(scene, "VideoIcon", video->gameObject(), {0, 0.5f}, {95, 6}, {100, 100});
    AddImage(videoIcon, "icon_video", WHITE);
    state->TextMultiple =
        AddText(MakeRect(scene, "TextMultiple", video->gameObject(), {0.27f, 0}, {0.97f, 1}, {0, 6}), "Claim x2", 70, WHITE);
    state->ButtonMultiple = video;
    video->onClick += [state] { state->OnMultipleClaimClicked(); };

    // The plain claim: the stars as they are.
    Button* claim = MakeButton(scene, "Claim", content, {0.5f, 1}, {0, -790}, {400, 120}, "btn_blue", WHITE);
    AddText(MakeRect(scene, "Label", claim->gameObject(), {0, 0}, {1, 1}, {0, 5}), "Claim", 60, WHITE);
    claim->onClick += [state] { state->OnClaimClicked(); };

    // The flying star's template: kept inactive, copied through the pool.
    auto* flying = MakePinned(scene, "Star", layer, {0.5f, 0.5f}, {0, 0}, {90, 90});
    AddImage(flying, "star", WHITE);
    flying->gameObject()->SetActive(false);
    state->Star = flying->gameObject();
    return state;
}

}  // namespace layout
