// The shipped template folders, as the game loads them: every folder the loader and the special
// packs name is there and loads cleanly, new packs hold exactly the eight templates the new-pack
// rule needs, and no two templates anywhere share a name (names are what pairs two objects).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "board/ObjectLoader.h"
#include "board/ObjectTemplates.h"
#include "board/SpecialPack.h"
#include "boosters/TutorialManager.h"
#include "economy/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/HeadlessEngine.h"

using engine::GameObject;

namespace {

// Loads real folders through the same static loader as the game. LoadClean checks one folder by
// itself, and Register then compares its names with those of the folders registered before it in
// the same test.
class ShippedCatalogueTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        ObjectTemplates::ClearCache();  // the shipped assets, whatever an earlier test pointed at
    }
    /// Loads a folder, failing on any warning or error it logs.
    std::vector<GameObject*> LoadClean(std::string_view folder)
    {
        // The capture spans both Load and the builds below, so complaints from either step count.
        engine::LogCapture log;
        std::vector<GameObject*> list = ObjectTemplates::Load(folder);
        // Load leaves a mesh unbuilt until the first copy, so the checks below would find null
        // pointers without this.
        for (GameObject* t : list) ObjectTemplates::Build(t);
        for (const auto& line : log.Lines())
            EXPECT_LT(line.level, engine::LogLevel::Warning) << folder << ": " << line.text;
        for (GameObject* t : list) {
            auto* renderer = t->GetComponent<engine::MeshRenderer>();
            auto* collider = t->GetComponent<engine::physics::MeshCollider>();
            EXPECT_TRUE(renderer && renderer->mesh && !renderer->mesh->positions.empty()) << t->name();
            // A hull needs four vertices to enclose a volume. The pointer test comes first, so a
            // missing component is reported and not dereferenced.
            EXPECT_TRUE(collider && collider->hullVertexCount() >= 4) << t->name();
            EXPECT_TRUE(t->GetComponent<engine::Outline>()) << t->name();
        }
        return list;
    }
    void Register(const std::vector<GameObject*>& list, std::string_view folder)
    {
        for (GameObject* t : list) {
            // On a clash emplace keeps the old entry and returns it, which lets the message name
            // both folders.
            auto [it, fresh] = owners.emplace(t->name(), std::string(folder));
            EXPECT_TRUE(fresh) << t->name() << " is in both " << it->second << " and " << folder;
        }
    }
    // Maps a template's name to the folder that first brought it.
    std::map<std::string, std::string> owners;
};

TEST_F(ShippedCatalogueTest, EveryFolderLoadsCleanlyAndNamesAreUniqueAcrossTheCatalogue)
{
    // The base pack goes first, so that the size checked next counts its names alone.
    Register(LoadClean(ObjectLoader::BASE_PACK), ObjectLoader::BASE_PACK);
    EXPECT_GE(owners.size(), 60u) << "the base catalogue is large enough for the biggest levels' start";
    for (std::string_view folder : {ObjectLoader::BUTTERFLY_PACK, ObjectLoader::EGG_PACK, ObjectLoader::HALLOWEEN_PACK,
                                    ObjectLoader::CHRISTMAS_PACK, TutorialManager::TUTORIAL_FOLDER}) {
        std::vector<GameObject*> list = LoadClean(folder);
        EXPECT_FALSE(list.empty()) << folder;
        Register(list, folder);
    }
    // The tutorial needs a template for each of its pairs. The folder was loaded above, so this
    // returns the same list again.
    EXPECT_GE(ObjectTemplates::Load(TutorialManager::TUTORIAL_FOLDER).size(),
              static_cast<size_t>(TutorialManager::MAX_TUTORIAL_PAIRS));
    for (std::string_view folder : NewPackController::packNames) {
        std::vector<GameObject*> list = LoadClean(folder);
        EXPECT_EQ(list.size(), static_cast<size_t>(ObjectLoader::NEW_PACK_SIZE))
            << folder << ": a new pack is mixed into levels only when it holds exactly eight";
        Register(list, folder);
    }
    // These folders have no fixed size to meet. A folder already registered above would fail here,
    // because its names are taken.
    for (std::string_view folder : SpecialPack::SHIPPED_FOLDERS) Register(LoadClean(folder), folder);
}

TEST_F(ShippedCatalogueTest, TheSpecialPacksServeEggSpecialAndHeartLevels)
{
    auto* packs = scene().CreateGameObject("SpecialPack")->AddComponent<SpecialPack>();
    packs->LoadShippedPacks();
    // The checks below index into the packs, so a wrong count has to end the test.
    ASSERT_EQ(packs->PackCount(), 6);
    // Packs 0 to 4 need at least twelve templates each. The heart pack is held to another rule: it
    // must not be empty, and Heart must be its first entry.
    for (int p = 0; p <= 4; ++p)
        EXPECT_GE(packs->_packs[static_cast<size_t>(p)].objectList.size(), 12u) << "pack " << p;
    ASSERT_FALSE(packs->_packs[SpecialPack::HEART_PACK_INDEX].objectList.empty());
    EXPECT_EQ(packs->_packs[SpecialPack::HEART_PACK_INDEX].objectList[0]->name(), "Heart");
}

TEST_F(ShippedCatalogueTest, AnOldPlayersStartUpLoadsTwelvePacksWithoutComplaint)
{
    // The level has to be stored before the loader is added, because the loader chooses its packs
    // as it starts.
    engine::PreferenceStore::Current().SetInt("level", 30);
    engine::LogCapture log;
    ObjectLoader* loader = scene().CreateGameObject("ObjectLoader")->AddComponent<ObjectLoader>();
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("totalPack"), 12);
    const size_t base = ObjectTemplates::Load(ObjectLoader::BASE_PACK).size();
    // Twelve packs are the base pack and eleven new ones of eight templates, so 88 come on top of
    // the base.
    EXPECT_EQ(loader->prefabs.size(), base + 11 * 8);
    // The flags run parallel to the prefabs, one for each index.
    EXPECT_EQ(loader->prefabsSpawnFlags.size(), loader->prefabs.size());
    EXPECT_EQ(loader->tempPrefabs.size(), 8u);
    // Only the last pack loaded is held here. Comparing pointers works because Load returns the
    // same objects within a scene.
    EXPECT_EQ(loader->tempPrefabs, ObjectTemplates::Load("Pack12"));
}

}  // namespace
