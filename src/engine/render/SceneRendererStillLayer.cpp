// The still layer: which copies lie still, their picture drawn once (floor, still shadows, copies)
// into a layer each frame copies, and the moving casters' shadows laid onto it.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/SceneRendererInternal.h"

namespace engine::render {

using namespace internal;

bool LayerTarget::Ensure(int width, int height, int wantSamples)
{
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int s = std::clamp(wantSamples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (fbo && w == width && h == height && samples == s) return true;
    Release();
    auto texture = [&](GLuint& t, GLenum internal, GLenum format, GLenum type) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    texture(color, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    texture(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && s > 1) {
        auto rb = [&](GLuint& r, GLenum format) {
            glGenRenderbuffers(1, &r);
            glBindRenderbuffer(GL_RENDERBUFFER, r);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        };
        rb(msColor, GL_RGBA8);
        rb(msDepth, GL_DEPTH_COMPONENT24);
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Smooth edges are not worth a missing layer.
            glDeleteFramebuffers(1, &msFbo);
            glDeleteRenderbuffers(1, &msColor);
            glDeleteRenderbuffers(1, &msDepth);
            msFbo = msColor = msDepth = 0;
            s = 1;
        }
    }
    if (!ok) {
        Log::Error(Log::Format("Renderer: the driver refuses a ", width, "x", height, " still layer"));
        Release();
        return false;
    }
    w = width;
    h = height;
    samples = s;
    return true;
}

void LayerTarget::Resolve() const
{
    if (!msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void LayerTarget::Release()
{
    GLuint fbos[] = {fbo, msFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint textures[] = {color, depth};
    glDeleteTextures(2, textures);
    GLuint rbs[] = {msColor, msDepth};
    glDeleteRenderbuffers(2, rbs);
    fbo = color = depth = msFbo = msColor = msDepth = 0;
    w = h = 0;
}

void SceneRenderer::Impl::Classify(bool useLayer, bool forceRebuild, bool& rebuild)
{
    rebuild = forceRebuild || !layerValid;
    // The layer stays good while every copy in it is still there as it was drawn.
    std::unordered_map<const MeshRenderer*, const Item*> byRenderer;
    byRenderer.reserve(items.size());
    for (const Item& it : items) byRenderer[it.renderer] = &it;
    if (!rebuild) {
        for (const LayerMember& m : layerMembers) {
            auto f = byRenderer.find(m.renderer);
            if (f == byRenderer.end() || f->second->mesh != m.mesh || !(f->second->tint == m.tint) ||
                !SameMatrix(f->second->model, m.model)) {
                rebuild = true;
                break;
            }
        }
    }
    // Copies that came to rest join it: at once when nothing moves, else now and then.
    if (!rebuild && useLayer) {
        int settledOutside = 0, moving = 0;
        std::unordered_map<const MeshRenderer*, bool> inLayer;
        for (const LayerMember& m : layerMembers) inLayer[m.renderer] = true;
        for (const Item& it : items) {
            if (!it.settled && !it.blended) ++moving;
            if (it.settled && !inLayer.count(it.renderer)) ++settledOutside;
        }
        if (settledOutside > 0 && (moving == 0 || frame - layerBuiltFrame >= REBUILD_INTERVAL)) rebuild = true;
    }
    if (rebuild) {
        layerMembers.clear();
        if (useLayer)
            for (const Item& it : items)
                if (it.settled) layerMembers.push_back({it.renderer, it.model, it.tint, it.mesh});
    }
    std::unordered_map<const MeshRenderer*, bool> members;
    for (const LayerMember& m : layerMembers) members[m.renderer] = true;
    for (Item& it : items) it.still = members.count(it.renderer) > 0;
}

void SceneRenderer::Impl::BuildLayer(const RenderSettings& rs)
{
    bool anyStill = std::any_of(items.begin(), items.end(), [](const Item& it) { return it.still; });
    const bool stillMap = rs.shadows && anyStill;
    if (stillMap) DrawShadowMap(stillShadow, true);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.DrawFbo());
    glViewport(vx, vy, vw, vh);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& clear = rs.floorEdgeColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, stillMap ? stillShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0);
    if (rs.floor) {
        DrawFloor(rs, stillMap, false);
        if (rs.contactShadows) DrawBlobs(rs, true);
    }
    if (anyStill) DrawMeshes(rs, true, stillMap, false);
    layer.Resolve();
    layerBuiltFrame = frame;
    layerValid = true;
    ++stats.layerBuilds;
}

void SceneRenderer::Impl::CompositeLayer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0 + LAYER_COLOR_UNIT);
    glBindTexture(GL_TEXTURE_2D, layer.color);
    glActiveTexture(GL_TEXTURE0 + LAYER_DEPTH_UNIT);
    glBindTexture(GL_TEXTURE_2D, layer.depth);
    glActiveTexture(GL_TEXTURE0);
    composite.Use();
    glBindVertexArray(emptyVao);
    DrawArrays(GL_TRIANGLES, 3, 1, 1);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::Impl::LayMovingShadows(const RenderSettings& rs)
{
    // Only where a moving caster's shadow can fall: its box and that box pushed down to the floor
    // along the light, on screen.
    float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
    bool behind = false;
    for (const Item& it : items) {
        if (it.still || !it.castShadows) continue;
        Vec3 lo, hi;
        WorldBounds(it, lo, hi);
        for (int c = 0; c < 8; ++c) {
            Vec3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            float drop = toLight.y > 0.05f ? (p.y - floorY) / toLight.y : 0.0f;
            for (Vec3 q : {p, p - toLight * std::max(drop, 0.0f)}) {
                Vec4 clip = viewProj * Vec4{q.x, q.y, q.z, 1};
                if (clip.w <= 1e-4f) {
                    behind = true;
                    continue;
                }
                float x = vx + (clip.x / clip.w * 0.5f + 0.5f) * vw, y = vy + (clip.y / clip.w * 0.5f + 0.5f) * vh;
                sx0 = std::min(sx0, x), sx1 = std::max(sx1, x), sy0 = std::min(sy0, y), sy1 = std::max(sy1, y);
            }
        }
    }
    if (behind) sx0 = sy0 = -1e9f, sx1 = sy1 = 1e9f;
    const float grow = 12;  // the soft edge
    PixelRect r{std::max(0, static_cast<int>(sx0 - grow)), std::max(0, static_cast<int>(sy0 - grow)),
                std::min(width, static_cast<int>(sx1 + grow) + 1), std::min(height, static_cast<int>(sy1 + grow) + 1)};
    if (r.Empty()) return;
    glEnable(GL_SCISSOR_TEST);
    r.Scissor();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    shadowOverlay.Use();
    SetShadowUniforms(shadowOverlay, false, true);
    SetUniform(shadowOverlay.Uniform("uInvViewProj"), viewProj.Inverse());
    glUniform4f(shadowOverlay.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    SetUniform(shadowOverlay.Uniform("uShadowTint"), rs.shadowColor);
    SetUniform(shadowOverlay.Uniform("uToLight"), toLight);
    glBindVertexArray(emptyVao);
    DrawArrays(GL_TRIANGLES, 3, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
