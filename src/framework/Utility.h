// Values the save files and the analytics need from the platform, and the clock text of the screens.
#pragma once

#include <string>
#include <string_view>

namespace AFramework {

class Utility {
public:
    /// The persistent data folder followed by "/". Cached, and rebuilt if the folder is moved
    /// (a new --data folder, a test's temporary folder).
    static std::string GetSavePath();
    /// The device's unique identifier; read once and cached.
    static std::string GetUDID();
    /// Seconds rounded up to whole seconds as "hh:mm:ss" (hours not wrapped at a day). Negative
    /// times show as "00:00:00", the moment a countdown ends.
    static std::string TimeFormat(float seconds);
    /// APP_VERSION read as one decimal number, cached: "1.2.3" gives 123.
    static int GetVersionNumber();
    /// A version text split at dots, each part one decimal digit from the right: "1.2.3" gives
    /// 123, "1.10.3" gives 203. A part that is not a number counts as 0 and is logged.
    static int VersionNumberOf(std::string_view versionText);
};

}  // namespace AFramework
