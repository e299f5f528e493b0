// The 32 object layers by name, and masks built from them (bit n stands for layer n).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;

    /// -1 when no layer bears the name.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Names a layer (the built-in ones are Default, TransparentFX, Ignore Raycast, Water, UI).
    static void SetLayerName(int layer, std::string name);
    /// The mask of the named layers; an unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... S>
    static int GetMask(const S&... names)
    {
        return GetMask({std::string_view(names)...});
    }

    LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}  // NOLINT: implicit like an int mask
    constexpr operator int() const { return value; }

    int value = 0;
};

}  // namespace engine::physics
