// Stand-in for the consent service: answers whether the player must give advertising consent and
// shows its consent form, a real screen drawn on a top layer ("Consent" and "DoNotConsent"). The
// player's choice is kept in the data folder ("consent-choice"), so a later start finds consent
// obtained. Answers to the update and the form load come on its own thread; showing the form is a
// main-thread call.
//
// Settings section "consent" of services.json (all optional):
//   "required": false          whether this player is in a region that needs consent
//   "updateDelaySeconds": 0, "failUpdate": false, "failLoad": false
// As with the real service, a debug geography only applies to the listed test devices.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk::consent {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

class ConsentInformation {
public:
    /// Any thread; `done` runs on the service's thread with an empty text or the error.
    static void Update(const RequestParameters& parameters, std::function<void(std::string error)> done);
    static bool IsConsentFormAvailable();
    static ConsentStatus Status();
    /// Forgets the stored choice and the last update (tests; a privacy-options reset).
    static void Reset();
    /// Blocks until every answer sent so far has been delivered (tests).
    static void Flush();
};

class ConsentForm {
public:
    static constexpr const char* FORM_VIEW = "ConsentForm";
    static constexpr const char* CONSENT_BUTTON = "Consent";
    static constexpr const char* DECLINE_BUTTON = "DoNotConsent";

    /// Main thread: where the form is drawn (its layer becomes a child).
    static void SetViewHost(engine::GameObject* host);
    /// Any thread; `done` runs on the service's thread with the form or an error.
    static void Load(std::function<void(std::shared_ptr<ConsentForm> form, std::string error)> done);
    /// Main thread: shows the form; `dismissed` runs on the service's thread once the player chose.
    void Show(std::function<void(std::string error)> dismissed);
};

}  // namespace sdk::consent
