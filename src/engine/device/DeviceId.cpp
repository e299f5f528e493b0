#include "engine/device/DeviceId.h"

#include <cctype>
#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/device/Sha256.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

std::string Trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// systemd writes "uninitialized" into the file during first boot; an empty file is what many
// containers ship. Neither identifies the machine.
bool Usable(const std::string& id) { return !id.empty() && id != "uninitialized"; }

bool LooksGenerated(const std::string& id)
{
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string RandomId()
{
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        for (int k = 0; k < 8; ++k) id += hex[(word >> (4 * k)) & 15];
    }
    return id;
}

}  // namespace

std::string DeviceId::FromMachineId(std::string_view machineId)
{
    std::string salted = "duomira3d:";
    salted += machineId;
    return Sha256::HexHash(salted).substr(0, 32);
}

std::string DeviceId::Derive(const std::vector<std::string>& machineIdFiles, const std::string& fallbackFile)
{
    for (const std::string& file : machineIdFiles) {
        if (!Files::Exists(file)) continue;
        std::string id = Trimmed(Files::Read(file).value_or(""));
        if (Usable(id)) return FromMachineId(id);
    }
    std::string stored = Trimmed(Files::Read(fallbackFile).value_or(""));
    if (!LooksGenerated(stored)) {
        if (!stored.empty()) Log::Warning(Log::Format("DeviceId: ", fallbackFile, " is unusable; making a new id"));
        stored = RandomId();
        if (!Files::Write(fallbackFile, stored + "\n"))
            Log::Error("DeviceId: cannot keep the generated id; it will change on the next run");
    }
    return FromMachineId(stored);
}

std::string DeviceId::Get()
{
    static std::mutex mutex;
    static std::string cached;
    std::lock_guard lock(mutex);
    if (cached.empty())
        cached = Derive({"/etc/machine-id", "/var/lib/dbus/machine-id"}, DataFolder::File("device-id"));
    return cached;
}

}  // namespace engine
