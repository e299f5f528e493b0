// Advertising consent before the first screen: asks the consent service whether the player must
// consent, shows its form while consent is required, and tells the loading screen when it may
// move on (WaitForConsent).
//
// The consent service stands behind IConsentService. Without one set, the built-in answer is the
// one of a player outside any consent region: the update succeeds and no form is needed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

class UmpManager : public engine::Component {
public:
    /// Consent status values as the service reports them.
    enum class ConsentStatus : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

    /// A loaded consent form; the service decides what showing it means.
    class ConsentForm {
    public:
        virtual ~ConsentForm() = default;
    };

    /// The consent service as this flow uses it. Answers must arrive on the frame loop. An empty
    /// error text means success.
    class IConsentService {
    public:
        virtual ~IConsentService() = default;
        /// Request parameters: not under the age of consent; debug geography the EEA, no test devices.
        virtual void RequestConsentInfoUpdate(std::function<void(std::string error)> done) = 0;
        virtual bool IsConsentFormAvailable() const = 0;
        virtual void LoadForm(std::function<void(std::shared_ptr<ConsentForm> form, std::string error)> done) = 0;
        virtual ConsentStatus Status() const = 0;
        /// `dismissed` runs when the player closes the form.
        virtual void ShowForm(const std::shared_ptr<ConsentForm>& form, std::function<void(std::string error)> dismissed) = 0;
    };

    /// The instance, set when it is created.
    static inline UmpManager* I = nullptr;
    /// The service the next UmpManager talks to; null: the built-in "no consent needed" answer.
    static inline IConsentService* service = nullptr;

    /// True while the decision is pending, or while a shown form still awaits consent.
    bool WaitForConsent() const;

    bool consentInfoUpdated() const { return _consentInfoUpdated; }
    bool popupLoaded() const { return _popupLoaded; }
    bool needShowPopup() const { return _needShowPopup; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    IConsentService& Service() const;
    void OnConsentInfoUpdated(const std::string& error);
    void LoadForm();

    bool _consentInfoUpdated = false;
    bool _popupLoaded = false;
    bool _needShowPopup = false;
    std::shared_ptr<ConsentForm> _consentForm;
    bool _requested = false;
};
