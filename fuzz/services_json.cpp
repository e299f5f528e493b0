// services.json, the stand-ins' settings: every section and key the services read, through the
// settings reader and the files it names.
#include "FuzzSupport.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/facebook/FacebookSdk.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/RemoteConfigService.h"

DUO_FUZZ_SETUP

namespace {

constexpr const char* SECTIONS[] = {"AppsflyerSettings", "IronSourceAdapterConfig", "app", "appsflyer", "consent",
                                    "facebook", "firebase", "mediation", "store"};
constexpr const char* KEYS[] = {
    "AdsFirstDelayTime", "AppId", "Available", "adQualityFail", "analyticsFile", "appsflyerDevKey", "bannerFillRate",
    "bannerLoadSeconds", "checkDelaySeconds", "delaySeconds", "dependencyStatus", "ecpmBanner", "ecpmInterstitial",
    "ecpmRewarded", "eventsFile", "failInstanceId", "failLoad", "failUpdate", "failedChecks", "fetchDelaySeconds",
    "fetchResult", "iOSAppId", "initDelaySeconds", "interstitialFillRate", "interstitialLoadSeconds",
    "interstitialSeconds", "loadFailCode", "outcome", "packageId", "purchased", "remoteConfigFile", "required",
    "rewardBeforeClose", "rewardedFillRate", "rewardedLoadSeconds", "rewardedSeconds", "showFailCode",
    "showFailRate", "storePage", "success", "supportMail", "updateDelaySeconds", "products", "price", "id"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using sdk::ServiceSettings;
    engine::Files::Write(ServiceSettings::FilePath(), fuzz::Text(data, size));
    for (const char* name : SECTIONS) {
        const nlohmann::json section = ServiceSettings::Section(name);
        fuzz::Check(section.is_object(), "a section is an object");
        for (const char* key : KEYS) {
            (void)ServiceSettings::String(section, key, "x");
            (void)ServiceSettings::Bool(section, key, false);
            (void)ServiceSettings::Number(section, key, 1.0);
            (void)ServiceSettings::Integer(section, key, 1);
            const double seconds = ServiceSettings::Seconds(section, key, 0.5);
            fuzz::Check(seconds >= 0, "a delay is never negative");
        }
    }
    // Every file the settings name lies inside the data folder, whatever they say.
    const std::string root = fuzz::Folder() + "/";
    for (const std::string& file : {sdk::firebase::RemoteConfig::ValuesFile(), sdk::firebase::Analytics::EventsFile(),
                                    sdk::facebook::FB::EventsFile(), sdk::appsflyer::AppsFlyer::EventsFile()}) {
        fuzz::Check(file.rfind(root, 0) == 0 && ServiceSettings::IsInsideName(file.substr(root.size())),
                    "a named file stays inside the data folder");
    }
    return 0;
}
