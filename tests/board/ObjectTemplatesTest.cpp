// Templates made from recipe folders: what each holds, what is skipped, and what is built only once.
#include <gtest/gtest.h>

#include "CatalogueAssets.h"
#include "board/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "harness/HeadlessEngine.h"

using board_tests::CatalogueAssets;
using board_tests::Names;
using engine::GameObject;

namespace {

// GoogleTest makes a new fixture object for each test, so the assets start afresh and a test sees
// just the folders it adds itself.
class ObjectTemplatesTest : public testing_support::HeadlessEngineTest {
protected:
    CatalogueAssets assets;
};

TEST_F(ObjectTemplatesTest, OneHiddenTemplatePerRecipeInFileOrderNamedByTheRecipe)
{
    // Pear is given before Apple on purpose: the list must come back in file order, not in the
    // order of adding.
    assets.AddFolder("Fruits", {"Pear", "Apple"});
    // The file name is not the template's name: the recipe's is.
    assets.AddFile("Fruits", "Cherry.json", CatalogueAssets::Recipe("RedCherry"));

    std::vector<GameObject*> list = ObjectTemplates::Load("Fruits");
    // Cherry.json sorts between Apple and Pear, so RedCherry is second. Sorted by template name it
    // would come last, after Pear, so this order tells the two rules apart.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Apple", "RedCherry", "Pear"}));
    for (GameObject* t : list) {
        SCOPED_TRACE(t->name());
        EXPECT_FALSE(t->activeInHierarchy());
        EXPECT_FALSE(t->activeSelf()) << "copies keep the template's flag and must start hidden";
        // The first copy builds the mesh and hull, on the template too.
        GameObject* copy = scene().Instantiate(*t);
        auto* renderer = t->GetComponent<engine::MeshRenderer>();
        auto* collider = t->GetComponent<engine::physics::MeshCollider>();
        auto* outline = t->GetComponent<engine::Outline>();
        // The lines below dereference these three pointers, so a missing component has to end the
        // test here.
        ASSERT_TRUE(renderer && collider && outline);
        ASSERT_TRUE(renderer->mesh);
        ASSERT_TRUE(copy->GetComponent<engine::MeshRenderer>());
        // This compares pointers, not geometry: a copy shares the template's mesh, so many copies
        // cost one mesh.
        EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->mesh, renderer->mesh);
        ASSERT_TRUE(copy->GetComponent<engine::physics::MeshCollider>());
        EXPECT_EQ(copy->GetComponent<engine::physics::MeshCollider>()->hullId(), collider->hullId());
        EXPECT_FALSE(renderer->mesh->positions.empty());
        // The collider hulls a few outermost points of the drawn mesh, never more than it.
        ASSERT_TRUE(collider->sharedMesh());
        // At most 24 points may go into the hull, however detailed the drawn mesh is.
        EXPECT_LE(collider->sharedMesh()->positions.size(), 24u);
        engine::Vec3 lo, hi, clo, chi;
        renderer->mesh->Bounds(lo, hi);
        collider->sharedMesh()->Bounds(clo, chi);
        // On each axis the collider's box must lie within the drawn box. The 1e-4 allows for float
        // rounding when points are taken over.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(clo[k], lo[k] - 1e-4f);
            EXPECT_LE(chi[k], hi[k] + 1e-4f);
        }
        // Four points are the fewest that can enclose a volume.
        EXPECT_GE(collider->hullVertexCount(), 4);
        EXPECT_FALSE(outline->enabled());
        // Far from the board, and so is a copy until someone places it.
        EXPECT_GT(t->transform().position().x, 500.0f);
        EXPECT_GT(copy->transform().position().x, 500.0f);
        EXPECT_EQ(copy->name(), t->name());
        EXPECT_FALSE(copy->activeSelf());
    }
}

TEST_F(ObjectTemplatesTest, BrokenRecipesAndOtherFilesAreLoggedAndSkipped)
{
    assets.AddFolder("Mixed", {"Good"});
    assets.AddFile("Mixed", "Broken.json", "{\"name\": \"Broken\", \"parts\": [");
    assets.AddFile("Mixed", "NoParts.json", "{\"name\": \"NoParts\", \"parts\": []}");
    assets.AddFile("Mixed", "notes.txt", "not a recipe");

    // The capture is opened before Load, because the lines it looks for are written while the
    // folder is read.
    engine::LogCapture log;
    // Three files fail in different ways and Good still loads. Broken.json is cut off in the
    // middle of its JSON, NoParts.json parses but has nothing to build, and notes.txt is not JSON
    // by name, which earns a warning and not an error.
    EXPECT_EQ(Names(ObjectTemplates::Load("Mixed")), (std::vector<std::string>{"Good"}));
    EXPECT_TRUE(log.Contains("Broken.json", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("NoParts.json", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("notes.txt", engine::LogLevel::Warning));
}

TEST_F(ObjectTemplatesTest, MissingFolderGivesNothingWithAWarning)
{
    engine::LogCapture log;
    EXPECT_TRUE(ObjectTemplates::Load("NoSuchPack").empty());
    EXPECT_TRUE(log.Contains("NoSuchPack", engine::LogLevel::Warning));
    // Made later, the folder is found then.
    assets.AddFolder("NoSuchPack", {"Late"});
    // An empty result for a missing folder must not be remembered, or this second Load would still
    // give nothing.
    EXPECT_EQ(Names(ObjectTemplates::Load("NoSuchPack")), (std::vector<std::string>{"Late"}));
}

TEST_F(ObjectTemplatesTest, AFolderIsBuiltOncePerProcessAndItsTemplatesOncePerScene)
{
    assets.AddFolder("Pack", {"A", "B"});
    // The count belongs to the process and may already include meshes from earlier tests, so the
    // checks below use differences from this value.
    const int before = ObjectTemplates::BuiltMeshCount();
    std::vector<GameObject*> first = ObjectTemplates::Load("Pack");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(ObjectTemplates::BuiltMeshCount(), before) << "a template's mesh waits for its first copy";
    EXPECT_FALSE(first[0]->GetComponent<engine::MeshRenderer>()->mesh);
    GameObject* copy = scene().Instantiate(*first[0]);
    scene().Instantiate(*first[0]);
    // The template already has its mesh from the first copy, so neither the second copy nor this
    // call may raise the count.
    ObjectTemplates::Build(first[0]);
    EXPECT_EQ(ObjectTemplates::BuiltMeshCount(), before + 1) << "one build for the first template's copies";
    EXPECT_FALSE(first[1]->GetComponent<engine::MeshRenderer>()->mesh);
    // Build also works without a copy being made, and takes the count from before + 1 to before +
    // 2.
    ObjectTemplates::Build(first[1]);
    EXPECT_TRUE(first[1]->GetComponent<engine::MeshRenderer>()->mesh);
    const int built = ObjectTemplates::BuiltMeshCount();
    EXPECT_EQ(built, before + 2);
    EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->mesh, first[0]->GetComponent<engine::MeshRenderer>()->mesh);
    // Plain addresses are noted here because the scene change below destroys the objects they are
    // read from.
    const auto* mesh = first[0]->GetComponent<engine::MeshRenderer>()->mesh.get();
    const void* hull = first[0]->GetComponent<engine::physics::MeshCollider>()->hullId();

    EXPECT_EQ(ObjectTemplates::Load("Pack"), first) << "same scene: the same objects";
    EXPECT_EQ(ObjectTemplates::BuiltMeshCount(), built);

    // A scene change destroys every object, templates included.
    scene().UnloadNonPersistent();
    // From here on the pointers in first refer to destroyed objects and must not be dereferenced.
    scene().FlushDestroyed();
    std::vector<GameObject*> again = ObjectTemplates::Load("Pack");
    ASSERT_EQ(Names(again), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(again[0]->IsAlive());
    EXPECT_EQ(ObjectTemplates::BuiltMeshCount(), built) << "meshes are kept across scenes";
    EXPECT_TRUE(again[1]->GetComponent<engine::MeshRenderer>()->mesh) << "and given to the new templates at once";
    // The objects are new but the address is the old one, so the mesh was handed over and not
    // built again with equal content.
    EXPECT_EQ(again[0]->GetComponent<engine::MeshRenderer>()->mesh.get(), mesh);
    EXPECT_EQ(again[0]->GetComponent<engine::physics::MeshCollider>()->hullId(), hull) << "so is the hull";
}

TEST_F(ObjectTemplatesTest, ADestroyedTemplateIsMadeAgain)
{
    assets.AddFolder("Pack", {"A", "B"});
    std::vector<GameObject*> first = ObjectTemplates::Load("Pack");
    // After this call first[1] is dead, while first[0] stays alive and can still be compared.
    scene().DestroyImmediate(first[1]);
    std::vector<GameObject*> again = ObjectTemplates::Load("Pack");
    ASSERT_EQ(again.size(), 2u);
    // Only the lost entry is replaced: the survivor is the same object, and B returns to its old
    // place in the list.
    EXPECT_EQ(again[0], first[0]);
    EXPECT_TRUE(again[1]->IsAlive());
    EXPECT_EQ(again[1]->name(), "B");
}

}  // namespace
