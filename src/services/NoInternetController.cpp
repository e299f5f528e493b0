#include "services/NoInternetController.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Network.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ScreenScale.h"
#include "services/FirebaseRemoteConfigMgr.h"

using engine::Log;

// [SECTION] Strip height

float NoInternetController::StripHeight(float dpi, bool tablet, float canvasHeight, float screenHeightPixels)
{
    if (!(dpi > 0) || !(canvasHeight > 0) || !(screenHeightPixels > 0) || !std::isfinite(dpi * canvasHeight / screenHeightPixels))
        return 0;
    return dpi * (tablet ? TABLET_STRIP_DP : PHONE_STRIP_DP) / 160.0f * canvasHeight / screenHeightPixels;
}

float NoInternetController::StripHeightFor(float canvasHeight)
{
    return StripHeight(engine::Screen::dpi, AFramework::ScreenScale::IsTablet(), canvasHeight,
                       static_cast<float>(engine::Screen::height));
}

// [SECTION] Controller

void NoInternetController::OnEnable()
{
    if (_started) return;
    _started = true;
    HideBannerBackground();
    bannerCount = engine::Random::Range(0, 2);
    // Only a switch already read back at start-up counts for this launch.
    if (FirebaseRemoteConfigMgr::handleNoInternet) {
        _checking = true;
        StartRoutine(this, C_CheckConnection());
    }
    SizeStrip();
    ShowBannerBackgroud();
    if (!HasInternet()) ShowNoInternetBanner();
}

void NoInternetController::SizeStrip()
{
    _sizedFor = {engine::Screen::width, engine::Screen::height};
    if (!BannerBackground || !_canvasRect) return;
    engine::Vec2 size = BannerBackground->sizeDelta();
    BannerBackground->SetSizeDelta({size.x, StripHeightFor(_canvasRect->rect().height)});
}

void NoInternetController::LateUpdate()
{
    // A resized window gets a strip of the new height, as the screens' room follows it.
    if (_started && (engine::Screen::width != _sizedFor.first || engine::Screen::height != _sizedFor.second)) SizeStrip();
}

engine::Routine NoInternetController::C_CheckConnection()
{
    co_await engine::WaitForSecondsRealtime(FIRST_CHECK_SECONDS);
    for (;;) {
        CheckAndShowTop();
        co_await engine::WaitForSecondsRealtime(CHECK_EVERY_SECONDS);
    }
}

void NoInternetController::ShowBannerBackgroud()
{
    if (BannerBackground) BannerBackground->gameObject()->SetActive(true);
}

void NoInternetController::HideBannerBackground()
{
    if (BannerBackground) BannerBackground->gameObject()->SetActive(false);
}

void NoInternetController::OnBannerLoaded()
{
    IS_BANNER_LOADED = true;
    if (NoInternetController* c = Find())
        if (c->BannerParent) c->BannerParent->SetActive(false);
}

void NoInternetController::ShowNoInternetBanner()
{
    if (IS_BANNER_LOADED || !FirebaseRemoteConfigMgr::handleNoInternet) return;
    if (Banners.empty()) {
        Log::Warning("NoInternetController: no house banners to show");
        return;
    }
    if (BannerParent) BannerParent->SetActive(true);
    for (engine::GameObject* b : Banners)
        if (b) b->SetActive(false);
    const int count = static_cast<int>(Banners.size());
    if (engine::GameObject* b = Banners[static_cast<std::size_t>(((bannerCount % count) + count) % count)]) b->SetActive(true);
    ++bannerCount;
}

void NoInternetController::CheckAndShowTop()
{
    if (!HasInternet()) ShowTop();
}

void NoInternetController::ShowTop()
{
    if (!Top) return;
    engine::tween::DOKill(*Top);
    Top->SetAlpha(0);
    Top->gameObject()->SetActive(true);
    engine::tween::DOFade(*Top, 1.0f, TOP_FADE_SECONDS).SetUpdate(true);
    engine::tween::DOFade(*Top, 0.0f, TOP_FADE_SECONDS).SetDelay(TOP_FADE_SECONDS + TOP_SHOWN_SECONDS).SetUpdate(true);
}

bool NoInternetController::HasInternet() { return engine::Network::IsReachable(); }

// [SECTION] Room for the strip

void BannerRoom::Apply()
{
    auto* rect = GetComponent<engine::ui::RectTransform>();
    auto* canvas = gameObject() ? gameObject()->GetComponentInParent<engine::ui::Canvas>() : nullptr;
    if (!rect || !canvas) return;
    const engine::ui::Canvas* root = canvas->rootCanvas();
    _room = NoInternetController::StripHeightFor(root ? root->size().y : 0);
    engine::Vec2 offset = rect->offsetMin();
    rect->SetOffsetMin({offset.x, _room});
    _width = engine::Screen::width;
    _height = engine::Screen::height;
    _dpi = engine::Screen::dpi;
}

void BannerRoom::LateUpdate()
{
    if (engine::Screen::width != _width || engine::Screen::height != _height || engine::Screen::dpi != _dpi) Apply();
}
