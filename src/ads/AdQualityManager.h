// Starts the mediation SDK's ad-quality companion and gives it the analytics instance id as its
// user id, once the analytics suite is ready. Kept alive across scene loads.
#pragma once

#include <string>

#include "ads/IronSourceAdapterConfig.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace AFramework::Ads {

class AdQualityManager : public engine::Component {
public:
    static inline AdQualityManager* I = nullptr;

    IronSourceAdapterConfig currentConfig;
    const std::string& userPseudoID() const { return _userPseudoID; }
    bool initialized() const { return _initialized; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnInitSuccess();
    void SetExtraUserID();
    engine::Routine CRWaitForFirebase();

    std::string _userPseudoID;
    bool _initialized = false;
};

}  // namespace AFramework::Ads
