/*
 * Turns the package identifier from the settings into a store address, opens it, and stores a flag
 * once that worked. Failure travels upward: no address makes the redirect false, and a false
 * redirect leaves the flag unset.
 */
#include "screens/RatingCotroller.h"

#include <cctype>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/device/LinkOpener.h"
#include "engine/storage/PreferenceStore.h"
#include "sdk/common/ServiceSettings.h"

namespace {

/// Letters, digits, dots and underscores: a package identifier, nothing to escape.
bool IsPackageId(const std::string& id)
{
    // The cast below matters: std::isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    if (id.empty() || id.size() > 200) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}

}  // namespace

std::optional<std::string> RatingCotroller::StorePageLink()
{
    using sdk::ServiceSettings;
    nlohmann::json app = ServiceSettings::Section("app");
    const std::string id = ServiceSettings::String(app, "packageId", "");
    if (id.empty()) return std::nullopt;
    if (!IsPackageId(id)) {
        engine::Log::Error("RatingCotroller: the package identifier in the settings is not a plain one: " + id);
        return std::nullopt;
    }
    // The identifier is appended unescaped, hence the check above: "com.example.game" passes,
    // "a&b" gives no address.
    return ServiceSettings::String(app, "storePage", DEFAULT_STORE_PAGE) + id;
}

bool RatingCotroller::RedirectRate()
{
    std::optional<std::string> link = StorePageLink();
    if (!link) {
        engine::Log::Warning("RatingCotroller: no package identifier is set (services.json, \"app\", \"packageId\"): "
                             "the store page cannot be opened");
        return false;
    }
    return engine::LinkOpener::Open(*link);
}

// The redirect is tested first, so the page opens on every call; only the write is skipped when
// already rated.
void RatingCotroller::Rate()
{
    // Remembered only once the page really opened: a player who never saw it may still be asked.
    if (RedirectRate() && !isRated()) engine::PreferenceStore::Current().SetInt(RATE_KEY, 1);
}

// A missing entry reads as 0, so not rated.
bool RatingCotroller::isRated() const { return GameData::ReadInt(RATE_KEY, 0) == 1; }
