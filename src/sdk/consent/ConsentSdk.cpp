#include "sdk/consent/ConsentSdk.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"
#include "sdk/common/ServiceViews.h"

using engine::Log;

namespace sdk::consent {
namespace {

constexpr const char* CHOICE_FILE = "consent-choice";
constexpr int FORM_ORDER = 4800;  // above every screen and popup of the game

struct State {
    std::mutex mutex;
    bool updated = false;
    bool required = false;
    engine::WeakRef<engine::GameObject> host;
};

State& S()
{
    static State state;
    return state;
}

ServiceThread& Thread()
{
    static ServiceThread thread("consent");
    return thread;
}

bool ChoiceStored() { return engine::Files::Exists(engine::DataFolder::File(CHOICE_FILE)); }

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr Color DIM{0.05f, 0.04f, 0.12f, 0.78f};
constexpr Color PANEL{1.0f, 0.97f, 0.92f};
constexpr Color INK{0.23f, 0.16f, 0.38f};
constexpr Color GREEN{0.3f, 0.78f, 0.36f};
constexpr Color GREY{0.86f, 0.84f, 0.9f};

using sdk::views::Label;
using sdk::views::Picture;
using sdk::views::Rect;

}  // namespace

// [SECTION] Consent information

void ConsentInformation::Update(const RequestParameters& parameters, std::function<void(std::string error)> done)
{
    nlohmann::json section = ServiceSettings::Section("consent");
    bool required = ServiceSettings::Bool(section, "required", false);
    bool fail = ServiceSettings::Bool(section, "failUpdate", false);
    double delay = ServiceSettings::Seconds(section, "updateDelaySeconds", 0);
    if (parameters.debugGeography != DebugGeography::Disabled && parameters.testDeviceHashedIds.empty())
        Log::Debug("Consent: the debug geography applies to test devices only, and none is listed");
    Thread().Post(
        [required, fail, done = std::move(done)] {
            if (fail) {
                done("Consent: the consent information could not be updated (no connection)");
                return;
            }
            {
                std::lock_guard lock(S().mutex);
                S().updated = true;
                S().required = required;
            }
            done({});
        },
        delay);
}

bool ConsentInformation::IsConsentFormAvailable()
{
    std::lock_guard lock(S().mutex);
    return S().updated && S().required;
}

ConsentStatus ConsentInformation::Status()
{
    std::lock_guard lock(S().mutex);
    if (!S().updated) return ConsentStatus::Unknown;
    if (!S().required) return ConsentStatus::NotRequired;
    return ChoiceStored() ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void ConsentInformation::Reset()
{
    std::lock_guard lock(S().mutex);
    S().updated = false;
    S().required = false;
    engine::Files::Delete(engine::DataFolder::File(CHOICE_FILE));
}

void ConsentInformation::Flush() { Thread().WaitIdle(); }

// [SECTION] Form

void ConsentForm::SetViewHost(engine::GameObject* host) { S().host = host; }

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm> form, std::string error)> done)
{
    bool fail = ServiceSettings::Bool(ServiceSettings::Section("consent"), "failLoad", false);
    Thread().Post([fail, done = std::move(done)] {
        if (fail || !ConsentInformation::IsConsentFormAvailable()) {
            done(nullptr, fail ? "Consent: the form could not be loaded" : "Consent: no form is available");
            return;
        }
        done(std::make_shared<ConsentForm>(), {});
    });
}

void ConsentForm::Show(std::function<void(std::string error)> dismissed)
{
    GameObject* host = S().host.Get();
    if (!host || !host->scene()) {
        Thread().Post([dismissed = std::move(dismissed)] { dismissed("Consent: no screen to show the form on"); });
        return;
    }
    GameObject* layer = host->scene()->CreateGameObject(FORM_VIEW, host);
    auto* canvas = layer->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = FORM_ORDER;
    canvas->matchWidthOrHeight = 0.5f;
    Picture(Rect(layer, "Backdrop", {0, 0}, {1, 1}), "", DIM, true);
    auto* panel = Rect(layer, "Panel", {0.06f, 0.15f}, {0.94f, 0.85f});
    Picture(panel, "panel_rounded", PANEL, true);
    GameObject* p = panel->gameObject();
    Picture(Rect(p, "Icon", {0.5f, 1}, {0.5f, 1}, {0, -110}, {130, 130}), "icon_heart", Color::White());
    Label(Rect(p, "Title", {0.06f, 0.67f}, {0.94f, 0.83f}), "Duomira 3D asks for your consent to use your personal data to:", 54, INK, true);
    Label(Rect(p, "Purposes", {0.08f, 0.45f}, {0.92f, 0.65f}),
          "- Show personalised ads and measure how they perform\n- Store and access information on your device", 44, INK, false,
          engine::ui::TextAnchor::MiddleLeft);
    Label(Rect(p, "Details", {0.08f, 0.31f}, {0.92f, 0.44f}),
          "Your choice applies to this app only and is kept on this device.", 40, {0.23f, 0.16f, 0.38f, 0.75f},
          false);
    auto button = [&](const char* name, const char* text, float y, Color color, Color ink, bool granted) {
        auto* rt = Rect(p, name, {0.5f, y}, {0.5f, y}, {0, 0}, {700, 130});
        Picture(rt, "btn", color, true);
        Label(Rect(rt->gameObject(), "Text", {0, 0}, {1, 1}), text, 56, ink, true);
        rt->gameObject()->AddComponent<engine::ui::Button>()->onClick.Subscribe([layer, granted, dismissed] {
            // The choice itself is the player's; either answer means consent was asked and given
            // an answer, which is what the service reports as obtained.
            engine::Files::Write(engine::DataFolder::File(CHOICE_FILE), granted ? "granted" : "denied");
            layer->scene()->Destroy(layer);
            Thread().Post([dismissed] { dismissed({}); });
        });
    };
    button(CONSENT_BUTTON, "Consent", 0.205f, GREEN, Color::White(), true);
    button(DECLINE_BUTTON, "Do not consent", 0.085f, GREY, INK, false);
}

}  // namespace sdk::consent
