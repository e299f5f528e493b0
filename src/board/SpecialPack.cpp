#include "board/SpecialPack.h"

#include "board/ObjectTemplates.h"
#include "engine/core/Log.h"

void SpecialPack::LoadPacks(const std::vector<std::string>& folders)
{
    _packs.clear();
    _packs.reserve(folders.size());
    for (const std::string& folder : folders) {
        Pack pack{folder, ObjectTemplates::Load(folder)};
        if (pack.objectList.empty())
            engine::Log::Error(engine::Log::Format("SpecialPack: pack ", _packs.size(), " (", folder,
                                                   ") has no templates; levels that ask for it use the catalogue"));
        _packs.push_back(std::move(pack));
    }
}

void SpecialPack::LoadShippedPacks()
{
    std::vector<std::string> folders;
    for (std::string_view f : SHIPPED_FOLDERS) folders.emplace_back(f);
    LoadPacks(folders);
}
