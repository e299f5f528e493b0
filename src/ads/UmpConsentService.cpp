#include "ads/UmpConsentService.h"

#include "framework/MainThreadDispatcher.h"
#include "sdk/consent/ConsentSdk.h"

namespace AFramework::Ads {
namespace {

/// The service's form, carried through UmpManager's handle.
struct LocalForm : UmpManager::ConsentForm {
    std::shared_ptr<sdk::consent::ConsentForm> form;
};

}  // namespace

UmpConsentService& UmpConsentService::Default()
{
    static UmpConsentService service;
    return service;
}

void UmpConsentService::RequestConsentInfoUpdate(std::function<void(std::string)> done)
{
    sdk::consent::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeography = sdk::consent::DebugGeography::EEA;  // with no test devices listed
    MainThreadDispatcher::Ensure();
    sdk::consent::ConsentInformation::Update(parameters, [done = std::move(done)](std::string error) {
        MainThreadDispatcher::Enqueue([done, error] { done(error); });
    });
}

bool UmpConsentService::IsConsentFormAvailable() const { return sdk::consent::ConsentInformation::IsConsentFormAvailable(); }

void UmpConsentService::LoadForm(std::function<void(std::shared_ptr<UmpManager::ConsentForm>, std::string)> done)
{
    MainThreadDispatcher::Ensure();
    sdk::consent::ConsentForm::Load([done = std::move(done)](std::shared_ptr<sdk::consent::ConsentForm> form, std::string error) {
        MainThreadDispatcher::Enqueue([done, form, error] {
            std::shared_ptr<LocalForm> handle;
            if (form) {
                handle = std::make_shared<LocalForm>();
                handle->form = form;
            }
            done(handle, error);
        });
    });
}

UmpManager::ConsentStatus UmpConsentService::Status() const
{
    return static_cast<UmpManager::ConsentStatus>(static_cast<int>(sdk::consent::ConsentInformation::Status()));
}

void UmpConsentService::ShowForm(const std::shared_ptr<UmpManager::ConsentForm>& form, std::function<void(std::string)> dismissed)
{
    auto* local = dynamic_cast<LocalForm*>(form.get());
    if (!local || !local->form) {
        dismissed("no consent form to show");
        return;
    }
    local->form->Show([dismissed = std::move(dismissed)](std::string error) {
        MainThreadDispatcher::Enqueue([dismissed, error] { dismissed(error); });
    });
}

}  // namespace AFramework::Ads
