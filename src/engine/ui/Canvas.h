// A drawing layer of the user interface. A top-level canvas covers the window and lays its
// children out in a reference resolution (1080×1920 by default) scaled to the window, as a canvas
// scaler matching width or height would; a canvas inside another is a separate layer laid out by
// its RectTransform. Switching the component off hides the layer and everything under it.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Graphic;

class Canvas : public Cloneable<Canvas> {
public:
    Canvas() { Register(); }
    Canvas(const Canvas& o)
        : Cloneable(o), sortingOrder(o.sortingOrder), referenceResolution(o.referenceResolution),
          matchWidthOrHeight(o.matchWidthOrHeight)
    {
        Register();
    }
    ~Canvas() override;

    /// Higher layers draw over lower ones and get touches first; equal orders follow the hierarchy.
    int sortingOrder = 0;
    /// The layout size in units at which one unit is one pixel (top-level canvases only).
    Vec2 referenceResolution{1080, 1920};
    /// 0 scales by the window's width, 1 by its height, between them a blend of both (in log space).
    float matchWidthOrHeight = 0;

    /// Pixels per layout unit: that of the top-level canvas for a nested one.
    float scaleFactor() const;
    /// The layer's size in layout units (for a top-level canvas, the window divided by scaleFactor).
    Vec2 size() const;
    bool IsRootCanvas() const;
    /// The top-level canvas above (or this one).
    const Canvas* rootCanvas() const;

    /// For RectTransform: a top-level canvas's rectangle (about its centre) and its map to pixels.
    Rect RootRect() const;
    Mat4 RootMatrix() const;

    /// One layer as drawn: its graphics back to front (hierarchy order, parents before children).
    struct Layer {
        Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;
    };
    /// The enabled canvases of a scene bottom layer first, each with its active, enabled graphics.
    /// Graphics outside any canvas are not drawn.
    static std::vector<Layer> CollectLayers(const Scene& scene);
    /// CollectLayers(scene), kept from the last call on this thread while no hierarchy, activation
    /// or component changed (sorting orders are read again each time). Valid until the next call.
    static const std::vector<Layer>& CachedLayers(const Scene& scene);

private:
    void Register();
    float ComputeScaleFactor() const;
    mutable bool _warned = false;
    struct ScaleInputs {
        int width = 0, height = 0;
        Vec2 ref;
        float match = 0;
    };
    mutable bool _scaleKnown = false;
    mutable ScaleInputs _scaleFor;
    mutable float _scale = 1;
};

}  // namespace engine::ui
