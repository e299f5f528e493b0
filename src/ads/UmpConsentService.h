// The consent service behind UmpManager: the local consent stand-in, with its answers moved from
// the service's thread to the frame loop.
#pragma once

#include "ads/UmpManager.h"

namespace AFramework::Ads {

class UmpConsentService : public UmpManager::IConsentService {
public:
    static UmpConsentService& Default();

    void RequestConsentInfoUpdate(std::function<void(std::string error)> done) override;
    bool IsConsentFormAvailable() const override;
    void LoadForm(std::function<void(std::shared_ptr<UmpManager::ConsentForm> form, std::string error)> done) override;
    UmpManager::ConsentStatus Status() const override;
    void ShowForm(const std::shared_ptr<UmpManager::ConsentForm>& form, std::function<void(std::string error)> dismissed) override;
};

}  // namespace AFramework::Ads
