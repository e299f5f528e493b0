// A camera whose picture goes over the interface: the frame draws the canvas layers up to
// `aboveSortingOrder`, then this camera's view into its pixel rect (depth cleared there, no floor,
// no shadows), then the higher layers. A popup shows real 3D objects this way, above its dimmed
// backdrop and panel. Needs a Camera on the same object; plain data, so the game runs headless.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderList.h"

namespace engine {

class OverlayCamera : public Cloneable<OverlayCamera> {
public:
    /// The sorting order of the highest canvas layer drawn under this camera's picture.
    int aboveSortingOrder = 0;

    /// Overlay cameras that are active and enabled, in every scene.
    static const std::vector<OverlayCamera*>& Active() { return RenderList<OverlayCamera>::Members(); }
    void OnEnable() override { _list.Join(this); }
    void OnDisable() override { _list.Leave(); }

private:
    RenderList<OverlayCamera> _list;
};

}  // namespace engine
