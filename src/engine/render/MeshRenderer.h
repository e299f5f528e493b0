// What a renderer draws for an object: its mesh (shared by every copy of a template) and a tint.
// Drawing itself lives in the renderer; these components are plain data so the game runs headless.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/RenderList.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshPtr mesh;
    Color tint = Color::White();  ///< multiplies the mesh's vertex colours; alpha below 1 blends
    bool castShadows = true;

    /// Renderers that are active and enabled, in every scene.
    static const std::vector<MeshRenderer*>& Active() { return RenderList<MeshRenderer>::Members(); }
    void OnEnable() override { _list.Join(this); }
    void OnDisable() override { _list.Leave(); }

private:
    RenderList<MeshRenderer> _list;
};

/// The mesh outline of a board piece: on/off, colour and width in pixels (0–8 in the game).
/// Changes show at the next drawn frame.
class Outline : public Cloneable<Outline> {
public:
    Outline() { SetEnabled(false); }  // pieces start with the outline off
    Color OutlineColor = {0.1f, 0.55f, 1.0f, 1.0f};
    float OutlineWidth = 0;

    /// Outlines that are switched on, on active objects, in every scene.
    static const std::vector<Outline*>& Active() { return RenderList<Outline>::Members(); }
    void OnEnable() override { _list.Join(this); }
    void OnDisable() override { _list.Leave(); }

private:
    RenderList<Outline> _list;
};

}  // namespace engine
