#include "ads/UmpManager.h"

#include "engine/core/Log.h"
#include "services/GameEventLog.h"

using engine::Log;

namespace {

// A player outside any consent region: nothing to ask.
class NoConsentRequired : public UmpManager::IConsentService {
public:
    void RequestConsentInfoUpdate(std::function<void(std::string)> done) override { done({}); }
    bool IsConsentFormAvailable() const override { return false; }
    void LoadForm(std::function<void(std::shared_ptr<UmpManager::ConsentForm>, std::string)> done) override
    {
        done(nullptr, "no consent form in this region");
    }
    UmpManager::ConsentStatus Status() const override { return UmpManager::ConsentStatus::NotRequired; }
    void ShowForm(const std::shared_ptr<UmpManager::ConsentForm>&, std::function<void(std::string)> dismissed) override
    {
        dismissed({});
    }
};

const char* StatusName(UmpManager::ConsentStatus s)
{
    switch (s) {
    case UmpManager::ConsentStatus::Unknown: return "Unknown";
    case UmpManager::ConsentStatus::NotRequired: return "NotRequired";
    case UmpManager::ConsentStatus::Required: return "Required";
    case UmpManager::ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

}  // namespace

UmpManager::IConsentService& UmpManager::Service() const
{
    static NoConsentRequired builtIn;
    return service ? *service : builtIn;
}

void UmpManager::Awake()
{
    I = this;
}

void UmpManager::OnDestroy()
{
    if (I == this) I = nullptr;
}

void UmpManager::OnEnable()
{
    if (_requested) return;
    _requested = true;
    Log::Info("UMP - debugSettings");
    Log::Info("UMP - request");
    Log::Info("UMP - ConsentInformation.Update");
    engine::LifeToken life = Token();
    Service().RequestConsentInfoUpdate([this, life](std::string error) {
        if (life.expired()) return;
        OnConsentInfoUpdated(error);
    });
}

void UmpManager::OnConsentInfoUpdated(const std::string& error)
{
    _consentInfoUpdated = true;
    if (!error.empty()) {
        // The game goes on without a form.
        Log::Warning("UMP - On load consent failed: " + error);
        _popupLoaded = true;
        return;
    }
    bool available = Service().IsConsentFormAvailable();
    Log::Info(std::string("UMP - ConsentInformation.IsConsentFormAvailable ") + (available ? "True" : "False"));
    _popupLoaded = true;
    if (available) LoadForm();
}

void UmpManager::LoadForm()
{
    Log::Info("UMP - ConsentForm.Load");
    engine::LifeToken life = Token();
    Service().LoadForm([this, life](std::shared_ptr<ConsentForm> form, std::string error) {
        if (life.expired()) return;
        if (!error.empty() || !form) {
            Log::Warning("UMP - ConsentForm.Load failed: " + (error.empty() ? std::string("no form") : error));
            return;
        }
        _consentForm = std::move(form);
        ConsentStatus status = Service().Status();
        Log::Info(std::string("UMP - ConsentStatus ") + StatusName(status));
        if (status != ConsentStatus::Required) return;
        // Coming back from the form is not a return from the background: no interstitial for it.
        GameEventLog::sessionFlag = false;
        _needShowPopup = true;
        Service().ShowForm(_consentForm, [this, life](std::string dismissError) {
            if (life.expired()) return;
            if (!dismissError.empty()) {
                Log::Warning("UMP - ConsentForm.Show failed: " + dismissError);
                return;
            }
            // Shown again while the status is still "required".
            LoadForm();
        });
    });
}

bool UmpManager::WaitForConsent() const
{
    if (!_popupLoaded) return true;
    return _needShowPopup && Service().Status() != ConsentStatus::Obtained;
}
