// Object templates from their recipes (assets/objects/<Folder>/<Name>.json): one hidden scene object
// per recipe, holding the mesh renderer, the outline (off) and the convex collider that every copy
// made from it shares. Copies carry the template's name, which is what pairs two board pieces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

class ObjectTemplates {
public:
    ObjectTemplates() = delete;

    /// The asset subfolder that holds one folder per catalogue pack.
    static constexpr std::string_view OBJECTS_FOLDER = "objects";
    /// Name of the inactive scene object the templates hang under.
    static constexpr std::string_view HOLDER_NAME = "ObjectTemplates";

    /// The templates of one folder in file-name order, made in the active scene. The meshes and
    /// hulls are built once per process, when the first copy of a template is made (Instantiate
    /// asks for it); the template objects once per scene (a scene change destroys them, so the
    /// next call makes them again from the kept meshes). A recipe that is missing or broken is
    /// logged and left out; a missing folder gives an empty list.
    static std::vector<engine::GameObject*> Load(std::string_view folder);
    /// Builds a template's mesh and hull now if its first copy has not done so (tools, tests).
    static void Build(engine::GameObject* templateObject);

    /// Forgets the built meshes and the templates of every scene (tests that swap the asset root).
    static void ClearCache();
    /// How many recipes have been turned into meshes since the process started (or ClearCache).
    static int BuiltMeshCount();
};
