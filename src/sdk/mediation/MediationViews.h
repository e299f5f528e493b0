// The screens of the local ad network: a full-screen house ad (interstitial or rewarded video)
// and the banner strip. Main thread; they report to the network through MediationSdk's On* calls.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace sdk::mediation {

enum class BannerEdge;

/// Sorting orders: above every screen, popup and the touch shield of the game.
inline constexpr int FULL_SCREEN_AD_ORDER = 5000;
inline constexpr int BANNER_AD_ORDER = 4000;

class FullScreenAdView : public engine::Component {
public:
    FullScreenAdView() { ++_live; }
    ~FullScreenAdView() override { --_live; }
    /// Views that exist, shown or not: a look for one each frame skips the scene while none does.
    static int LiveCount() { return _live; }

    /// Builds the ad's layer as a child of `host` and starts its countdown.
    static FullScreenAdView* Create(engine::GameObject& host, bool rewarded, float seconds, const std::string& placement);

    bool rewarded = false;
    float remaining = 0;
    bool watchedToEnd = false;

    void Update() override;
    /// The close button's action; also how a test or the app's back key ends the ad.
    void Close();

private:
    void Refresh();
    engine::ui::Text* _countdown = nullptr;
    engine::ui::Text* _caption = nullptr;
    engine::ui::Image* _progress = nullptr;
    engine::GameObject* _closeButton = nullptr;
    float _total = 1;
    bool _closed = false;
    static inline int _live = 0;
};

class BannerAdView : public engine::Component {
public:
    static BannerAdView* Create(engine::GameObject& host);
    /// Shows the strip at `edge`, or hides it.
    void Show(bool shown, BannerEdge edge);
    void Update() override;
    /// The banner's height in canvas units (50 dp on a phone, 90 dp on a tablet).
    static float BannerHeight(float dpi, int width, int height, float canvasHeight);

private:
    engine::GameObject* _strip = nullptr;
    engine::ui::Canvas* _canvas = nullptr;
};

}  // namespace sdk::mediation
