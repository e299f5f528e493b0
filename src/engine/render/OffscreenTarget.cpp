#include "engine/render/OffscreenTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::render {

OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Release()
{
    if (_drawFbo) glDeleteFramebuffers(1, &_drawFbo);
    if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
    GLuint rbs[] = {_colorRb, _depthRb, _resolveRb};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    _drawFbo = _resolveFbo = _colorRb = _depthRb = _resolveRb = 0;
    _width = _height = 0;
}

bool OffscreenTarget::Resize(int width, int height, int samples)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error(Log::Format("Offscreen target: size ", width, "x", height, " is outside 1..", maxSize));
        return false;
    }
    if (width == _width && height == _height && _drawFbo) return true;
    Release();
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));

    auto makeRb = [](GLenum format, int w, int h, int s) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        return rb;
    };
    _colorRb = makeRb(GL_RGBA8, width, height, _samples);
    _depthRb = makeRb(GL_DEPTH24_STENCIL8, width, height, _samples);
    glGenFramebuffers(1, &_drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRb);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && _samples > 1) {
        _resolveRb = makeRb(GL_RGBA8, width, height, 1);
        glGenFramebuffers(1, &_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveRb);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error(Log::Format("Offscreen target: the driver refuses a ", width, "x", height, " framebuffer with ",
                               _samples, " samples"));
        Release();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void OffscreenTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    glViewport(0, 0, _width, _height);
}

bool OffscreenTarget::ReadPixels(std::vector<std::uint8_t>& rgba) const
{
    if (!_drawFbo) {
        Log::Error("Offscreen target: nothing to read before Resize");
        return false;
    }
    GLuint readFrom = _drawFbo;
    if (_resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFrom = _resolveFbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, readFrom);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(_width) * 4;
    rgba.resize(row * static_cast<size_t>(_height));
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    // GL's rows run from the bottom up.
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < _height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        std::uint8_t* b = rgba.data() + row * static_cast<size_t>(_height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine::render
