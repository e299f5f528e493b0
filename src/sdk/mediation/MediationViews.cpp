/*
 * Builds and drives the ad screens: a full-screen ad with a countdown, and a banner strip. The
 * full-screen view keeps its own time in Update, draws it through Refresh, and tells MediationSdk
 * when a reward is earned and when the ad closes. The banner view works the other way round and
 * asks MediationSdk on each update whether and where to show. These calls take the SDK's lock, so
 * the SDK must not hold it while it runs view code that calls back.
 */
#include "sdk/mediation/MediationViews.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/common/ServiceViews.h"

namespace sdk::mediation {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// The house ad's look: the game's own palette on a deep night-blue backdrop.
constexpr Color BACKDROP{0.12f, 0.1f, 0.27f};
constexpr Color CARD{1.0f, 0.97f, 0.92f};
constexpr Color INK{0.23f, 0.16f, 0.38f};
constexpr Color ACCENT{1.0f, 0.74f, 0.2f};
constexpr Color GREEN{0.3f, 0.78f, 0.36f};
constexpr Color STRIP{0.16f, 0.2f, 0.42f};

using sdk::views::Label;
using sdk::views::Picture;
using sdk::views::Rect;
using sdk::views::Layer;

}  // namespace

// [SECTION] Full-screen ad

FullScreenAdView* FullScreenAdView::Create(GameObject& host, bool rewarded, float seconds, const std::string& placement)
{
    GameObject* layer = Layer(host, rewarded ? MediationSdk::REWARDED_VIEW : MediationSdk::INTERSTITIAL_VIEW, FULL_SCREEN_AD_ORDER);
    auto* view = layer->AddComponent<FullScreenAdView>();
    view->rewarded = rewarded;
    view->remaining = std::max(0.0f, seconds);
    // Kept above zero because Refresh divides by it. A length of 0 gives 1 - 0 / 0.001 = 1, a full
    // bar, instead of 0 / 0.
    view->_total = std::max(0.001f, seconds);

    // The backdrop takes every touch: nothing of the game can be pressed under an ad.
    Picture(Rect(layer, "Backdrop", {0, 0}, {1, 1}), "", BACKDROP, true);

    auto* badge = Rect(layer, "AdBadge", {0, 1}, {0, 1}, {110, -110}, {130, 76});
    Picture(badge, "panel_rounded", ACCENT);
    Label(Rect(badge->gameObject(), "Text", {0, 0}, {1, 1}), "AD", 44, INK);

    auto* timer = Rect(layer, "Countdown", {1, 1}, {1, 1}, {-110, -110}, {130, 130});
    Picture(timer, "circle", {1, 1, 1, 0.18f});
    // The text is a child of the disc, and Refresh hides the disc through the text's parent so
    // that both vanish together.
    view->_countdown = Label(Rect(timer->gameObject(), "Text", {0, 0}, {1, 1}), "", 56, engine::Color::White());

    // An interstitial's close button takes the countdown's place once it has run out; a rewarded
    // video's is there from the start, beside its countdown.
    auto* close = Rect(layer, MediationSdk::CLOSE_BUTTON, {1, 1}, {1, 1}, {rewarded ? -270.0f : -110.0f, -110}, {130, 130});
    Picture(close, "btn_close", engine::Color::White(), true);
    close->gameObject()->AddComponent<engine::ui::Button>()->onClick.Subscribe([view] { view->Close(); });
    view->_closeButton = close->gameObject();

    auto* card = Rect(layer, "Card", {0.08f, 0.24f}, {0.92f, 0.78f});
    Picture(card, "panel_rounded", CARD, true);
    // The whole card counts as the click area; the button drawn on it further down has no handler
    // of its own.
    card->gameObject()->AddComponent<engine::ui::Button>()->onClick.Subscribe(
        [rewarded] { MediationSdk::OnFullScreenClicked(rewarded); });
    Label(Rect(card->gameObject(), "Title", {0, 0.78f}, {1, 0.95f}), "DUOMIRA 3D", 96, INK);
    auto* icons = Rect(card->gameObject(), "Icons", {0.1f, 0.45f}, {0.9f, 0.75f});
    const char* sprites[] = {"icon_star", "icon_chest", "icon_lightning", "icon_gift"};
    for (int i = 0; i < 4; ++i) {
        // Centres four icons in equal columns: 0.125, 0.375, 0.625 and 0.875 of the row's width.
        float x = (static_cast<float>(i) + 0.5f) / 4.0f;
        Picture(Rect(icons->gameObject(), sprites[i], {x, 0.5f}, {x, 0.5f}, {0, 0}, {170, 170}), sprites[i], engine::Color::White());
    }
    Label(Rect(card->gameObject(), "Tagline", {0.06f, 0.28f}, {0.94f, 0.44f}), "Match every pair before the clock runs out!", 52, INK, false);
    auto* play = Rect(card->gameObject(), "AdInstall", {0.5f, 0.14f}, {0.5f, 0.14f}, {0, 0}, {520, 150});
    Picture(play, "btn", GREEN);
    Label(Rect(play->gameObject(), "Text", {0, 0}, {1, 1}), "PLAY FREE", 64, engine::Color::White());

    auto* caption = Rect(layer, "Caption", {0.05f, 0.14f}, {0.95f, 0.2f});
    view->_caption = Label(caption, rewarded ? "Watch to the end to earn your reward" : "Sponsored", 48, {1, 1, 1, 0.85f}, false);
    auto* track = Rect(layer, "Progress", {0.1f, 0.09f}, {0.9f, 0.11f});
    Picture(track, "bar_track", {1, 1, 1, 0.25f});
    view->_progress = Picture(Rect(track->gameObject(), "Fill", {0, 0}, {1, 1}), "bar_fill", ACCENT);
    view->_progress->type = Image::Type::Filled;
    view->_progress->fillMethod = Image::FillMethod::Horizontal;
    view->_progress->SetFillAmount(0);

    // Sets the first state before the first update, so an interstitial's close button does not
    // appear for a moment.
    view->Refresh();
    return view;
}

// Counts the ad down and, on the step that reaches zero, reports a rewarded video as earned.
void FullScreenAdView::Update()
{
    // After the end there is nothing left to count, and a closed ad must not earn a reward if it
    // is updated once more.
    if (_closed || remaining <= 0) return;
    // Ads run in real time: the game's time scale (a pause, a freeze) does not stretch them.
    remaining -= engine::Time::Current().unscaledDeltaTime;
    if (remaining <= 0) {
        // The last step usually overshoots; without the clamp the bar would be filled past 1.
        remaining = 0;
        if (rewarded && !watchedToEnd) {
            // Set before the SDK is told, so the reward is reported once per view.
            watchedToEnd = true;
            MediationSdk::OnRewardEarned();
        }
        watchedToEnd = true;
    }
    Refresh();
}

// Derives the look from the remaining time and the kind of ad, so it can be called repeatedly with
// the same result.
void FullScreenAdView::Refresh()
{
    bool done = remaining <= 0;
    // Rounded up, so 4.2 seconds show as 5 and the last fraction as 1; the number reaches 0 only
    // when the disc is hidden.
    if (_countdown) _countdown->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
    if (_countdown) _countdown->transform().parent()->gameObject()->SetActive(!done);
    if (_closeButton) _closeButton->SetActive(rewarded || done);
    if (rewarded && done && _caption) _caption->SetText("Reward earned! Close the ad to collect it");
    if (rewarded && done && _closeButton) {
        // Moves the rewarded video's button into the corner, which the countdown has just left.
        _closeButton->GetComponent<RectTransform>()->SetAnchoredPosition({-110, -110});
    }
    // Shows the share already played: with 6 of 15 seconds left it is 1 - 6 / 15 = 0.6.
    if (_progress) _progress->SetFillAmount(1.0f - remaining / _total);
}

void FullScreenAdView::Close()
{
    // A second press before the screen is gone must not send another close notice.
    if (_closed) return;
    _closed = true;
    // Copied first, because the view's fields should not be read once its object has been handed
    // over for destruction.
    bool watched = watchedToEnd;
    bool wasRewarded = rewarded;
    gameObject()->scene()->Destroy(gameObject());
    // Comes last: it frees the screen for the next show and, for a rewarded video, starts loading
    // the next one.
    MediationSdk::OnFullScreenClosed(wasRewarded, watched);
}

// [SECTION] Banner

BannerAdView* BannerAdView::Create(GameObject& host)
{
    GameObject* layer = Layer(host, MediationSdk::BANNER_VIEW, BANNER_AD_ORDER);
    auto* view = layer->AddComponent<BannerAdView>();
    view->_canvas = layer->GetComponent<engine::ui::Canvas>();
    // Laid out in fractions of the strip: its height follows the screen's density.
    auto* strip = Rect(layer, "Strip", {0, 0}, {1, 0}, {0, 50}, {0, 100});
    Picture(strip, "", STRIP, true);
    strip->gameObject()->AddComponent<engine::ui::Button>()->onClick.Subscribe([] { MediationSdk::OnBannerClicked(); });
    auto* badge = Rect(strip->gameObject(), "AdBadge", {0.03f, 0.22f}, {0.12f, 0.78f});
    Picture(badge, "panel_rounded", ACCENT);
    Label(Rect(badge->gameObject(), "Text", {0, 0}, {1, 1}), "AD", 32, INK);
    Picture(Rect(strip->gameObject(), "Icon", {0.14f, 0.1f}, {0.22f, 0.9f}), "icon_star", engine::Color::White());
    Label(Rect(strip->gameObject(), "Text", {0.24f, 0}, {0.78f, 1}), "New levels every day!", 40, engine::Color::White(), false);
    auto* play = Rect(strip->gameObject(), "Play", {0.8f, 0.15f}, {0.97f, 0.85f});
    Picture(play, "btn", GREEN);
    Label(Rect(play->gameObject(), "Text", {0, 0}, {1, 1}), "PLAY", 40, engine::Color::White());
    view->_strip = strip->gameObject();
    // Only the strip is switched off. The view sits on the layer above it, so its Update keeps
    // running and can switch the strip on.
    view->_strip->SetActive(false);
    return view;
}

// Converts the banner's height in dp to canvas units. Returns 0 for a size or density that is not
// positive; the negated comparisons also catch NaN.
float BannerAdView::BannerHeight(float dpi, int width, int height, float canvasHeight)
{
    if (!(dpi > 0) || width <= 0 || height <= 0 || !(canvasHeight > 0)) return 0;
    // The SDK's adaptive banner: 50 dp high on a phone, 90 dp on a tablet.
    const float inches = std::sqrt(static_cast<float>(width) * width + static_cast<float>(height) * height) / dpi;
    // Both tests must hold, so a phone with many pixels but a short diagonal stays a phone.
    const bool tablet = std::max(width, height) >= 800 && inches >= 6.5f;
    // One dp is 1/160 inch. A 1080 x 1920 screen at 480 dpi measures about 4.6 inches, so it gets
    // 480 * 50 / 160 = 150 pixels. A 1600 x 2560 tablet at 320 dpi gets 180 pixels, which is 135
    // units on a canvas 1920 high.
    return dpi * (tablet ? 90.0f : 50.0f) / 160.0f * canvasHeight / static_cast<float>(height);
}

void BannerAdView::Show(bool shown, BannerEdge edge)
{
    if (!_strip) return;
    auto* rt = _strip->GetComponent<RectTransform>();
    // Worked out on each call, so a change of resolution or canvas size is followed; 100 is the
    // fallback without a canvas.
    const float h = _canvas ? BannerHeight(engine::Screen::dpi, engine::Screen::width, engine::Screen::height, _canvas->size().y) : 100;
    rt->SetSizeDelta({0, h});
    if (edge == BannerEdge::Top) {
        rt->SetAnchors({0, 1}, {1, 1});
        // Shifted inwards by half the height, so the strip's outer side meets the screen edge.
        rt->SetAnchoredPosition({0, -h / 2});
    } else {
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetAnchoredPosition({0, h / 2});
    }
    // Switches the object only on a real change, as this runs on every update.
    if (_strip->activeSelf() != shown) _strip->SetActive(shown);
}

// Polling keeps the view on the main thread: the service thread only changes flags, and the strip
// follows on the next update.
void BannerAdView::Update()
{
    Show(MediationSdk::IsBannerShown(), MediationSdk::BannerEdgeNow());
}

}  // namespace sdk::mediation
