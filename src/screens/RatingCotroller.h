// The store rating: opens the game's page in the app store and remembers ("rate" = 1) that the
// player went there. The page is addressed by the package identifier, a setting of the data
// folder's services.json, section "app": {"packageId": "...", "storePage": "<address up to the id>"}.
#pragma once

#include <optional>
#include <string>

#include "framework/SingletonMono.h"

class RatingCotroller : public AFramework::SingletonMono<RatingCotroller> {
public:
    /// The preference entry: 1 once the player went to the store page.
    static constexpr const char* RATE_KEY = "rate";
    /// The store's app-details address; the package identifier is appended.
    static constexpr const char* DEFAULT_STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    /// Opens the store page and stores "rate" = 1 the first time the page opens.
    void Rate();
    bool isRated() const;
    /// Opens the store's app-details page of this app; false (logged) when no package identifier
    /// is set or the page could not be opened.
    bool RedirectRate();
    /// The page's address, or none when no package identifier is set (or it is not a plain one).
    static std::optional<std::string> StorePageLink();
};
