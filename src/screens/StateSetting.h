// The settings popup ("Setting") of the home screen: sound and vibration switches, rating,
// leaderboard, the privacy policy page and a feedback mail to the studio's support address (settings
// of the data folder's services.json, section "app", keys "policyUrl" and "supportMail").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screens/GameState.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class StateSetting : public GameState {
public:
    static constexpr const char* MAIL_SUBJECT = "Duomira 3D- Feedback";
    static constexpr const char* PRODUCT_NAME = "Duomira 3D";

    // [SECTION] Scene data
    /// The dialog; placed and sized when the popup is first enabled.
    engine::ui::RectTransform* popupBox = nullptr;
    std::string SoundOn, SoundOff, VibrateOn, VibrateOff;
    engine::ui::Image* Sound = nullptr;
    engine::ui::Image* Vibrate = nullptr;

    // [SECTION] Operations
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override;
    void OnKeyBack() override;

    void OnSoundClicked();
    void OnVibrateClicked();
    void OnRatingClicked();
    void OnLeaderboardClicked();
    void OnCloseClicked();
    void OnMailUsClicked() { SendEmail(); }
    /// Opens the privacy policy page (PolicyController); false when it could not be opened.
    bool OnPolicyClicked();
    /// Asks the analytics service for the install's id, then opens the mail app with the feedback
    /// mail; a failed request still gives the mail, with an empty pseudo id.
    void SendEmail();
    void UpdateFunctionButton();

    // [SECTION] The mail, for tests and tools
    /// What the mail says about the player's device and game.
    struct MailFacts {
        std::string version, language, model, system, userId, pseudoId;
        int level = 0;  ///< zero-based; the mail shows level + 1
    };
    static std::string MailBody(const MailFacts& facts);
    /// Percent-escapes everything but letters, digits and "-_.~" (a space becomes "%20").
    static std::string EscapeURL(std::string_view text);
    /// The mailto: link; none when `address` is not a plain mail address.
    static std::optional<std::string> MailLink(const std::string& address, const MailFacts& facts);

    void OnEnable() override;

private:
    void ComposeMail(std::string pseudoId);
    bool _placed = false;
};
