#include "services/GameEventLog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "framework/MainThreadDispatcher.h"
#include "services/FirebaseAnalytics.h"
#include "services/TrackingManager.h"

using AFramework::Analytics::AnalyticsParameters;
using AFramework::Analytics::FirebaseAnalytics;
using AFramework::Analytics::ImpressionData;
using AFramework::Analytics::TrackingManager;
using engine::Log;

namespace {

// Events raised with no fan-out alive (no scene yet, or a tool) are reported, not lost silently.
TrackingManager* Tracking(const std::string& eventName)
{
    TrackingManager* tracking = TrackingManager::instance();
    if (!tracking) Log::Warning("No analytics fan-out for \"" + eventName + "\"");
    return tracking;
}

bool OneOf(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// Whole seconds, cut towards zero; out-of-range or not-a-number times read as 0.
std::int32_t TruncatedSeconds(float seconds)
{
    if (!std::isfinite(seconds)) return 0;
    double t = std::trunc(static_cast<double>(seconds));
    if (t > std::numeric_limits<std::int32_t>::max() || t < std::numeric_limits<std::int32_t>::min()) return 0;
    return static_cast<std::int32_t>(t);
}

}  // namespace

void GameEventLog::TrackWithCoinAndLevel(const std::string& name, AnalyticsParameters* parameters)
{
    AnalyticsParameters own;
    AnalyticsParameters& p = parameters ? *parameters : own;
    p.Set("param_coin", std::int32_t{GameData::GetGem()});
    p.Set("level", std::int32_t{GameData::GetCurrentLevel() + 1});
    if (TrackingManager* tracking = Tracking(name)) tracking->TrackEvent(name, p);
}

void GameEventLog::TrackEventLevelStart(const std::string& placement)
{
    AnalyticsParameters p;
    if (!placement.empty()) p.Set("param_placement", placement);
    TrackWithCoinAndLevel("level_start", &p);
}

void GameEventLog::TrackEventLevelEnd(bool success, const std::string& placement)
{
    AnalyticsParameters p;
    p.Set("success", success);
    if (!placement.empty()) p.Set("param_placement", placement);
    TrackWithCoinAndLevel("level_end", &p);
}

void GameEventLog::TrackAdContinue() { TrackWithCoinAndLevel("AdContinue"); }

void GameEventLog::TrackCoinContinue() { TrackWithCoinAndLevel("CoinContinue"); }

void GameEventLog::LogSession(int value)
{
    if (std::find(sessions.begin(), sessions.end(), value) == sessions.end()) return;
    FirebaseAnalytics::Track("user_play_SS" + std::to_string(value), AnalyticsParameters{});
}

void GameEventLog::LogFirstInterAdShown()
{
    if (GameData::GetInterAdShown() == 0) GameData::SetInterAdShown(1);
}

void GameEventLog::ImpressionSuccessEvent(const ImpressionData* impression)
{
    if (!impression) return;
    if (!AFramework::MainThreadDispatcher::IsMainThread()) {
        // The SDK may report from its own thread; the preference store, the ad façade's last
        // placement and the fan-out all belong to the frame loop.
        ImpressionData copy = *impression;
        AFramework::MainThreadDispatcher::Enqueue([copy] { ImpressionSuccessEvent(&copy); });
        return;
    }

    auto text = [](const std::optional<std::string>& v) { return v.value_or(std::string()); };
    const ImpressionData& i = *impression;
    double revenue = i.revenue.value_or(0.0);
    AnalyticsParameters p;
    p.Set("mediation_type", std::string("ironSource"));
    p.Set("ad_unit", text(i.adUnit));
    p.Set("ad_network", text(i.adNetwork));
    p.Set("country", text(i.country));
    p.Set("instance_name", text(i.instanceName));
    p.Set("instance_id", text(i.instanceId));
    p.Set("placement", text(i.placement));
    p.Set("precision", text(i.precision));
    p.Set("ab", text(i.ab));
    p.Set("encrypted_cpm", text(i.encryptedCPM));
    p.Set("segment_name", text(i.segmentName));
    p.Set("lifetime_revenue", i.lifetimeRevenue.value_or(0.0));
    p.Set("conversion_value", std::int32_t{i.conversionValue.value_or(0)});
    p.Set("valuemicros", revenue);
    p.Set("param_coin", std::int32_t{GameData::GetGem()});
    p.Set("level", std::int32_t{GameData::GetCurrentLevel() + 1});
    p.Set("value", revenue);
    p.Set("currency", std::string("USD"));
    const std::string last = lastAdPlacement ? lastAdPlacement() : std::string();
    std::string unit = text(i.adUnit);
    if (!last.empty() && !unit.empty() && (unit == "interstitial" || unit == "rewarded_video"))
        p.Set("param_placement", last);
    if (TrackingManager* tracking = Tracking("ad_revenue_sdk")) tracking->TrackEvent("ad_revenue_sdk", p);
}

// [SECTION] Level clear

void GameEventLog::TrackLevelMilestones(int level)
{
    const std::string suffix = std::to_string(level);
    bool main = (level >= 0 && level <= 20) || OneOf(level, {30, 40, 50});
    bool limited = (level >= 0 && level <= 20 && !(level >= 2 && level <= 9)) ||
                   OneOf(level, {30, 40, 50, 60, 70, 80, 90, 100, 120, 150, 170, 200, 220, 250, 270, 300, 350, 400});
    if (!main && !limited) return;
    TrackingManager* tracking = Tracking("CompleteLevel" + suffix);
    if (!tracking) return;
    if (main) tracking->TrackEvent("CompleteLeve" + suffix);  // the name the studio's reports use
    if (limited) tracking->TrackLimitedEvent("CompleteLevel" + suffix);
}

void GameEventLog::TrackLevelReport(int level, int objectCount, float secondsLeft)
{
    int n = level <= 0 ? 8 : objectCount;
    std::string name = "Level" + std::to_string(n) + "ObjectsComplete";
    AnalyticsParameters p;
    p.Set("Duration", TruncatedSeconds(secondsLeft));
    p.Set("TimeComplete", std::int32_t{RoundTimeComplete(TimeToComplete)});
    if (TrackingManager* tracking = Tracking(name)) tracking->TrackEvent(name, p);
}

int GameEventLog::RoundTimeComplete(float seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    double t = std::min(static_cast<double>(seconds), 1.0e9);
    double whole = std::floor(t / 30.0);
    double remainder = t - whole * 30.0;
    return static_cast<int>(30.0 * (remainder > 15.0 ? whole + 1 : whole));
}
