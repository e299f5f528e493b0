// The interface's sprites by name. Nothing is a bitmap file: shapes (panels, buttons, plates, bars,
// badges, backdrops) are drawn by the interface shader at any size with corners that never
// stretch, and icons are painted once into an atlas by the vector painter. An image's colour
// multiplies the sprite's own colour, so white sprites take the image's colour and coloured ones
// show as designed under a white image.
//
// Names: see SpriteNames(); the families are
//   panel, panel_rounded, panel_inner, plate, bar_track, bar_fill, badge, badge_plus, rounded, circle,
//   btn[_green|_orange|_yellow|_blue|_red|_purple|_grey], btn_round[_<colour>],
//   btn_close, btn_pause, btn_settings, btn_home, btn_restart, btn_back, btn_play,
//   btn_sound_on/off, btn_vibration_on/off,
//   bg, bg_home, bg_loading, popup_dim, frost_overlay, glow, rays, ribbon, white,
//   icon_* (Icons.h), the short names star and coin, and hand (the tutorial pointer, its fingertip
//   at the middle of the element, so it touches what it is placed on).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

/// What the interface shader draws for a quad; the numbers are shared with the shader.
enum class SpriteKind : int {
    Solid = 0,     ///< a plain rectangle of the colour
    Icon = 1,      ///< a picture from the icon atlas
    Glyph = 2,     ///< a letter from a font atlas
    Box = 3,       ///< a rounded box in one of the BoxStyle looks
    Button = 4,    ///< a chunky button: a face over a darker edge it sinks into when pressed
    Backdrop = 5,  ///< a full-screen gradient with a soft pattern
    Dim = 6,       ///< the see-through shade behind popups
    Frost = 7,     ///< an icy rim around the screen
    Glow = 8,      ///< a soft round glow
    Rays = 9,      ///< a sunburst
    Ribbon = 10,   ///< a title banner with folded ends
};

enum class BoxStyle : int { Panel = 0, Inner = 1, Plate = 2, Track = 3, Bar = 4, Badge = 5, Rounded = 6, Circle = 7 };
enum class ButtonStyle : int { Rect = 0, Round = 1 };

struct SpriteDef {
    SpriteKind kind = SpriteKind::Solid;
    int style = 0;                ///< BoxStyle, ButtonStyle or a backdrop pattern
    Color color = Color::White(); ///< multiplied by the image's colour
    float radius = 0;             ///< corner radius in layout units; negative: half the short side
    std::string icon;             ///< Icon: the picture; Button: a symbol drawn on the face
    float iconSize = 0.55f;       ///< a button symbol's size as a fraction of the face's short side
    /// Icon: where the picture sits, as a fraction of the element's size from where it would be
    /// centred (the tutorial hand puts its fingertip on the element's pivot).
    Vec2 iconOffset{0, 0};
};

/// The sprite of a name, or null when there is none.
const SpriteDef* FindSprite(std::string_view name);
/// Every sprite name, in a stable order (families together).
const std::vector<std::string>& SpriteNames();

/// How far a button's face stands above its edge, in layout units, for a button of a height:
/// the 22-unit press, less on small buttons so the face keeps most of the height.
float ButtonDepth(float height);

/// The button colours of the game's look.
namespace palette {
constexpr Color GREEN{0.36f, 0.80f, 0.26f};
constexpr Color ORANGE{1.0f, 0.66f, 0.12f};
constexpr Color YELLOW{1.0f, 0.82f, 0.18f};
constexpr Color BLUE{0.24f, 0.58f, 1.0f};
constexpr Color RED{0.98f, 0.36f, 0.44f};
constexpr Color PURPLE{0.58f, 0.42f, 0.98f};
constexpr Color GREY{0.70f, 0.72f, 0.78f};
constexpr Color INK{0.23f, 0.20f, 0.36f};  ///< text on light panels
}  // namespace palette

}  // namespace engine::render
