// What the device says about itself, for support mails and reports: its model, its operating
// system and the language it is set to.
#pragma once

#include <string>

namespace engine {

class DeviceInfo {
public:
    /// The machine's product name when the system tells it, else its architecture.
    static std::string DeviceModel();
    /// The system's name and release, e.g. "Linux 6.1.0".
    static std::string OperatingSystem();
    /// The language of the user's locale, e.g. "en_US"; "en" when none is set.
    static std::string SystemLanguage();
};

}  // namespace engine
