#include "board/ObjectTemplates.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/mesh/MeshBuilder.h"
#include "engine/mesh/MeshRecipe.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"

using engine::GameObject;
using engine::Log;

namespace {

// What a recipe turns into once per process: the mesh, and the hull its first collider built (held
// here so that a scene change, which destroys every collider, does not cost a rebuild). The mesh is
// built when the first copy of the template is made: a run uses a few of the catalogue's templates.
struct BuiltRecipe {
    std::string name;
    std::string path;
    std::shared_ptr<const engine::MeshRecipe> recipe;  // until the mesh is built
    engine::MeshPtr mesh;
    /// The points the collider's hull is built from: a few outermost points of the mesh keep the
    /// pile's contacts cheap (contact tests cost grows with the hull's points).
    engine::MeshPtr collision;
    std::shared_ptr<engine::physics::HullShape> hull;
};

// Templates whose mesh waits for their first copy.
struct Unbuilt {
    engine::WeakRef<GameObject> object;
    BuiltRecipe* built;
};
std::map<const GameObject*, Unbuilt>& UnbuiltTemplates()
{
    static std::map<const GameObject*, Unbuilt> unbuilt;
    return unbuilt;
}

struct SceneTemplates {
    engine::WeakRef<GameObject> holder;
    std::vector<engine::WeakRef<GameObject>> objects;  // one per BuiltRecipe, same order
};

// Keyed by the folder's full path, so a test that points the asset root elsewhere never meets
// meshes of another root.
std::map<std::string, std::vector<BuiltRecipe>>& MeshCache()
{
    static std::map<std::string, std::vector<BuiltRecipe>> cache;
    return cache;
}

std::map<std::string, SceneTemplates>& TemplateCache()
{
    static std::map<std::string, SceneTemplates> cache;
    return cache;
}

engine::WeakRef<GameObject>& HolderRef()
{
    static engine::WeakRef<GameObject> holder;
    return holder;
}

int gBuiltMeshes = 0;

// Far from the board: a copy keeps its template's local pose, so one that is shown before anyone
// places it appears out of sight rather than in the middle of the pile.
const engine::Vec3 PARKED_POSITION{1000, 0, 0};
/// Points of a template's collider hull.
constexpr int COLLIDER_POINTS = 24;

GameObject* Holder(engine::Scene& scene)
{
    engine::WeakRef<GameObject>& ref = HolderRef();
    if (GameObject* h = ref.Get(); h && h->scene() == &scene) return h;
    GameObject* h = scene.CreateGameObject(std::string(ObjectTemplates::HOLDER_NAME));
    h->SetActive(false);
    ref = h;
    return h;
}

std::vector<BuiltRecipe> BuildFolder(const std::string& relativeFolder)
{
    std::vector<BuiltRecipe> out;
    for (const engine::Resources::Entry& entry : engine::Resources::ListFolder(relativeFolder)) {
        std::filesystem::path file(entry.path);
        if (file.extension() != ".json") {
            Log::Warning(Log::Format("ObjectTemplates: ", entry.path, " is not a recipe (.json); skipped"));
            continue;
        }
        std::optional<std::string> text = engine::Resources::LoadFile(relativeFolder + "/" + file.filename().string());
        if (!text) {
            Log::Error(Log::Format("ObjectTemplates: cannot read ", entry.path, "; template skipped"));
            continue;
        }
        std::optional<engine::MeshRecipe> recipe = engine::ParseMeshRecipe(*text, entry.path);
        if (!recipe) {
            Log::Error(Log::Format("ObjectTemplates: broken recipe ", entry.path, "; template skipped"));
            continue;
        }
        // Recipes from the parser hold only parts that build, so no parts is the one empty mesh.
        if (recipe->parts.empty()) {
            Log::Error(Log::Format("ObjectTemplates: recipe ", entry.path, " builds an empty mesh; template skipped"));
            continue;
        }
        std::string name = recipe->name;
        out.push_back({std::move(name), entry.path, std::make_shared<const engine::MeshRecipe>(std::move(*recipe)),
                       nullptr, nullptr, nullptr});
    }
    return out;
}

void BuildMesh(BuiltRecipe& built)
{
    if (built.mesh || !built.recipe) return;
    engine::Mesh mesh = engine::BuildMesh(*built.recipe);
    built.recipe.reset();
    if (mesh.positions.empty() || mesh.indices.empty()) {
        // Parsed recipes always build something; this guards against a builder fault.
        Log::Error(Log::Format("ObjectTemplates: recipe ", built.path, " builds an empty mesh"));
        return;
    }
    mesh.name = built.name;
    ++gBuiltMeshes;
    engine::Mesh collision;
    collision.name = built.name;
    collision.positions = engine::ConvexHullPoints(mesh, COLLIDER_POINTS);
    built.mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
    built.collision = std::make_shared<const engine::Mesh>(std::move(collision));
}

void GiveMesh(GameObject* go, BuiltRecipe& built)
{
    BuildMesh(built);
    if (!built.mesh) return;
    go->GetComponent<engine::MeshRenderer>()->mesh = built.mesh;
    auto* collider = go->GetComponent<engine::physics::MeshCollider>();
    collider->SetMesh(built.collision);
    if (!built.hull) built.hull = collider->hull();
}

void BeforeCopy(const GameObject& original)
{
    auto& unbuilt = UnbuiltTemplates();
    auto it = unbuilt.find(&original);
    if (it == unbuilt.end()) return;
    Unbuilt entry = it->second;
    unbuilt.erase(it);
    // An entry of a destroyed template whose address came back names another object.
    if (GameObject* go = entry.object.Get(); go == &original) GiveMesh(go, *entry.built);
}

GameObject* MakeTemplate(GameObject* holder, BuiltRecipe& built)
{
    GameObject* go = holder->scene()->CreateGameObject(built.name, holder);
    // Inactive itself too, so that pool copies (which keep the template's active flag) start hidden
    // and the components never wake up on the template.
    go->SetActive(false);
    go->transform().SetLocalPosition(PARKED_POSITION);
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::Outline>();
    go->AddComponent<engine::physics::MeshCollider>();
    if (built.mesh) {
        GiveMesh(go, built);
    } else {
        static const bool hooked = (engine::Scene::SetBeforeInstantiate(BeforeCopy), true);
        (void)hooked;
        UnbuiltTemplates()[go] = {go, &built};
    }
    return go;
}

}  // namespace

std::vector<GameObject*> ObjectTemplates::Load(std::string_view folder)
{
    std::vector<GameObject*> result;
    engine::Scene* scene = engine::Scene::ActivePtr();
    if (!scene) {
        Log::Error(Log::Format("ObjectTemplates: no active scene to hold the templates of ", folder));
        return result;
    }
    if (folder.empty()) {
        Log::Error("ObjectTemplates: empty folder name");
        return result;
    }
    const std::string relative = std::string(OBJECTS_FOLDER) + "/" + std::string(folder);
    const std::string key = engine::Resources::Root() + "/" + relative;

    auto meshIt = MeshCache().find(key);
    if (meshIt == MeshCache().end()) {
        std::vector<BuiltRecipe> built = BuildFolder(relative);
        if (built.empty()) {
            // Not kept: a folder that is missing now is looked for again next time.
            Log::Warning(Log::Format("ObjectTemplates: no usable template in ", relative));
            return result;
        }
        meshIt = MeshCache().emplace(key, std::move(built)).first;
    }
    std::vector<BuiltRecipe>& recipes = meshIt->second;

    GameObject* holder = Holder(*scene);
    SceneTemplates& templates = TemplateCache()[key];
    if (templates.holder.Get() != holder) {
        // A new scene: forget the templates of the old ones that never got a copy.
        std::erase_if(UnbuiltTemplates(), [](const auto& entry) { return !entry.second.object.Get(); });
        templates.holder = holder;
        templates.objects.assign(recipes.size(), {});
    }
    result.reserve(recipes.size());
    for (size_t i = 0; i < recipes.size(); ++i) {
        GameObject* go = templates.objects[i].Get();
        if (!go) {
            // First use in this scene, or someone destroyed the template: make it (again).
            go = MakeTemplate(holder, recipes[i]);
            templates.objects[i] = go;
        }
        result.push_back(go);
    }
    return result;
}

void ObjectTemplates::Build(GameObject* templateObject)
{
    if (templateObject) BeforeCopy(*templateObject);
}

void ObjectTemplates::ClearCache()
{
    UnbuiltTemplates().clear();
    MeshCache().clear();
    TemplateCache().clear();
    HolderRef() = nullptr;
    gBuiltMeshes = 0;
}

int ObjectTemplates::BuiltMeshCount() { return gBuiltMeshes; }
