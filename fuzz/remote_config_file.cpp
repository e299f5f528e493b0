// The remote-configuration stand-in's values file (what the server would answer), fetched,
// activated and read back into every value the game holds, then through each value's reader.
#include "FuzzSupport.h"
#include "board/HardLevelController.h"
#include "board/LevelManager.h"
#include "board/PlayerFailData.h"
#include "boosters/CountAndTimeByBooster.h"
#include "sdk/firebase/RemoteConfigService.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/FirebaseRemoteConfigService.h"

using AFramework::FirebaseService::FirebaseRemoteConfigService;
using Project::Scripts::Manager::HardLevelController;
using Project::Scripts::Manager::LevelManager;

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using sdk::firebase::RemoteConfig;
    static bool once = false;
    if (!once) {
        // Answers at once: the run is about the text, not the stand-in's delay.
        engine::Files::Write(fuzz::File("services.json"), R"({"firebase": {"fetchDelaySeconds": 0}})");
        once = true;
    }
    engine::Files::Write(RemoteConfig::ValuesFile(), fuzz::Text(data, size));
    // The suite's own calls, waited for here: the game's service hands their answers to the
    // frame loop, which a harness has not got.
    std::vector<std::pair<std::string, std::string>> defaults;
    for (auto& [key, value] : FirebaseRemoteConfigMgr::BuildDefaults())
        defaults.emplace_back(key, FirebaseRemoteConfigService::TextOf(value));
    RemoteConfig::SetDefaultsAsync(std::move(defaults), [] {});
    sdk::firebase::FetchStatus status = sdk::firebase::FetchStatus::Failure;
    RemoteConfig::FetchAsync(0.0, [&status](sdk::firebase::FetchStatus s) { status = s; });
    RemoteConfig::WaitIdle();
    const auto outcome = status == sdk::firebase::FetchStatus::Success ? IRemoteConfigService::FetchOutcome::Success
                                                                       : IRemoteConfigService::FetchOutcome::Failure;
    FirebaseRemoteConfigService& service = FirebaseRemoteConfigService::Default();
    FirebaseRemoteConfigMgr::ReadBack(service, outcome);
    (void)FirebaseRemoteConfigMgr::eggLevel_Start();
    (void)FirebaseRemoteConfigMgr::specialLevel_Distant();
    PlayerFailData fails;
    fails.GetRemoteConfigData(FirebaseRemoteConfigMgr::OptionLevelFail());
    HardLevelController::hardLevelLabelDataList.clear();
    HardLevelController::LoadLevelLabel(FirebaseRemoteConfigMgr::LevelTag());
    CountAndTimeByBooster table(FirebaseRemoteConfigMgr::DifficultyByBooster());
    (void)table.GetCountByBooster(3, 10);
    LevelManager::CustomLevelDataLoaded = true;
    LevelManager::GetCustomLevelData(FirebaseRemoteConfigMgr::customLevel);
    (void)LevelManager::GetObjectCountByLevel(12);
    LevelManager::CustomLevelData.reset();
    FirebaseRemoteConfigMgr::ResetToDefaults();
    RemoteConfig::Reset();
    return 0;
}
