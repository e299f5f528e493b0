#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& Names()
{
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Warning(Log::Format("LayerMask: cannot name layer ", layer, " '", name, "': layers are 0 to 31"));
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning(Log::Format("LayerMask: no layer is named '", n, "'"));
            continue;
        }
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

}  // namespace engine::physics
