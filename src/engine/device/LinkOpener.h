// Opens a mail or web link with the platform's own opener, never through a shell: the window
// installs the desktop's opener; without one (headless, tests) a link is only logged. Only
// mailto:, https: and http: links of printable characters with no spaces pass, so no text from
// outside can turn a link into something else.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class LinkOpener {
public:
    /// Hands the link to the platform; true when it accepted it.
    using Handler = std::function<bool(const std::string& url)>;

    /// Opens `url`; false (logged) when it is refused as unsafe or nothing could open it.
    static bool Open(const std::string& url);
    /// Installs the platform's opener (null: none).
    static void SetHandler(Handler handler);
    static bool HasHandler();
    /// A mailto:, https: or http: link made of printable ASCII with no spaces, quotes or angle
    /// brackets (everything else must be percent-escaped).
    static bool IsSafeLink(std::string_view url);
};

}  // namespace engine
