// A framebuffer of its own size to draw a frame into without a window: multisampled for smooth
// edges, resolved when read back. Needs a current ES 3.0 context (the window's or an offscreen one).
#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// (Re)creates the buffers; `samples` is clamped to what the driver offers (1 = no
    /// multisampling). False (logged) when the size is not positive or the driver refuses.
    bool Resize(int width, int height, int samples = 4);
    /// Binds it as the framebuffer to draw into, with the viewport on the whole of it.
    void Bind() const;
    /// The picture as RGBA bytes, rows from the top down (as image files store them).
    bool ReadPixels(std::vector<std::uint8_t>& rgba) const;

    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }

private:
    void Release();
    unsigned _drawFbo = 0, _colorRb = 0, _depthRb = 0;   // multisampled (or the only one)
    unsigned _resolveFbo = 0, _resolveRb = 0;            // single-sampled copy for reading
    int _width = 0, _height = 0, _samples = 1;
};

}  // namespace engine::render
