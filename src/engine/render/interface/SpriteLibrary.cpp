/*
 * Builds one table that maps a sprite name to its SpriteDef and answers lookups from it. Small
 * factories fill in a definition for each kind, and the table strings them together: fixed shapes,
 * plain buttons in every colour, symbol buttons and effects, then one sprite for each icon that
 * IconNames() lists. The table is built on the first call and does not change afterwards, so the
 * pointers FindSprite returns stay valid while the program runs.
 */
#include "engine/render/interface/SpriteLibrary.h"

#include <algorithm>
#include <utility>

#include "engine/render/interface/Icons.h"

namespace engine::render {
namespace {

struct Entry {
    std::string name;
    SpriteDef def;
};

SpriteDef Box(BoxStyle style, float radius, Color color = Color::White())
{
    SpriteDef d;
    d.kind = SpriteKind::Box;
    d.style = static_cast<int>(style);
    d.radius = radius;
    d.color = color;
    return d;
}

// A Round button gets radius -1, which stands for half the short side; a Rect button gets fixed
// 40-unit corners. An empty icon leaves the face bare.
SpriteDef Button(ButtonStyle style, Color color, std::string icon = {}, float iconSize = 0.55f)
{
    SpriteDef d;
    d.kind = SpriteKind::Button;
    d.style = static_cast<int>(style);
    d.color = color;
    d.radius = style == ButtonStyle::Round ? -1.0f : 40.0f;
    d.icon = std::move(icon);
    d.iconSize = iconSize;
    return d;
}

SpriteDef Simple(SpriteKind kind, int style = 0, Color color = Color::White())
{
    SpriteDef d;
    d.kind = kind;
    d.style = style;
    d.color = color;
    return d;
}

SpriteDef Icon(const std::string& name)
{
    SpriteDef d;
    d.kind = SpriteKind::Icon;
    d.icon = name;
    return d;
}

const std::vector<Entry>& Table()
{
    // The lambda runs once, on the first call, and the language makes other threads wait for it.
    // The table must stay const: callers keep pointers to its elements, and a later push_back
    // could move them.
    static const std::vector<Entry> table = [] {
        using namespace palette;
        std::vector<Entry> t{
            {"white", Simple(SpriteKind::Solid)},
            {"panel", Box(BoxStyle::Panel, 56)},
            {"panel_rounded", Box(BoxStyle::Panel, 56)},
            {"panel_inner", Box(BoxStyle::Inner, 32, {0.93f, 0.94f, 0.99f})},
            {"plate", Box(BoxStyle::Plate, -1)},
            {"bar_track", Box(BoxStyle::Track, -1)},
            {"bar_fill", Box(BoxStyle::Bar, -1)},
            {"badge", Box(BoxStyle::Badge, -1)},
            {"badge_plus", Box(BoxStyle::Badge, -1)},
            {"rounded", Box(BoxStyle::Rounded, 24)},
            {"circle", Box(BoxStyle::Circle, -1)},
        };
        // The empty suffix yields the plain "btn" and "btn_round" in white, which take the image's
        // colour; "_green" yields "btn_green" and "btn_round_green".
        const std::pair<const char*, Color> colours[] = {{"", Color::White()}, {"_green", GREEN}, {"_orange", ORANGE},
                                                         {"_yellow", YELLOW}, {"_blue", BLUE},    {"_red", RED},
                                                         {"_purple", PURPLE}, {"_grey", GREY}};
        for (auto [suffix, c] : colours) t.push_back({std::string("btn") + suffix, Button(ButtonStyle::Rect, c)});
        for (auto [suffix, c] : colours) t.push_back({std::string("btn_round") + suffix, Button(ButtonStyle::Round, c)});
        const Entry symbols[] = {
            {"btn_close", Button(ButtonStyle::Round, RED, "icon_close", 0.5f)},
            {"btn_pause", Button(ButtonStyle::Round, BLUE, "icon_pause")},
            {"btn_settings", Button(ButtonStyle::Round, BLUE, "icon_settings", 0.6f)},
            {"btn_home", Button(ButtonStyle::Round, BLUE, "icon_home", 0.6f)},
            {"btn_restart", Button(ButtonStyle::Round, ORANGE, "icon_restart", 0.6f)},
            {"btn_back", Button(ButtonStyle::Round, BLUE, "icon_back")},
            {"btn_play", Button(ButtonStyle::Rect, GREEN)},
            {"btn_sound_on", Button(ButtonStyle::Round, BLUE, "icon_sound_on", 0.6f)},
            {"btn_sound_off", Button(ButtonStyle::Round, GREY, "icon_sound_off", 0.6f)},
            {"btn_vibration_on", Button(ButtonStyle::Round, BLUE, "icon_vibration_on", 0.6f)},
            {"btn_vibration_off", Button(ButtonStyle::Round, GREY, "icon_vibration_off", 0.6f)},
            {"bg", Simple(SpriteKind::Backdrop, 0)},
            {"bg_home", Simple(SpriteKind::Backdrop, 0)},
            {"bg_loading", Simple(SpriteKind::Backdrop, 1)},
            {"popup_dim", Simple(SpriteKind::Dim, 0, {1, 1, 1, 0.72f})},
            {"frost_overlay", Simple(SpriteKind::Frost)},
            {"glow", Simple(SpriteKind::Glow)},
            {"rays", Simple(SpriteKind::Rays)},
            {"ribbon", Simple(SpriteKind::Ribbon)},
        };
        for (const Entry& e : symbols) t.push_back(e);
        // An icon's sprite has the icon's own name, so a new icon needs no entry here.
        for (const std::string& icon : IconNames()) t.push_back({icon, Icon(icon)});
        t.push_back({"star", Icon("icon_star")});
        t.push_back({"coin", Icon("icon_coin")});
        SpriteDef hand = Icon("icon_hand");
        // The offset is a fraction of the element: at 100 by 100 units the picture moves 7 right
        // and 33 down, as y grows upward.
        hand.iconOffset = {0.07f, -0.33f};  // the fingertip's pad to the middle
        t.push_back({"hand", hand});
        return t;
    }();
    return table;
}

}  // namespace

const SpriteDef* FindSprite(std::string_view name)
{
    // A linear search in which the first entry of a name wins. The renderer remembers each answer,
    // so it searches once per name.
    for (const Entry& e : Table())
        if (e.name == name) return &e.def;
    return nullptr;
}

const std::vector<std::string>& SpriteNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Entry& e : Table()) v.push_back(e.name);
        return v;
    }();
    return names;
}

// A height of 100 gives 16 units; from 137.5 up the depth stays at 22, and a negative height gives
// 0.
float ButtonDepth(float height) { return std::clamp(height * 0.16f, 0.0f, 22.0f); }

}  // namespace engine::render
