// The special object packs of egg and special levels: pack 0 for egg levels, packs 1 to 4 for
// special levels, and pack 5 whose first template is the heart pair. Scene data, set on the object
// loader by the scene; LoadShippedPacks fills it from the shipped template folders.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

class SpecialPack : public engine::Component {
public:
    struct Pack {
        std::string packName;
        std::vector<engine::GameObject*> objectList;
    };

    /// The template folders of the shipped packs, pack i from folder i.
    static constexpr std::array<std::string_view, 6> SHIPPED_FOLDERS = {
        "SpecialPack0", "SpecialPack1", "SpecialPack2", "SpecialPack3", "SpecialPack4", "SpecialPack5",
    };
    static constexpr int EGG_PACK_INDEX = 0;
    static constexpr int HEART_PACK_INDEX = 5;

    std::vector<Pack> _packs;

    /// One pack per folder, named after it, in the given order. A folder without templates still
    /// gets its (empty) pack, so the indices of the packs after it do not shift.
    void LoadPacks(const std::vector<std::string>& folders);
    void LoadShippedPacks();

    int PackCount() const { return static_cast<int>(_packs.size()); }
};
