// The catalogue: what start-up loads and in which order, the template rule, the retirement of a new
// pack, the seasonal packs, and the pool warm-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CatalogueAssets.h"
#include "board/ObjectLoader.h"
#include "board/SpecialPack.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/physics/MeshCollider.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/GPoolManager.h"
#include "harness/HeadlessEngine.h"

using board_tests::CatalogueAssets;
using board_tests::Names;
using engine::DeviceClock;
using engine::GameObject;
using engine::PreferenceStore;

namespace {

using Names_t = std::vector<std::string>;

Names_t Concat(std::initializer_list<Names_t> parts)
{
    Names_t out;
    for (const Names_t& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Names_t Numbered(const std::string& prefix, int count)
{
    Names_t out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
    return out;
}

class ObjectLoaderTest : public testing_support::HeadlessEngineTest {
protected:
    void TearDown() override
    {
        DeviceClock::ClearOverride();
        HeadlessEngineTest::TearDown();
    }

    static void SetInt(std::string_view key, int value) { PreferenceStore::Current().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) { PreferenceStore::Current().SetString(key, value); }

    /// The base folder with `baseCount` templates and the packs Pack01..Pack<packs> with
    /// `perPack` each; the other start-up folders with a couple of templates.
    void StandardAssets(int baseCount = 10, int packs = 3, int perPack = 8)
    {
        assets.AddNumberedFolder("Pack00", "Base", baseCount);
        for (int p = 1; p <= packs; ++p) {
            std::string name = std::string("Pack") + (p < 10 ? "0" : "") + std::to_string(p);
            assets.AddNumberedFolder(name, "P" + std::to_string(p) + "x", perPack);
        }
        assets.AddFolder("Butterflies", {"Monarch", "Swallowtail"});
        assets.AddFolder("PackEggs", {"BlueEgg", "GoldEgg"});
        assets.AddFolder("PackHalloween", {"Bat", "Ghost", "Pumpkin"});
        assets.AddFolder("PackChristmas", {"Bauble", "Stocking"});
    }

    ObjectLoader* MakeLoader()
    {
        return scene().CreateGameObject("ObjectLoader")->AddComponent<ObjectLoader>();
    }

    /// Plain objects standing for templates (the rule only looks at which one it picks).
    std::vector<GameObject*> Objects(const std::string& prefix, int count)
    {
        std::vector<GameObject*> out;
        for (const std::string& n : Numbered(prefix, count)) out.push_back(scene().CreateGameObject(n));
        return out;
    }

    static size_t Parked(GameObject* t)
    {
        auto* pool = AFramework::GPoolManager::instance()->FindPool(t);
        return pool ? pool->ParkedCount() : 0;
    }

    /// Local time now, with no zone offset.
    static void LocalNowIs(int y, int mo, int d) { DeviceClock::SetOverride(DeviceClock::FromParts(y, mo, d, 12)); }

    CatalogueAssets assets;
};

// [SECTION] Start-up

TEST_F(ObjectLoaderTest, StartUpLoadsTheBaseThenUnlockedPacksAndKeepsTheNewestApart)
{
    StandardAssets();
    SetInt("level", 4);
    SetInt("totalPack", 3);
    ObjectLoader* loader = MakeLoader();

    EXPECT_EQ(Names(loader->prefabs), Concat({Numbered("Base", 10), Numbered("P1x", 8), Numbered("P2x", 8)}));
    EXPECT_EQ(Names(loader->tempPrefabs), Numbered("P3x", 8));
    EXPECT_EQ(loader->prefabsSpawnFlags, std::vector<bool>(26, false));
    EXPECT_EQ(Names(loader->butterflyPrefabs), (Names_t{"Monarch", "Swallowtail"}));
    EXPECT_EQ(Names(loader->eggPrefabs), (Names_t{"BlueEgg", "GoldEgg"}));
    EXPECT_EQ(Names(loader->halloweenPrefabs), (Names_t{"Bat", "Ghost", "Pumpkin"}));
    EXPECT_EQ(loader->halloweenPrefabsTemp, loader->halloweenPrefabs);
    EXPECT_EQ(loader->halloweenPrefabsSpawnFlags, std::vector<bool>(3, false));
    EXPECT_EQ(Names(loader->christmasPrefabsTemp), (Names_t{"Bauble", "Stocking"}));
    EXPECT_EQ(loader->christmasPrefabsSpawnFlags, std::vector<bool>(2, false));
    EXPECT_TRUE(loader->eventObjectPrefabs.empty()) << "no event is unlocked";

    // A folder already in the catalogue adds nothing.
    loader->UpdatePrefabs("Pack01");
    EXPECT_EQ(loader->prefabs.size(), 26u);
    EXPECT_EQ(loader->prefabsSpawnFlags.size(), 26u);
}

TEST_F(ObjectLoaderTest, PackCountOfNewAndOldPlayersAndTheUnlockOrderOfPacks23And24)
{
    engine::LogCapture quiet;  // only the base and pack folders exist here
    assets.AddNumberedFolder("Pack00", "Base", 4);
    for (int p = 1; p <= 25; ++p) assets.AddFolder("Pack" + std::string(p < 10 ? "0" : "") + std::to_string(p),
                                                  {"Only" + std::to_string(p)});
    struct Case {
        int level;
        int storedPacks;  // -1: never stored
        int expectedPacks;
        Names_t tail;  // the last catalogue names, then the new pack
        Names_t temp;
    };
    const Case cases[] = {
        {0, -1, 0, {"Base03"}, {}},
        {7, -1, 12, {"Only10", "Only11"}, {"Only12"}},
        {0, 25, 25, {"Only22", "Only24", "Only23"}, {"Only25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", stored packs " << c.storedPacks);
        PreferenceStore::Current().DeleteAll();
        SetInt("level", c.level);
        if (c.storedPacks >= 0) SetInt("totalPack", c.storedPacks);
        ObjectLoader* loader = MakeLoader();
        EXPECT_EQ(PreferenceStore::Current().GetInt("totalPack", -1), c.expectedPacks);
        ASSERT_EQ(loader->prefabs.size(), 4u + static_cast<size_t>(std::max(0, c.expectedPacks - 1)));
        Names_t names = Names(loader->prefabs);
        EXPECT_EQ(Names_t(names.end() - static_cast<long>(c.tail.size()), names.end()), c.tail);
        EXPECT_EQ(Names(loader->tempPrefabs), c.temp);
    }
}

// [SECTION] The template rule

class TemplateRuleTest : public ObjectLoaderTest {
protected:
    void SetUp() override
    {
        ObjectLoaderTest::SetUp();
        engine::LogCapture quiet;  // no asset folders: start-up warns about each
        loader = MakeLoader();
        loader->prefabs = Objects("Cat", 20);
        loader->prefabsSpawnFlags.assign(20, false);
        auto* packs = scene().CreateGameObject("SpecialPack")->AddComponent<SpecialPack>();
        for (int p = 0; p < 6; ++p) packs->_packs.push_back({"Special" + std::to_string(p), Objects("S" + std::to_string(p) + "x", 12)});
        loader->_specialPack = packs;
    }
    ObjectLoader* loader = nullptr;
};

TEST_F(TemplateRuleTest, ANewPackOfEightServesTheFirstEightPairIndices)
{
    loader->tempPrefabs = Objects("New", 8);
    for (int i = 0; i <= 7; ++i) {
        int stored = -1;
        EXPECT_EQ(loader->TemplateFor(i, 5, -1, &stored), loader->tempPrefabs[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(stored, i);
    }
    EXPECT_EQ(loader->TemplateFor(8, 5, -1), loader->prefabs[13]) << "(8 + 5) mod 20";
    EXPECT_EQ(loader->TemplateFor(20, 5, -1), loader->prefabs[5]) << "(20 + 5) mod 20";
    EXPECT_EQ(loader->TemplateFor(3, 1000003, -1), loader->tempPrefabs[3]) << "the start index does not move the new pack";
    EXPECT_EQ(loader->TemplateFor(8, 1000003, -1), loader->prefabs[11]) << "(8 + 1000003) mod 20";
}

TEST_F(TemplateRuleTest, ANewPackOfAnyOtherSizeIsNotUsed)
{
    for (int size : {7, 9}) {
        loader->tempPrefabs = Objects("New" + std::to_string(size) + "x", size);
        EXPECT_EQ(loader->TemplateFor(0, 5, -1), loader->prefabs[5]) << size;
        EXPECT_EQ(loader->TemplateFor(6, 5, -1), loader->prefabs[11]) << size;
    }
}

TEST_F(TemplateRuleTest, ASpecialLevelOfThirtyPairsCyclesThroughItsTwelveTemplates)
{
    loader->tempPrefabs = Objects("New", 8);  // ignored by special levels
    std::map<GameObject*, int> uses;
    std::map<GameObject*, int> storedOf;
    for (int i = 0; i < 30; ++i) {
        int stored = -1;
        GameObject* t = loader->TemplateFor(i, 5, 2, &stored);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, loader->_specialPack->_packs[2].objectList[static_cast<size_t>(i % 12)]);
        EXPECT_EQ(stored, i % 12);
        ++uses[t];
        // Two pair indices drawing one template must also share the stored index, or the pair count
        // (indices) and the match (names) would disagree.
        auto [it, fresh] = storedOf.emplace(t, stored);
        EXPECT_TRUE(fresh || it->second == stored) << t->name();
    }
    EXPECT_EQ(uses.size(), 12u);
    for (auto [t, n] : uses) EXPECT_TRUE(n == 2 || n == 3) << t->name() << " used " << n << " times";
}

TEST_F(TemplateRuleTest, PackIndicesOutsideTheSpecialPacksFallBackToTheCatalogue)
{
    for (int p : {-1, 6, 42, -7}) {
        int stored = -1;
        EXPECT_EQ(loader->TemplateFor(14, 5, p, &stored), loader->prefabs[19]) << p;
        EXPECT_EQ(stored, 14) << p;
    }
    // So do all packs when the scene gave none.
    loader->_specialPack = nullptr;
    EXPECT_EQ(loader->TemplateFor(14, 5, 2), loader->prefabs[19]);
}

TEST_F(TemplateRuleTest, AnEmptySpecialPackOrCatalogueIsLoggedNotACrash)
{
    loader->_specialPack->_packs[3].objectList.clear();
    engine::LogCapture log;
    int stored = -1;
    EXPECT_EQ(loader->TemplateFor(4, 0, 3, &stored), loader->prefabs[4]);
    EXPECT_EQ(stored, 4);
    EXPECT_TRUE(log.Contains("special pack 3", engine::LogLevel::Error));

    loader->prefabs.clear();
    EXPECT_EQ(loader->TemplateFor(9, 0, -1), nullptr);
    EXPECT_TRUE(log.Contains("no template", engine::LogLevel::Error));
}

// [SECTION] The newest pack

TEST_F(ObjectLoaderTest, TheNewPackRetiresAtTheFirstLevelStartMoreThanFiveLevelsAfterItsUnlock)
{
    StandardAssets(10, 2);
    struct Case {
        int level;
        int nearest;  // -1000: never stored (reads -10)
        bool retired;
    };
    // A stored level below 0 reads as 0, so it retires the pack as level 0 does.
    const Case cases[] = {{25, 20, false}, {26, 20, true}, {20, 20, false}, {0, -1000, true}, {-5, -1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", unlocked at " << c.nearest);
        PreferenceStore::Current().DeleteAll();
        SetInt("totalPack", 2);
        ObjectLoader* loader = MakeLoader();
        SetInt("level", c.level);
        if (c.nearest != -1000) SetInt("NearestLevelUnlockPack", c.nearest);

        loader->CheckAndMergePrefabsAndTempPrefabs(true);
        if (c.retired) {
            EXPECT_EQ(Names(loader->prefabs), Concat({Numbered("Base", 10), Numbered("P1x", 8), Numbered("P2x", 8)}));
            EXPECT_TRUE(loader->tempPrefabs.empty());
            EXPECT_EQ(loader->prefabsSpawnFlags, std::vector<bool>(26, false));
        } else {
            EXPECT_EQ(loader->prefabs.size(), 18u);
            EXPECT_EQ(Names(loader->tempPrefabs), Numbered("P2x", 8));
        }
        // Nothing happens twice.
        loader->CheckAndMergePrefabsAndTempPrefabs(true);
        EXPECT_EQ(loader->prefabs.size(), c.retired ? 26u : 18u);
    }
}

TEST_F(ObjectLoaderTest, ANewUnlockRetiresThePreviousNewPackFirst)
{
    StandardAssets(10, 2);
    SetInt("totalPack", 1);
    ObjectLoader* loader = MakeLoader();
    ASSERT_EQ(Names(loader->tempPrefabs), Numbered("P1x", 8));
    loader->UpDateTempPrefabs("Pack02");
    EXPECT_EQ(Names(loader->prefabs), Concat({Numbered("Base", 10), Numbered("P1x", 8)}));
    EXPECT_EQ(loader->prefabsSpawnFlags.size(), 18u);
    EXPECT_EQ(Names(loader->tempPrefabs), Numbered("P2x", 8));
}

// [SECTION] Seasonal packs

TEST_F(ObjectLoaderTest, ARunningEventIsWarmedAndKeptApartThenJoinsTheCatalogueAfterItsEnd)
{
    StandardAssets(10, 0);
    SetString("Halloween_2021", "10/31/2021 11:59:59 PM,spooky");
    LocalNowIs(2021, 10, 20);
    ObjectLoader* loader = MakeLoader();

    EXPECT_EQ(Names(loader->prefabs), Numbered("Base", 10));
    EXPECT_EQ(loader->eventObjectPrefabs, loader->halloweenPrefabs);
    EXPECT_EQ(loader->eventObjectPrefabsTemp, loader->halloweenPrefabsTemp);
    // One seasonal template a frame; the first inside start-up.
    EXPECT_EQ(loader->halloweenPrefabsSpawnFlags, (std::vector<bool>{true, false, false}));
    RunFrames(3);
    EXPECT_EQ(loader->halloweenPrefabsSpawnFlags, (std::vector<bool>{true, true, true}));
    for (GameObject* t : loader->halloweenPrefabsTemp) EXPECT_EQ(Parked(t), 3u) << t->name();
    EXPECT_EQ(loader->christmasPrefabsSpawnFlags, (std::vector<bool>{false, false})) << "Christmas is not unlocked";

    // Level starts during the event add nothing twice.
    loader->CheckAndMergePrefabsAndTempPrefabs(true);
    RunFrames(2);
    EXPECT_EQ(loader->eventObjectPrefabs.size(), 3u);
    EXPECT_EQ(loader->eventObjectPrefabsTemp.size(), 3u);
    for (GameObject* t : loader->halloweenPrefabsTemp) EXPECT_EQ(Parked(t), 3u) << t->name();

    LocalNowIs(2021, 11, 1);
    std::vector<GameObject*> halloween = loader->halloweenPrefabs;
    loader->CheckAndMergePrefabsAndTempPrefabs(false);
    EXPECT_EQ(Names(loader->prefabs), Concat({Numbered("Base", 10), {"Bat", "Ghost", "Pumpkin"}}));
    EXPECT_EQ(std::vector<GameObject*>(loader->prefabs.end() - 3, loader->prefabs.end()), halloween);
    EXPECT_EQ(loader->prefabsSpawnFlags, std::vector<bool>(13, false));
    EXPECT_TRUE(loader->halloweenPrefabs.empty());
    EXPECT_EQ(loader->halloweenPrefabsTemp.size(), 3u) << "the second list stays";
    loader->CheckAndMergePrefabsAndTempPrefabs(false);
    EXPECT_EQ(loader->prefabs.size(), 13u) << "merged once";
}

TEST_F(ObjectLoaderTest, AFinishedChristmasJoinsOnlyWhenTheLevelStartAsksForIt)
{
    StandardAssets(10, 0);
    SetString("Christmas_2021", "12/26/2021");
    LocalNowIs(2022, 1, 5);
    ObjectLoader* loader = MakeLoader();
    EXPECT_EQ(loader->prefabs.size(), 10u) << "start-up merges only Halloween";
    EXPECT_TRUE(loader->eventObjectPrefabs.empty()) << "an event that is over is not collected";
    EXPECT_EQ(loader->eventObjectPrefabsTemp, loader->christmasPrefabsTemp);

    loader->CheckAndMergePrefabsAndTempPrefabs(false);
    EXPECT_EQ(loader->prefabs.size(), 10u);
    loader->CheckAndMergePrefabsAndTempPrefabs(true);
    EXPECT_EQ(Names(loader->prefabs), Concat({Numbered("Base", 10), {"Bauble", "Stocking"}}));
    EXPECT_TRUE(loader->christmasPrefabs.empty());
}

TEST_F(ObjectLoaderTest, AnUnlockedEventWithAnUnreadableDateJoinsTheCatalogueAtStartUp)
{
    StandardAssets(10, 0);
    SetString("Halloween_2021", "31/10/2021,spooky");
    LocalNowIs(2021, 10, 20);
    engine::LogCapture log;
    ObjectLoader* loader = MakeLoader();
    EXPECT_EQ(Names(loader->prefabs), Concat({Numbered("Base", 10), {"Bat", "Ghost", "Pumpkin"}}));
    EXPECT_TRUE(loader->halloweenPrefabs.empty());
    EXPECT_TRUE(loader->eventObjectPrefabs.empty());
    EXPECT_TRUE(log.Contains("Halloween_2021", engine::LogLevel::Warning));
}

// [SECTION] Pool warm-ups

TEST_F(ObjectLoaderTest, AWarmUpLeavesThreeParkedCopiesSharingNameAndHull)
{
    StandardAssets(3, 0);
    ObjectLoader* loader = MakeLoader();
    GameObject* t = loader->prefabs[1];
    loader->PreSpawnPrefab(t);
    loader->PreSpawnPrefab(t);  // a second warm-up reuses them
    auto* pool = AFramework::GPoolManager::instance()->FindPool(t);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ParkedCount(), 3u);
    EXPECT_EQ(pool->SpawnedCount(), 0u);

    const void* hull = t->GetComponent<engine::physics::MeshCollider>()->hullId();
    std::vector<GameObject*> copies;
    for (int k = 0; k < 3; ++k) copies.push_back(AFramework::GPoolManager::instance()->Spawn(t));
    EXPECT_EQ(pool->ParkedCount(), 0u) << "all three came from the pool";
    for (GameObject* c : copies) {
        EXPECT_NE(c, t);
        EXPECT_EQ(c->name(), t->name());
        EXPECT_EQ(c->GetComponent<engine::physics::MeshCollider>()->hullId(), hull);
        EXPECT_EQ(c->transform().position(), ObjectLoader::SpawnPosition) << "parked far away";
    }

    engine::LogCapture log;
    loader->PreSpawnPrefab(nullptr);
    EXPECT_TRUE(log.Contains("missing template", engine::LogLevel::Error));
}

TEST_F(ObjectLoaderTest, SpawnPrefabsAsyncSkipsWarmedTemplatesAndPausesAfterEachBatch)
{
    StandardAssets(4, 0);
    ObjectLoader* loader = MakeLoader();
    std::vector<GameObject*> list = loader->prefabs;
    std::vector<bool> flags = {false, false, false, true};
    loader->PreSpawnPrefabsByStartIndex(&list, &flags, 2, 2, 3);
    // From index 2: 2, (3 is warmed), 0 — then a frame's pause — then 1.
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(Parked(list[2]), 3u);
    EXPECT_EQ(Parked(list[1]), 0u);
    RunFrame();
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Parked(list[3]), 0u) << "a set flag is never warmed again";

    // -1 templates per loop means all at once; the count caps the work.
    std::vector<bool> none(4, false);
    loader->PreSpawnPrefabsByStartIndex(&list, &none, 0, -1, 2);
    EXPECT_EQ(none, (std::vector<bool>{true, true, false, false}));
}

class SaveWarmUpTest : public ObjectLoaderTest {
protected:
    static std::string Board(const std::vector<std::string>& entries)
    {
        std::string s = "{\"timeToComplete\":3.5,\"remainTime\":80,\"maxTime\":120,\"starCount\":2,\"dragableObjs\":[";
        for (size_t k = 0; k < entries.size(); ++k) s += (k ? "," : "") + entries[k];
        return s + "]}";
    }
    static std::string Entry(int index)
    {
        return "{\"posx\":1,\"posy\":2,\"posz\":3,\"rotx\":0,\"roty\":90,\"rotz\":0,\"index\":" + std::to_string(index) +
               ",\"fromSpecificPack\":false,\"fromSpecificPackIndex\":-1}";
    }
};

TEST_F(SaveWarmUpTest, TheSavedBoardsTemplatesAreWarmedOneEntryAFrame)
{
    StandardAssets(10, 0);
    SetInt("startIndex", 2);
    SetString("gameData", Board({Entry(3), Entry(0), Entry(3), "{\"posx\":1}"}));
    ObjectLoader* loader = MakeLoader();

    // Entry 0 (index 3 → template 5) inside start-up.
    EXPECT_EQ(Parked(loader->prefabs[5]), 3u);
    EXPECT_EQ(Parked(loader->prefabs[2]), 0u);
    RunFrame();
    EXPECT_EQ(Parked(loader->prefabs[2]), 3u) << "entry 1: index 0 → template 2";
    RunFrames(3);
    std::vector<bool> expected(10, false);
    expected[2] = expected[5] = true;  // an entry without an index reads as index 0
    EXPECT_EQ(loader->prefabsSpawnFlags, expected);
    EXPECT_EQ(Parked(loader->prefabs[5]), 3u) << "the same template twice still leaves three";
}

TEST_F(SaveWarmUpTest, AtMostTwentyEntriesAreWarmed)
{
    StandardAssets(30, 0);
    std::vector<std::string> entries;
    for (int i = 0; i < 25; ++i) entries.push_back(Entry(i));
    SetString("gameData", Board(entries));
    ObjectLoader* loader = MakeLoader();
    RunFrames(30);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(loader->prefabsSpawnFlags[static_cast<size_t>(i)], i < 20) << i;
}

TEST_F(SaveWarmUpTest, NewPackTemplatesAreWarmedWithoutCatalogueFlags)
{
    StandardAssets(10, 1);
    SetInt("totalPack", 1);
    SetString("gameData", Board({Entry(2), Entry(9)}));
    ObjectLoader* loader = MakeLoader();
    RunFrames(3);
    EXPECT_EQ(Parked(loader->tempPrefabs[2]), 3u);
    std::vector<bool> expected(10, false);
    expected[9] = true;  // index 9 is past the new pack: catalogue template (9 + 0) mod 10
    EXPECT_EQ(loader->prefabsSpawnFlags, expected);
}

TEST_F(SaveWarmUpTest, AnIndexOutOfRangeIsBroughtWithinItAsTheRestoreReadsIt)
{
    // Converting 1e300 to an int was undefined: the index is clamped to 0 … 100000 first.
    StandardAssets(10, 0);
    SetInt("startIndex", 3);
    SetString("gameData", Board({"{\"index\":1e300}", "{\"index\":-1e300}", "{\"index\":100007}"}));
    ObjectLoader* loader = MakeLoader();
    RunFrames(4);
    std::vector<bool> expected(10, false);
    expected[3] = true;  // 100000 + 3 and 0 + 3, mod 10
    EXPECT_EQ(loader->prefabsSpawnFlags, expected);
}

TEST_F(SaveWarmUpTest, ABoardThatDoesNotParseIsLoggedAndSkipped)
{
    StandardAssets(10, 0);
    SetString("gameData", "{\"dragableObjs\":[{\"index\":");
    engine::LogCapture log;
    ObjectLoader* loader = MakeLoader();
    RunFrames(2);
    EXPECT_TRUE(log.Contains("does not parse", engine::LogLevel::Error));
    EXPECT_EQ(loader->prefabsSpawnFlags, std::vector<bool>(10, false));
}

}  // namespace
