// The strip behind the ad banner at the bottom of the screen, and what the game shows when the
// device is offline: while no ad banner has loaded in this process, the strip carries the game's
// own house banners (one after the other, a new one each time they are shown), and an offline
// notice flashes at the top of the screen every 30 s. Both need the remote switch HandleNoInternet
// to be on when the controller starts.
//
// Every screen keeps the strip's height free at its bottom (BannerRoom), so the banner never covers
// a button.
#pragma once

#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

class NoInternetController : public AFramework::SingletonMono<NoInternetController> {
public:
    /// The strip's height in density-independent units on a phone and on a tablet.
    static constexpr float PHONE_STRIP_DP = 60;
    static constexpr float TABLET_STRIP_DP = 107;
    static constexpr float FIRST_CHECK_SECONDS = 3;
    static constexpr float CHECK_EVERY_SECONDS = 30;
    static constexpr float TOP_FADE_SECONDS = 0.3f;
    static constexpr float TOP_SHOWN_SECONDS = 5;

    /// An ad banner has loaded in this process: the house banners never show again.
    static inline bool IS_BANNER_LOADED = false;

    // [SECTION] Scene data
    /// The canvas, for its height.
    engine::ui::RectTransform* _canvasRect = nullptr;
    /// The offline notice at the top of the screen.
    engine::ui::CanvasGroup* Top = nullptr;
    std::vector<engine::GameObject*> Banners;
    engine::GameObject* BannerParent = nullptr;
    engine::ui::RectTransform* BannerBackground = nullptr;
    /// Which house banner comes next.
    int bannerCount = 0;

    // [SECTION] Operations
    void OnEnable() override;
    void LateUpdate() override;
    void ShowBannerBackgroud();
    void HideBannerBackground();
    /// An ad banner has loaded: the house banners go for good.
    static void OnBannerLoaded();
    void ShowNoInternetBanner();
    void CheckAndShowTop();
    void ShowTop();
    static bool HasInternet();

    /// The strip's height in canvas units: dpi × (107 on a tablet, else 60) / 160 × the canvas
    /// height / the screen's height in pixels.
    static float StripHeight(float dpi, bool tablet, float canvasHeight, float screenHeightPixels);
    /// The same for the current screen and a canvas of the given height.
    static float StripHeightFor(float canvasHeight);
    /// Whether the periodic offline check runs in this launch.
    bool IsCheckingConnection() const { return _checking; }

private:
    engine::Routine C_CheckConnection();
    void SizeStrip();
    bool _started = false;
    std::pair<int, int> _sizedFor{-1, -1};
    bool _checking = false;
};

/// Keeps a screen's content clear of the banner strip: the rectangle's bottom edge is raised by
/// the strip's height, in its canvas's units. Applied when added and whenever the screen changes.
class BannerRoom : public engine::Component {
public:
    void Awake() override { Apply(); }
    void LateUpdate() override;
    /// Raises the bottom edge now (layouts call it once they are built, before the board reads them).
    void Apply();
    float Room() const { return _room; }

private:
    float _room = -1;
    int _width = -1, _height = -1;
    float _dpi = -1;
};
