#include "ads/AdScreens.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/ServiceViews.h"

namespace AFramework::Ads {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color DIM{0.05f, 0.04f, 0.12f, 0.72f};
constexpr Color PANEL{1.0f, 0.97f, 0.92f};
constexpr Color INK{0.23f, 0.16f, 0.38f};
constexpr Color ACCENT{1.0f, 0.74f, 0.2f};

using sdk::views::Label;
using sdk::views::Picture;
using sdk::views::Rect;
using sdk::views::Layer;

LoadingOverlay* s_current = nullptr;

}  // namespace

// [SECTION] Loading overlay

LoadingOverlay* LoadingOverlay::Ensure(GameObject& host)
{
    if (auto* existing = host.GetComponentInChildren<LoadingOverlay>(true)) return existing;
    GameObject* layer = Layer(host, "LoadingOverlay", LOADING_OVERLAY_ORDER);
    auto* overlay = layer->AddComponent<LoadingOverlay>();
    GameObject* panel = Rect(layer, "Panel", {0, 0}, {1, 1})->gameObject();
    // The dim backdrop takes every touch while the overlay is up.
    Picture(panel->GetComponent<RectTransform>(), "", DIM, true);
    auto* card = Rect(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 460});
    Picture(card, "panel_rounded", PANEL);
    auto* spinner = Rect(panel, "Spinner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {200, 200});
    Image* ring = Picture(spinner, "circle", ACCENT);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->SetFillAmount(0.75f);
    Picture(Rect(spinner->gameObject(), "Hole", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 140}), "circle", PANEL);
    overlay->_status = Label(Rect(panel, "Status", {0, 0.5f}, {1, 0.5f}, {0, -130}, {0, 100}), "", 60, INK);
    overlay->_spinner = spinner;
    overlay->_panel = panel;
    panel->SetActive(false);
    return overlay;
}

LoadingOverlay* LoadingOverlay::Current() { return s_current; }

void LoadingOverlay::Awake() { s_current = this; }

void LoadingOverlay::OnDestroy()
{
    if (s_current == this) s_current = nullptr;
}

void LoadingOverlay::Show(const std::string& text)
{
    if (_status) _status->SetText(text);
    if (_panel) _panel->SetActive(true);
}

void LoadingOverlay::Hide()
{
    if (_panel) _panel->SetActive(false);
}

bool LoadingOverlay::IsShown() const { return _panel && _panel->activeSelf(); }

void LoadingOverlay::Update()
{
    if (!IsShown() || !_spinner) return;
    _angle -= 360.0f * engine::Time::Current().unscaledDeltaTime;
    _spinner->transform().SetLocalEulerAngles({0, 0, _angle});
}

// [SECTION] Alert

AlertDialog* AlertDialog::Show(GameObject& host, const std::string& title, const std::string& message, const std::string& button)
{
    GameObject* layer = Layer(host, "AlertDialog", ALERT_ORDER);
    auto* dialog = layer->AddComponent<AlertDialog>();
    Picture(Rect(layer, "Backdrop", {0, 0}, {1, 1}), "", DIM, true);
    auto* panel = Rect(layer, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 520});
    Picture(panel, "panel_rounded", PANEL, true);
    Label(Rect(panel->gameObject(), "Title", {0, 0.72f}, {1, 0.92f}), title, 72, INK);
    Label(Rect(panel->gameObject(), "Message", {0.08f, 0.38f}, {0.92f, 0.72f}), message, 48, INK, false);
    auto* ok = Rect(panel->gameObject(), OK_BUTTON, {0.5f, 0.18f}, {0.5f, 0.18f}, {0, 0}, {360, 130});
    Picture(ok, "btn", ACCENT, true);
    Label(Rect(ok->gameObject(), "Text", {0, 0}, {1, 1}), button, 56, INK);
    ok->gameObject()->AddComponent<engine::ui::Button>()->onClick.Subscribe([layer] { layer->scene()->Destroy(layer); });
    return dialog;
}

}  // namespace AFramework::Ads
