// The catalogue of object templates levels are built from: the base folder, the packs unlocked so
// far, the newest pack kept apart for its first levels, the seasonal packs, and the pool warm-ups
// that keep the first level from stalling.
//
// Scene set-up: create the holder object inactive, add this component, set `_specialPack` (a
// SpecialPack filled by LoadShippedPacks), then activate it: start-up runs when it is first enabled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"

class SpecialPack;

class ObjectLoader : public AFramework::SingletonMono<ObjectLoader> {
public:
    using Template = engine::GameObject*;

    /// The base catalogue folder.
    static constexpr std::string_view BASE_PACK = "Pack00";
    static constexpr std::string_view BUTTERFLY_PACK = "Butterflies";
    static constexpr std::string_view EGG_PACK = "PackEggs";
    static constexpr std::string_view HALLOWEEN_PACK = "PackHalloween";
    static constexpr std::string_view CHRISTMAS_PACK = "PackChristmas";
    /// Where warm-up copies are parked before they go back to the pool.
    static constexpr engine::Vec3 SpawnPosition{1000, 0, 0};
    /// Copies of a template the warm-up leaves in the pool.
    static constexpr int PRESPAWN_COPIES = 3;
    /// The newest pack is used for this many pair indices, and only when it holds exactly as many.
    static constexpr int NEW_PACK_SIZE = 8;
    /// Board objects the save warm-up looks at, one a frame.
    static constexpr int SAVE_WARMUP_ENTRIES = 20;
    /// Seasonal templates warmed per event at each check.
    static constexpr int EVENT_WARMUP_TEMPLATES = 15;

    // Fields in the order the catalogue keeps them.
    std::vector<Template> prefabs;
    std::vector<Template> butterflyPrefabs;  ///< loaded, read by nothing
    std::vector<Template> tempPrefabs;
    /// The folder tempPrefabs came from (for the log); empty with them.
    std::string tempPackName;
    /// Scene data; without it every level draws from the catalogue.
    SpecialPack* _specialPack = nullptr;
    std::vector<Template> eggPrefabs;  ///< loaded, read by nothing
    std::vector<Template> halloweenPrefabs, halloweenPrefabsTemp;
    std::vector<Template> christmasPrefabs, christmasPrefabsTemp;
    std::vector<Template> eventObjectPrefabs, eventObjectPrefabsTemp;  ///< collected, read by nothing
    std::vector<bool> prefabsSpawnFlags;
    std::vector<bool> halloweenPrefabsSpawnFlags, christmasPrefabsSpawnFlags;

    /// Start-up: loads every list and starts the save warm-up.
    void Awake() override;

    /// Appends the templates of a folder that `prefabs` does not hold yet.
    void UpdatePrefabs(std::string_view packName);
    /// Retires the current new pack into `prefabs`, then makes the folder the new pack.
    void UpDateTempPrefabs(std::string_view packName);
    /// At every level start and board restore: retires the new pack five levels after its unlock,
    /// and updates the seasonal lists (Christmas only when asked).
    void CheckAndMergePrefabsAndTempPrefabs(bool canCheckMergeEventObjects);
    void CheckUsingEventObjectPrefabs();
    /// A seasonal pack whose event is over joins the catalogue for good.
    void CheckAndMergePrefabsAndHalloween2021Prefabs();
    void CheckAndMergePrefabsAndChristmasPrefabs();
    void CheckAndMergePrefabsAndEventPrefabs() { CheckAndMergePrefabsAndChristmasPrefabs(); }

    /// Warms the pool for up to prefabWillSpawn templates of *list whose flags are clear, from
    /// currentStartIdx on, waiting a frame after every objectPerLoop of them (-1: 1000). The lists
    /// are members of this loader; they are read again at every step.
    engine::Routine SpawnPrefabsAsync(std::vector<Template>* list, std::vector<bool>* flags, int currentStartIdx,
                                      int objectPerLoop, int prefabWillSpawn);
    engine::RoutineHandle PreSpawnPrefabsByStartIndex(std::vector<Template>* list, std::vector<bool>* flags,
                                                      int currentStartIdx, int objectPerLoop, int prefabWillSpawn);
    /// Leaves three ready copies of the template parked in the pool.
    void PreSpawnPrefab(Template prefab);

    /// The template of pair index i in a level with this startIndex and special pack p: the pack's
    /// template i mod its size when p names a special pack (storedIndex becomes that position),
    /// else the new pack's template i for i ≤ 7 when it holds exactly 8, else
    /// prefabs[(i + startIndex) mod size] (storedIndex stays i). Null, logged, when the catalogue
    /// is empty.
    Template TemplateFor(int pairIndex, int startIndex, int specificPackIndex, int* storedIndex = nullptr) const;

    /// Special packs the scene gave (0 without any).
    int SpecialPackCount() const;

private:
    enum class Source { None, SpecialPack, TempPrefabs, Prefabs };
    struct Choice {
        Template prefab = nullptr;
        Source source = Source::None;
        int listIndex = 0;  ///< position in the list it came from
    };
    Choice Choose(int pairIndex, int startIndex, int specificPackIndex) const;

    void AppendToPrefabs(const std::vector<Template>& list);
    void UpdateNewPackPrefabs();
    void CheckUsingEventObjectPrefabs(std::string_view eventName, std::vector<Template>& list,
                                      std::vector<Template>& secondList, std::vector<bool>& secondFlags);
    void CheckAndMergeEvent(std::string_view eventName, std::vector<Template>& list);
    engine::Routine C_SaveWarmUp(std::string gameData, int startIndex);
};
