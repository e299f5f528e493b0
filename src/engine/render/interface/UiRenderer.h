// The user-interface pass: draws every enabled canvas of a scene over whatever is in the bound
// framebuffer (the 3D pass first), bottom layer first, each layer's graphics in hierarchy order.
// Images resolve their sprite by name (SpriteLibrary.h); texts draw in the game's font with their
// colour runs and outline or shadow effect. Group alpha, rect masks (as scissor rectangles),
// rotation and scale from the transforms, fills, and the pressed and disabled looks of buttons
// are honoured. Light labels that ask for no effect get the look's soft dark edge: an outline in a
// deep shade of the button or badge right under them, or a drop shadow on large titles (a clear
// effectColor turns this off).
//
// Layout follows engine::Screen (as the UI toolkit does); Draw's size is the target's size in
// pixels and should match it. Needs an OpenGL ES 3.0 context current on the calling thread for
// Init, Draw and Shutdown. GL headers stay inside the implementation.
#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace engine::render {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Creates the shader, buffers and atlases. False (with an error logged) when the context
    /// cannot compile the shader; Draw then does nothing.
    bool Init();
    bool initialized() const;
    /// Draws the scene's canvases into the bound framebuffer of `width` × `height` pixels.
    /// Leaves blending, scissor and depth testing off.
    void Draw(const Scene& scene, int width, int height);
    /// Draws only the layers whose sorting order lies in [minOrder, maxOrder] (the frame draws
    /// an overlay camera's picture between two such slices).
    void Draw(const Scene& scene, int width, int height, int minOrder, int maxOrder);
    /// Frees the GL objects; safe to call twice, and before Init.
    void Shutdown();

    struct Stats {
        int layers = 0;
        int quads = 0;
        int drawCalls = 0;
    };
    /// What the last Draw did.
    const Stats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::render
