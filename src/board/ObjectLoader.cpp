#include "board/ObjectLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/ObjectTemplates.h"
#include "board/SeasonalPackManager.h"
#include "board/SpecialPack.h"
#include "data/GameData.h"
#include "data/PlayableRanges.h"
#include "economy/NewPackController.h"
#include "engine/core/Log.h"
#include "framework/GPoolManager.h"

using engine::Log;
using engine::NextFrame;
using engine::Routine;

namespace {

// Modulo that stays in [0, n) for negative values too.
int Wrap(long long value, int n) { return static_cast<int>(((value % n) + n) % n); }

bool HoldsAll(const std::vector<ObjectLoader::Template>& holder, const std::vector<ObjectLoader::Template>& items)
{
    return std::all_of(items.begin(), items.end(), [&](ObjectLoader::Template t) {
        return std::find(holder.begin(), holder.end(), t) != holder.end();
    });
}

}  // namespace

// [SECTION] Start-up

void ObjectLoader::Awake()
{
    tempPrefabs.clear();
    prefabsSpawnFlags.clear();
    NewPackController::UpdateNewPackForOldUser();
    prefabs.clear();
    eggPrefabs.clear();
    butterflyPrefabs.clear();

    UpdatePrefabs(BASE_PACK);
    butterflyPrefabs = ObjectTemplates::Load(BUTTERFLY_PACK);
    eggPrefabs = ObjectTemplates::Load(EGG_PACK);
    for (Template t : ObjectTemplates::Load(HALLOWEEN_PACK)) {
        halloweenPrefabs.push_back(t);
        halloweenPrefabsTemp.push_back(t);
        halloweenPrefabsSpawnFlags.push_back(false);
    }
    for (Template t : ObjectTemplates::Load(CHRISTMAS_PACK)) {
        christmasPrefabs.push_back(t);
        christmasPrefabsTemp.push_back(t);
        christmasPrefabsSpawnFlags.push_back(false);
    }
    UpdateNewPackPrefabs();
    CheckUsingEventObjectPrefabs();
    CheckAndMergePrefabsAndHalloween2021Prefabs();

    std::string gameData = GameData::GetGameData();
    if (!gameData.empty()) engine::StartRoutine(this, C_SaveWarmUp(std::move(gameData), GameData::GetCurrentStartIndex()));
}

void ObjectLoader::UpdateNewPackPrefabs()
{
    int total = NewPackController::GetTotalPackUnlocked();
    const int known = static_cast<int>(NewPackController::packNames.size());
    if (total > known) {
        Log::Error(Log::Format("ObjectLoader: ", total, " packs unlocked but only ", known, " exist; loading ", known));
        total = known;
    }
    for (int i = 0; i + 1 < total; ++i) UpdatePrefabs(NewPackController::packNames[static_cast<size_t>(i)]);
    if (total > 0) UpDateTempPrefabs(NewPackController::packNames[static_cast<size_t>(total - 1)]);
}

void ObjectLoader::UpdatePrefabs(std::string_view packName)
{
    for (Template t : ObjectTemplates::Load(packName)) {
        if (std::find(prefabs.begin(), prefabs.end(), t) != prefabs.end()) continue;
        prefabs.push_back(t);
        prefabsSpawnFlags.push_back(false);
    }
}

void ObjectLoader::AppendToPrefabs(const std::vector<Template>& list)
{
    for (Template t : list) {
        prefabs.push_back(t);
        prefabsSpawnFlags.push_back(false);
    }
}

void ObjectLoader::UpDateTempPrefabs(std::string_view packName)
{
    if (!tempPrefabs.empty()) {
        AppendToPrefabs(tempPrefabs);
        tempPrefabs.clear();
    }
    tempPrefabs = ObjectTemplates::Load(packName);
    tempPackName = packName;
    Log::Info(Log::Format("Object catalogue: ", tempPackName, " is the new pack (", tempPrefabs.size(), " objects)"));
}

// [SECTION] Level start

void ObjectLoader::CheckAndMergePrefabsAndTempPrefabs(bool canCheckMergeEventObjects)
{
    const int sinceUnlock = GameData::GetCurrentLevel() -
                            GameData::ReadInt(NewPackController::nearestLevelUnlockPackKey,
                                              NewPackController::NEAREST_LEVEL_UNLOCK_PACK_DEFAULT);
    if (!tempPrefabs.empty() && sinceUnlock > 5) {
        AppendToPrefabs(tempPrefabs);
        tempPrefabs.clear();
        Log::Info(Log::Format("Object catalogue: the new pack ", tempPackName, " joins the catalogue at level ",
                              GameData::GetCurrentLevel() + 1, ", ", sinceUnlock, " levels after its unlock (",
                              prefabs.size(), " objects in all)"));
        tempPackName.clear();
    }
    CheckUsingEventObjectPrefabs();
    CheckAndMergePrefabsAndHalloween2021Prefabs();
    if (canCheckMergeEventObjects) CheckAndMergePrefabsAndChristmasPrefabs();
}

// [SECTION] Seasonal packs

void ObjectLoader::CheckUsingEventObjectPrefabs()
{
    CheckUsingEventObjectPrefabs(SpecialEventPackManager::EventName(ESpecialEventPack::Halloween_2021),
                                 halloweenPrefabs, halloweenPrefabsTemp, halloweenPrefabsSpawnFlags);
    CheckUsingEventObjectPrefabs(SpecialEventPackManager::EventName(ESpecialEventPack::Christmas_2021),
                                 christmasPrefabs, christmasPrefabsTemp, christmasPrefabsSpawnFlags);
}

void ObjectLoader::CheckUsingEventObjectPrefabs(std::string_view eventName, std::vector<Template>& list,
                                                std::vector<Template>& secondList, std::vector<bool>& secondFlags)
{
    if (!SpecialEventPackManager::IsUnlockedSpecialEventPack(eventName)) return;
    if (SpecialEventPackManager::IsAttendingEvent(eventName) && !HoldsAll(eventObjectPrefabs, list))
        eventObjectPrefabs.insert(eventObjectPrefabs.end(), list.begin(), list.end());
    // The second list outlives the event (the first one is emptied into the catalogue when the event
    // ends), so its copies are the ones kept warm.
    PreSpawnPrefabsByStartIndex(&secondList, &secondFlags, 0, 1, EVENT_WARMUP_TEMPLATES);
    if (!HoldsAll(eventObjectPrefabsTemp, secondList))
        eventObjectPrefabsTemp.insert(eventObjectPrefabsTemp.end(), secondList.begin(), secondList.end());
}

void ObjectLoader::CheckAndMergePrefabsAndHalloween2021Prefabs()
{
    CheckAndMergeEvent(SpecialEventPackManager::EventName(ESpecialEventPack::Halloween_2021), halloweenPrefabs);
}

void ObjectLoader::CheckAndMergePrefabsAndChristmasPrefabs()
{
    CheckAndMergeEvent(SpecialEventPackManager::EventName(ESpecialEventPack::Christmas_2021), christmasPrefabs);
}

void ObjectLoader::CheckAndMergeEvent(std::string_view eventName, std::vector<Template>& list)
{
    if (!SpecialEventPackManager::IsUnlockedSpecialEventPack(eventName)) return;
    if (SpecialEventPackManager::IsAttendingEvent(eventName)) return;
    AppendToPrefabs(list);
    list.clear();
}

// [SECTION] Pool warm-ups

void ObjectLoader::PreSpawnPrefab(Template prefab)
{
    if (!prefab) {
        Log::Error("ObjectLoader: cannot warm the pool for a missing template");
        return;
    }
    AFramework::GPoolManager* pool = AFramework::GPoolManager::instance();
    if (!pool) return;
    // All three are taken before any goes back, so they are three distinct copies.
    engine::GameObject* copies[PRESPAWN_COPIES] = {};
    for (auto& copy : copies) {
        copy = pool->Spawn(prefab);
        if (copy) copy->transform().SetPosition(SpawnPosition);
    }
    for (auto* copy : copies)
        if (copy) pool->Despawn(copy);
}

Routine ObjectLoader::SpawnPrefabsAsync(std::vector<Template>* list, std::vector<bool>* flags, int currentStartIdx,
                                        int objectPerLoop, int prefabWillSpawn)
{
    if (!list || !flags) co_return;
    int remaining = std::min(static_cast<int>(list->size()), prefabWillSpawn);
    if (objectPerLoop == -1) objectPerLoop = 1000;
    if (objectPerLoop < 1) objectPerLoop = 1;
    int spawnedThisLoop = 0;
    for (int i = currentStartIdx; i < 10000; ++i) {
        const int n = static_cast<int>(list->size());
        if (n == 0) co_return;
        // The flags belong to the list; one that is short for it reads as "not warmed yet".
        if (flags->size() < list->size()) flags->resize(list->size(), false);
        const int k = Wrap(i, n);
        if ((*flags)[static_cast<size_t>(k)]) continue;
        if (remaining <= 0) co_return;
        (*flags)[static_cast<size_t>(k)] = true;
        PreSpawnPrefab((*list)[static_cast<size_t>(k)]);
        --remaining;
        if (++spawnedThisLoop >= objectPerLoop) {
            spawnedThisLoop = 0;
            co_await NextFrame{};
        }
    }
}

engine::RoutineHandle ObjectLoader::PreSpawnPrefabsByStartIndex(std::vector<Template>* list, std::vector<bool>* flags,
                                                                int currentStartIdx, int objectPerLoop,
                                                                int prefabWillSpawn)
{
    return engine::StartRoutine(this, SpawnPrefabsAsync(list, flags, currentStartIdx, objectPerLoop, prefabWillSpawn));
}

Routine ObjectLoader::C_SaveWarmUp(std::string gameData, int startIndex)
{
    nlohmann::json save;
    try {
        save = nlohmann::json::parse(gameData);
    } catch (const std::exception& e) {
        Log::Error(Log::Format("ObjectLoader: the saved board does not parse (", e.what(), "); no warm-up"));
        co_return;
    }
    if (!save.is_object() || !save.contains("dragableObjs") || !save["dragableObjs"].is_array()) co_return;
    const nlohmann::json entries = save["dragableObjs"];
    const size_t count = std::min<size_t>(entries.size(), SAVE_WARMUP_ENTRIES);
    for (size_t k = 0; k < count; ++k) {
        const nlohmann::json& entry = entries[k];
        // A missing or non-numeric index reads as 0, and one out of range is brought within it, as
        // the board restore reads it (a damaged save may hold any number).
        int index = 0;
        if (entry.is_object() && entry.contains("index") && entry["index"].is_number())
            index = static_cast<int>(playable::Clamp("saved object index", entry["index"].get<double>(), 0.0,
                                                     double(playable::MAX_OBJECT_INDEX)));
        Choice choice = Choose(index, startIndex, -1);
        PreSpawnPrefab(choice.prefab);
        if (choice.source == Source::Prefabs && static_cast<size_t>(choice.listIndex) < prefabsSpawnFlags.size())
            prefabsSpawnFlags[static_cast<size_t>(choice.listIndex)] = true;
        co_await NextFrame{};
    }
}

// [SECTION] The template rule

int ObjectLoader::SpecialPackCount() const { return _specialPack ? _specialPack->PackCount() : 0; }

ObjectLoader::Choice ObjectLoader::Choose(int pairIndex, int startIndex, int specificPackIndex) const
{
    if (specificPackIndex >= 0 && specificPackIndex < SpecialPackCount()) {
        const auto& objects = _specialPack->_packs[static_cast<size_t>(specificPackIndex)].objectList;
        if (!objects.empty()) {
            int k = Wrap(pairIndex, static_cast<int>(objects.size()));
            return {objects[static_cast<size_t>(k)], Source::SpecialPack, k};
        }
        Log::Error(Log::Format("ObjectLoader: special pack ", specificPackIndex, " is empty; using the catalogue"));
    }
    if (pairIndex >= 0 && pairIndex < NEW_PACK_SIZE && static_cast<int>(tempPrefabs.size()) == NEW_PACK_SIZE)
        return {tempPrefabs[static_cast<size_t>(pairIndex)], Source::TempPrefabs, pairIndex};
    if (prefabs.empty()) {
        Log::Error("ObjectLoader: the catalogue holds no template");
        return {};
    }
    int k = Wrap(static_cast<long long>(pairIndex) + startIndex, static_cast<int>(prefabs.size()));
    return {prefabs[static_cast<size_t>(k)], Source::Prefabs, k};
}

ObjectLoader::Template ObjectLoader::TemplateFor(int pairIndex, int startIndex, int specificPackIndex,
                                                 int* storedIndex) const
{
    Choice choice = Choose(pairIndex, startIndex, specificPackIndex);
    if (storedIndex) *storedIndex = choice.source == Source::SpecialPack ? choice.listIndex : pairIndex;
    return choice.prefab;
}
