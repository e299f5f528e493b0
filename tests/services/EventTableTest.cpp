// The analytics events the services raise, row by row as the studio's table lists them: what each
// condition sends to the main channels, to the limited (attribution) list and to the suite's
// analytics alone.
#include <functional>

#include "data/GameData.h"
#include "engine/storage/PreferenceStore.h"
#include "services/ServicesFixture.h"

using AFramework::Ads::AdsType;
using engine::PreferenceStore;
using services_tests::TrackingManager;
using Names = std::vector<std::string>;

namespace {

struct Row {
    const char* condition;
    std::vector<std::pair<const char*, int>> counters;  // preference-store counters before
    std::function<void(TrackingManager&)> raise;
    Names main;
    Names limited;
    Names firebaseOnly;  // events the suite's analytics gets that the main channels do not
};

class EventTable : public services_tests::ServicesTest, public ::testing::WithParamInterface<Row> {};

TEST_P(EventTable, SendsWhatTheTableSays)
{
    const Row& row = GetParam();
    TrackingManager* tracking = StartTracking();
    Settle();  // the suite is ready: its analytics takes events
    for (auto [key, value] : row.counters) PreferenceStore::Current().SetInt(key, value);
    const Names before = FirebaseEventNames();

    row.raise(*tracking);
    Settle();
    EXPECT_EQ(main->Names(), row.main);
    EXPECT_EQ(limited->Names(), row.limited);
    Names firebase = FirebaseEventNames();
    firebase.erase(firebase.begin(), firebase.begin() + static_cast<std::ptrdiff_t>(before.size()));
    Names onlyThere;
    for (const std::string& name : firebase)
        if (std::find(row.main.begin(), row.main.end(), name) == row.main.end()) onlyThere.push_back(name);
    EXPECT_EQ(onlyThere, row.firebaseOnly);
}

void Clear(int level) { GameEventLog::TrackLevelMilestones(level); }

const Row kRows[] = {
    // Level completion, by the level's stored index L.
    {"clear L=0", {}, [](TrackingManager&) { Clear(0); }, {"CompleteLeve0"}, {"CompleteLevel0"}, {}},
    {"clear L=1", {}, [](TrackingManager&) { Clear(1); }, {"CompleteLeve1"}, {"CompleteLevel1"}, {}},
    {"clear L=5", {}, [](TrackingManager&) { Clear(5); }, {"CompleteLeve5"}, {}, {}},
    {"clear L=9", {}, [](TrackingManager&) { Clear(9); }, {"CompleteLeve9"}, {}, {}},
    {"clear L=12", {}, [](TrackingManager&) { Clear(12); }, {"CompleteLeve12"}, {"CompleteLevel12"}, {}},
    {"clear L=20", {}, [](TrackingManager&) { Clear(20); }, {"CompleteLeve20"}, {"CompleteLevel20"}, {}},
    {"clear L=21", {}, [](TrackingManager&) { Clear(21); }, {}, {}, {}},
    {"clear L=30", {}, [](TrackingManager&) { Clear(30); }, {"CompleteLeve30"}, {"CompleteLevel30"}, {}},
    {"clear L=60", {}, [](TrackingManager&) { Clear(60); }, {}, {"CompleteLevel60"}, {}},
    {"clear L=400", {}, [](TrackingManager&) { Clear(400); }, {}, {"CompleteLevel400"}, {}},
    {"clear L=401", {}, [](TrackingManager&) { Clear(401); }, {}, {}, {}},
    // Ad views and their milestones (I interstitials, R rewarded videos shown before).
    {"5th interstitial", {{"InterAdView", 4}}, [](TrackingManager& t) { t.TrackAdsShow(AdsType::Interstitial); },
     {"ADS_INTERSTITIAL_SHOW", "ad_view_5", "ad_views_inters_5"}, {"ad_views_5", "ad_views_inters_5"}, {}},
    {"banner load while I+R=5", {{"InterAdView", 2}, {"RewardAdView", 3}}, [](TrackingManager& t) { t.TrackAdsShow(AdsType::Banner); },
     {"ADS_BANNER_SHOW", "ad_view_5"}, {"ad_views_5"}, {}},
    {"banner load while I+R=6", {{"InterAdView", 3}, {"RewardAdView", 3}}, [](TrackingManager& t) { t.TrackAdsShow(AdsType::Banner); },
     {"ADS_BANNER_SHOW"}, {}, {}},
    {"5th rewarded video, 6 ads in all", {{"InterAdView", 1}, {"RewardAdView", 4}},
     [](TrackingManager& t) { t.TrackAdsShow(AdsType::RewardedVideo); }, {"ADS_REWARD_SHOW", "ad_views_reward_5"}, {"ad_views_reward_5"}, {}},
    {"40th rewarded video", {{"InterAdView", 10}, {"RewardAdView", 39}},
     [](TrackingManager& t) { t.TrackAdsShow(AdsType::RewardedVideo); }, {"ADS_REWARD_SHOW", "ad_views_reward_40"}, {"ad_views_reward_40"}, {}},
    {"40th interstitial (past its list)", {{"InterAdView", 39}}, [](TrackingManager& t) { t.TrackAdsShow(AdsType::Interstitial); },
     {"ADS_INTERSTITIAL_SHOW"}, {}, {}},
    {"first click", {}, [](TrackingManager& t) { t.TrackAdsClick(AdsType::RewardedVideo); }, {"ad_clicks_1", "ADS_REWARD_CLICK"}, {}, {}},
    {"8th click", {{"AdClicks", 7}}, [](TrackingManager& t) { t.TrackAdsClick(AdsType::Banner); }, {"ad_clicks_8", "ADS_BANNER_CLICK"}, {}, {}},
    {"9th click", {{"AdClicks", 8}}, [](TrackingManager& t) { t.TrackAdsClick(AdsType::Interstitial); }, {"ADS_INTERSTITIAL_CLICK"}, {}, {}},
    {"interstitial closed", {}, [](TrackingManager& t) { t.TrackAdsComplete(AdsType::Interstitial, "Clear"); }, {"ADS_INTERSTITIAL_COMPLETE"}, {}, {}},
    // Sessions: the suite's analytics alone, only for listed counts.
    {"session 5", {}, [](TrackingManager&) { GameEventLog::LogSession(5); }, {}, {}, {"user_play_SS5"}},
    {"session 6", {}, [](TrackingManager&) { GameEventLog::LogSession(6); }, {}, {}, {}},
    {"session 500", {}, [](TrackingManager&) { GameEventLog::LogSession(500); }, {}, {}, {"user_play_SS500"}},
    {"the store counts session 10", {{"session", 9}}, [](TrackingManager&) { GameData::IncreaseSession(); }, {}, {}, {"user_play_SS10"}},
    // Chest claims, counted by the progress store.
    {"2nd level chest", {{"ClaimLevelChestTime", 1}}, [](TrackingManager&) { GameData::OnClaimLevelChest(); }, {"ua_claim_level_chest_2"}, {}, {}},
    {"3rd level chest", {{"ClaimLevelChestTime", 2}}, [](TrackingManager&) { GameData::OnClaimLevelChest(); }, {}, {}, {}},
    {"4th star chest", {{"ClaimStarChestTime", 3}}, [](TrackingManager&) { GameData::ResetStarChestProgress(); }, {"ua_claim_star_chest_4"}, {}, {}},
    {"5th star chest", {{"ClaimStarChestTime", 4}}, [](TrackingManager&) { GameData::ResetStarChestProgress(); }, {}, {}, {}},
    // Continues after time-up, with coins and level.
    {"continue by video", {}, [](TrackingManager&) { GameEventLog::TrackAdContinue(); }, {"AdContinue"}, {}, {}},
    {"continue by coins", {}, [](TrackingManager&) { GameEventLog::TrackCoinContinue(); }, {"CoinContinue"}, {}, {}},
    {"time ran out", {}, [](TrackingManager&) { GameEventLog::TrackEventLevelEnd(false, "time_up"); }, {"level_end"}, {}, {}},
    {"level report", {}, [](TrackingManager&) { GameEventLog::TrackLevelReport(3, 16, 12.9f); }, {"Level16ObjectsComplete"}, {}, {}},
    {"first level's report", {}, [](TrackingManager&) { GameEventLog::TrackLevelReport(0, 30, 0); }, {"Level8ObjectsComplete"}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, EventTable, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.condition; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

}  // namespace
