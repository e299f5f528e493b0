// The 3D renderer: draws a scene through its camera into the bound framebuffer (the window's or an
// offscreen target), then hands over to the interface pass. A frame: shadow maps of the pile, the
// floor with soft contact shadows, every MeshRenderer lit and batched (one draw whatever its
// meshes), outlines, sparkles, then the interface. What lies still is drawn once into a layer that
// later frames copy; when some of it changes, only the part of the picture it touches is redrawn.
// Needs a current OpenGL ES 3.0 context; headers stay GL-free.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace engine::render {

/// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshGroups = 0;   ///< distinct meshes among the copies
    int instances = 0;    ///< mesh copies drawn
    int outlines = 0;
    int particles = 0;
    int stillInstances = 0;  ///< copies that came from the still layer instead of being drawn
    int layerBuilds = 0;     ///< 1 when some of the still layer was drawn again this frame
    int layerRects = 0;      ///< the rectangles of it drawn again (the whole layer is one)
    int layerRedrawn = 0;    ///< copies drawn into the still layer this frame
    int layerCrept = 0;      ///< of them, copies in the layer drawn again where they crept to
    int layerAdded = 0;      ///< copies drawn onto the still layer as they joined, nothing redrawn round them
    int crowdInstances = 0;  ///< moving copies drawn with their lighter mesh
    int fastInstances = 0;   ///< of them, the fast movers drawn with their lightest
    int movingTriangles = 0; ///< of triangles, those of the moving copies (lit and shadow casting)
    int layerTriangles = 0;  ///< of triangles, those drawn into the still layer and its shadow map
    // The main thread's CPU time of the passes (ms); a software driver's vertex work is in them.
    double prepareMs = 0;  ///< gathering the copies, their lighter meshes, the light, the outlines
    double layerMs = 0;    ///< the still layer kept up to date and copied into the frame
    double movingMs = 0;   ///< what moves: its shadow map, its shadows, contact shadows and copies
    double outlineMs = 0;  ///< outlines and sparkles
};

/// The look of the board: light, floor and shadows. Colours are as seen on screen (sRGB).
struct RenderSettings {
    /// Towards the key light: from above, a little in front (the bottom of a top-down view) and left.
    Vec3 toLight{-0.35f, 1.0f, -0.55f};
    Color lightColor{1.0f, 0.96f, 0.9f};
    Color skyColor{0.82f, 0.86f, 1.0f};      ///< ambient from above
    Color groundColor{0.62f, 0.56f, 0.6f};   ///< ambient from below
    float lightIntensity = 1.0f;
    float ambientIntensity = 0.62f;

    bool floor = true;
    float floorHeight = 0;
    Color floorColor{0.94f, 0.92f, 1.0f};     ///< a pale pastel that lets saturated objects pop
    Color floorEdgeColor{0.83f, 0.81f, 0.96f};///< outside the play area and in the vignette
    Color shadowColor{0.7f, 0.68f, 0.87f};     ///< what a fully shadowed floor multiplies by: never black
    float vignette = 0.28f;

    bool shadows = true;
    int shadowMapSize = 1024;
    bool contactShadows = true;

    /// Multiplies every Outline's width (pixels at 1); a large window may want thicker lines.
    float outlineScale = 1;

    /// Copies that have kept their pose for a while are drawn once into a still layer that each
    /// frame copies; off draws everything every frame (the same picture, at a higher cost).
    /// Copies join the layer a few at a time and leave it as soon as they move; only the part of
    /// the picture a change touches is drawn again.
    bool cacheStill = true;
    /// Multisampling of the still layer (clamped to what the driver offers).
    int stillLayerSamples = 4;

    /// Draws the camera's meshes over what the target already holds: only the depth inside the
    /// camera's pixel rect is cleared, and there is no floor, shadow, still layer or outline (an
    /// OverlayCamera's picture over the interface).
    bool overlay = false;

    bool operator==(const RenderSettings&) const = default;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders and buffers; needs a current ES 3.0 context. False (logged) on failure,
    /// after which Render only clears.
    bool Init();
    /// Draws the active scene through Camera::Main() into the bound framebuffer, (0, 0)–(width,
    /// height) in pixels, then calls uiPass. Without a camera it clears to the floor colour.
    void Render(int width, int height);
    void Render(Scene& scene, Camera* camera, int width, int height);
    /// Draws a small made-up board a few dozen times into the bound framebuffer (width × height,
    /// as the frames to come): a software driver then builds the code of every pass ahead, while
    /// the game loads, instead of in the first frames of a level. What it leaves there is
    /// overdrawn by the next frame; the interface pass is not called.
    void WarmUp(int width, int height);

    RenderSettings settings;
    /// The interface, drawn over the 3D picture into the same framebuffer. It starts with depth
    /// test, culling, scissor and blending off and the viewport on the whole picture, and may leave
    /// any GL state behind: the next frame sets up its own.
    std::function<void(int width, int height)> uiPass;

    const FrameStats& stats() const;
    /// Draws the still layer again at the next frame (after changing something it cannot see,
    /// such as a mesh's contents).
    void InvalidateStillLayer();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
