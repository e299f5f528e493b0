// The look and the element helpers shared by the layouts of every screen and popup: palette, layers
// and sorting orders, anchored rectangles, images, texts, buttons and the popup backdrop. Each
// state's layout lives in its own file beside this one; ScreenStatesBuilder puts them together.
#pragma once

#include "boosters/BoosterTutorialParts.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "screens/ScreenStatesBuilder.h"

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine
class GameState;
class SceneLoader;
class StateGame;
class StateHome;
class StateLoading;
class NoInternetController;

namespace layout {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// [SECTION] Look

inline constexpr Color INK{0.23f, 0.16f, 0.38f};          // titles and captions on light panels
inline constexpr Color PANEL{1.0f, 0.97f, 0.92f};         // popup panels
inline constexpr Color SCREEN_BG{0.36f, 0.62f, 0.95f};    // home and loading backdrops
inline constexpr Color DIM{0.05f, 0.04f, 0.12f};          // popup backdrops (the sprite carries the see-through)
inline constexpr Color ACCENT{1.0f, 0.74f, 0.2f};         // bars, badges and the play colours
inline constexpr Color HUD_PLATE{0.16f, 0.2f, 0.42f, 0.85f};
inline constexpr Color WHITE = Color::White();

// Layers: screens at the bottom, popups above in the order the flows stack them, the coin display
// above popups, the touch shield above everything.
inline constexpr int COIN_LAYER_ORDER = 50;
inline constexpr int SHIELD_LAYER_ORDER = 1000;

// [SECTION] Element helpers

/// A state's drawing layer, inactive until its state's fields are set.
GameObject* MakeLayer(Scene& scene, const std::string& name, int sortingOrder);
RectTransform* MakeRect(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pos = {0, 0}, Vec2 size = {0, 0});
/// An element pinned at one anchor point with a fixed size.
RectTransform* MakePinned(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size);
Image* AddImage(RectTransform* rt, const char* sprite, Color color, bool raycast = false);
Text* AddText(RectTransform* rt, const std::string& text, float fontSize, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
Text* MakeLabel(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                const std::string& text, float fontSize, Color color);
Button* MakeButton(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const char* sprite, Color color);
/// Backdrop and zooming panel of a state; the panel holds the state's content.
RectTransform* AddBackdropAndPanel(Scene& scene, GameState* state, GameObject* layer, const char* backdropSprite,
                                   Color backdropColor, Vec2 panelMin, Vec2 panelMax, const char* panelSprite,
                                   Color panelColor);

// [SECTION] Layouts, one file each

/// One popup of the state table: its name, the title a plain popup shows, its layer's sorting
/// order and the function that lays it out.
struct PopupEntry {
    const char* name;
    const char* title;
    int sortingOrder;
    GameState* (*build)(Scene& scene, const PopupEntry& entry);
};

StateLoading* BuildLoading(Scene& scene);
/// The strip behind the ad banner with the house banners, and the offline notice, on their own
/// layer just under the banner (NoInternetLayout.cpp).
NoInternetController* BuildNoInternet(Scene& scene);
/// Raises `content`'s bottom edge by the banner strip's height, so nothing on it lies under the strip.
void LeaveBannerRoom(RectTransform* content);
/// The coin display (StaticCoinPart with its linker) in the coin layer; starts hidden.
GameObject* BuildCoinDisplay(Scene& scene, GameObject* coinLayer);
/// The splash scene's backdrop and its first-launch panel, which becomes the loader's.
void BuildSplash(Scene& scene, SceneLoader& loader);
StateHome* BuildHome(Scene& scene);
::StateGame* BuildGame(Scene& scene, ScreenStatesParts& parts);
/// A popup whose own content comes with a later part of the game: its title and a close button.
GameState* BuildPlainPopup(Scene& scene, const PopupEntry& entry);
/// The plain popup's backdrop, panel, title and close button around a state already on its layer.
void BuildPlainPopupFrame(Scene& scene, const PopupEntry& entry, GameState* state);
// The level's result popups, the pre-level popup and the booster offer.
GameState* BuildClear(Scene& scene, const PopupEntry& entry);
GameState* BuildTimeUp(Scene& scene, const PopupEntry& entry);
GameState* BuildFail(Scene& scene, const PopupEntry& entry);
GameState* BuildPrebooster(Scene& scene, const PopupEntry& entry);
/// The booster lessons' pieces under `parent`, lifting buttons out of `inner` (BoosterTutorialLayout.cpp).
BoosterTutorialParts BuildBoosterTutorial(Scene& scene, GameObject* parent, RectTransform* inner, Vec2 descMin,
                                          Vec2 descMax, Vec2 glowOffset);
GameState* BuildBuyBooster(Scene& scene, const PopupEntry& entry);
// The popups after a won level.
GameState* BuildStarMultiple(Scene& scene, const PopupEntry& entry);
GameState* BuildPiggyBankAnimation(Scene& scene, const PopupEntry& entry);
GameState* BuildNewPackProgress(Scene& scene, const PopupEntry& entry);
GameState* BuildNewPack(Scene& scene, const PopupEntry& entry);
// The pause, settings and small popups.
GameState* BuildPause(Scene& scene, const PopupEntry& entry);
GameState* BuildSetting(Scene& scene, const PopupEntry& entry);
GameState* BuildRating(Scene& scene, const PopupEntry& entry);
GameState* BuildAdbreak(Scene& scene, const PopupEntry& entry);
GameState* BuildStarter(Scene& scene, const PopupEntry& entry);
// The chests, and the offer popups on the plain frame.
GameState* BuildOpenChest(Scene& scene, const PopupEntry& entry);
GameState* BuildChestDetails(Scene& scene, const PopupEntry& entry);
GameState* BuildPiggyBank(Scene& scene, const PopupEntry& entry);
GameState* BuildShop(Scene& scene, const PopupEntry& entry);
GameState* BuildSpecialOffer(Scene& scene, const PopupEntry& entry);
GameState* BuildEventOffer(Scene& scene, const PopupEntry& entry);

}  // namespace layout
