/*
 * Drives the settings popup and builds the feedback mail. The buttons flip stored settings, open
 * links or close the popup. The mail takes a longer path: SendEmail asks for an analytics id, the
 * answer hops to the main thread, ComposeMail gathers facts about device and player, and MailLink
 * checks the address and escapes the text before the link is opened. A missing id still gives a
 * mail, a malformed address gives none.
 */
#include "screens/StateSetting.h"

#include <cctype>
#include <cstdio>

#include "ads/PolicyController.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/LinkOpener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/AppVersion.h"
#include "framework/MainThreadDispatcher.h"
#include "screens/PopupActions.h"
#include "screens/RatingCotroller.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "services/FirebaseAuth.h"

namespace {
// Where the dialog sits and how tall it is, in layout units.
constexpr engine::Vec2 POPUP_BOX_POSITION{0, 108};
constexpr float POPUP_BOX_HEIGHT = 660;

/// name@domain.tld of letters, digits and ".-_+": nothing a link could be bent with.
bool IsPlainAddress(const std::string& address)
{
    const size_t at = address.find('@');
    // Needs at least one character on each side of the first "@"; 254 is the greatest length let
    // through.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.size() > 254) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    if (address.find('.', at + 1) == std::string::npos) return false;
    for (char ch : address) {
        // std::isalnum is undefined for negative values other than EOF, and a plain char can be
        // negative for non-ASCII bytes.
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && ch != '.' && ch != '-' && ch != '_' && ch != '+' && ch != '@') return false;
    }
    return true;
}
}  // namespace

// [SECTION] Life cycle

void StateSetting::OnEnable()
{
    // Without a box the flag stays unset, so a later enable can still place it. Once placed, the
    // box is not moved again here.
    if (_placed || !popupBox) return;
    _placed = true;
    popupBox->SetAnchoredPosition(POPUP_BOX_POSITION);
    popupBox->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, POPUP_BOX_HEIGHT);
}

void StateSetting::OnEnter(bool isAnim)
{
    UpdateFunctionButton();
    if (_canvasGroup) {
        // Stops a fade still running from the last exit, which would otherwise go on lowering the
        // alpha set next.
        engine::tween::DOKill(*_canvasGroup);
        _canvasGroup->SetAlpha(1);
    }
    // The animation is forced on whatever the caller asked; OnExit does the same.
    GameState::OnEnter(true);
}

void StateSetting::OnExit(bool isAnim)
{
    GameState::OnExit(true);
    if (_canvasGroup) engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
}

void StateSetting::GoBack() { GameState::GoBack(); }

void StateSetting::OnKeyBack() {}

// [SECTION] Buttons

void StateSetting::UpdateFunctionButton()
{
    popup_actions::ShowSwitch(Sound, GameData::GetIsSound(), SoundOn, SoundOff);
    popup_actions::ShowSwitch(Vibrate, GameData::GetIsVibrate(), VibrateOn, VibrateOff);
}

void StateSetting::OnSoundClicked()
{
    popup_actions::FlipSound(Sound);
    UpdateFunctionButton();
}

void StateSetting::OnVibrateClicked()
{
    popup_actions::FlipVibrate(Vibrate);
    UpdateFunctionButton();
}

void StateSetting::OnRatingClicked() { RatingCotroller::instance()->Rate(); }

void StateSetting::OnLeaderboardClicked() { popup_actions::OpenLeaderboards(); }

bool StateSetting::OnPolicyClicked()
{
    // The policy page leaves through the platform's link opener, checked to be a web address.
    engine::Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    auto* policy = scene ? scene->FindObjectOfType<AFramework::Ads::PolicyController>() : nullptr;
    if (!policy) {
        engine::Log::Warning("Settings: no policy controller in this scene; the privacy policy cannot be opened");
        return false;
    }
    // Only a page that did open clears the session flag; a failed try leaves it alone.
    if (!policy->ShowPolicy()) return false;
    // The page took the player out of the game: the return is not a new session.
    GameEventLog::sessionFlag = false;
    return true;
}

void StateSetting::OnCloseClicked()
{
    if (StateManager* states = StateManager::Find()) states->ExitPopUp(true, true, true);
}

// [SECTION] Feedback mail

std::string StateSetting::EscapeURL(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Worst case: every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            // High half first: a line feed, 0x0A, becomes %0A and a space, 0x20, becomes %20. A
            // UTF-8 letter of several bytes is escaped byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StateSetting::MailBody(const MailFacts& f)
{
    // The leading blank lines leave the player room to write above the facts. The level is stored
    // from 0 and printed from 1, so 0 reads as 1.
    return "\n\n\n\n\nApp name: " + std::string(PRODUCT_NAME) + "\nVersion: " + f.version + "\nLanguage: " + f.language +
           "\nModel: " + f.model + "\nSystem version: " + f.system + "\nUser ID: " + f.userId +
           "\nUser Pseudo ID: " + f.pseudoId + "\nAds Status: Enable\nCurrent Level: " + std::to_string(f.level + 1);
}

std::optional<std::string> StateSetting::MailLink(const std::string& address, const MailFacts& facts)
{
    if (!IsPlainAddress(address)) return std::nullopt;
    // The address goes in unescaped because the check above leaves no "?", "&" or "%" in it.
    // Subject and body are escaped, so an "&" in a model name becomes %26 and cannot begin a new
    // field.
    return "mailto:" + address + "?subject=" + EscapeURL(MAIL_SUBJECT) + "&body=" + EscapeURL(MailBody(facts));
}

void StateSetting::SendEmail()
{
    engine::WeakRef<StateSetting> self = this;
    // The answer comes on the service's thread; the mail is composed on the frame loop.
    AFramework::MainThreadDispatcher::Ensure();
    sdk::firebase::Analytics::GetAnalyticsInstanceIdAsync([self](std::optional<std::string> id) {
        AFramework::MainThreadDispatcher::Enqueue([self, id] {
            // Looked up only on the main thread; if the popup was destroyed before the answer
            // came, the mail is dropped.
            StateSetting* setting = self.Get();
            if (!setting) return;
            if (!id) engine::Log::Warning("Encounted an error fetching app instance ID: the service gave none");
            // An absent id is passed on as empty text, so the mail is still composed.
            setting->ComposeMail(id.value_or(""));
        });
    });
}

void StateSetting::ComposeMail(std::string pseudoId)
{
    MailFacts facts;
    facts.version = std::string(AFramework::APP_VERSION);
    facts.language = engine::DeviceInfo::SystemLanguage();
    facts.model = engine::DeviceInfo::DeviceModel();
    facts.system = engine::DeviceInfo::OperatingSystem();
    // Empty until the anonymous sign-in has answered (and for good when it failed).
    facts.userId = AFramework::FirebaseService::FirebaseAuth::UserId();
    facts.pseudoId = std::move(pseudoId);
    facts.level = GameData::GetCurrentLevel();
    const std::string address =
        sdk::ServiceSettings::String(sdk::ServiceSettings::Section("app"), "supportMail", "");
    // No link means an empty or malformed address; the warning below tells the two apart.
    std::optional<std::string> link = MailLink(address, facts);
    if (!link) {
        engine::Log::Warning(address.empty() ? "StateSetting: no support address is set (services.json, \"app\", "
                                               "\"supportMail\"): the feedback mail cannot be composed"
                                             : "StateSetting: the support address in the settings is not a plain "
                                               "mail address: " + address);
        return;
    }
    engine::LinkOpener::Open(*link);
}
