// A stable identifier of this device for this app. It is a hash of the machine id with an
// app-specific salt, so it cannot be matched with the ids other programs see, and the raw machine
// id never leaves the device.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DeviceId {
public:
    /// 32 lower-case hex characters, the same on every run of the app on this machine. Worked out
    /// once per process from /etc/machine-id, else /var/lib/dbus/machine-id, else a random id
    /// made on first use and kept in the data folder ("device-id").
    static std::string Get();
    /// Get()'s recipe with explicit sources (tests): the first file holding a usable machine id,
    /// else the random id in `fallbackFile`, created when missing or unusable.
    static std::string Derive(const std::vector<std::string>& machineIdFiles, const std::string& fallbackFile);
    /// The salted hash of one raw id.
    static std::string FromMachineId(std::string_view machineId);
};

}  // namespace engine
