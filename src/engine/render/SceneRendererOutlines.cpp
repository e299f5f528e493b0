// The outline pass: a line of the Outline's colour and width around each outlined copy, found from
// its silhouette by a distance pass over rows and one over columns. The line is a light core of its
// colour between two deep rims, so it reads on every object colour and on the floor.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRendererInternal.h"

namespace engine::render {

using namespace internal;

void SceneRenderer::Impl::EnsureMasks(int w, int h)
{
    if (maskTex && maskW == w && maskH == h) return;
    auto make = [w, h](GLuint& tex, GLuint& fbo) {
        if (!tex) glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!fbo) glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    };
    make(maskTex, maskFbo);
    make(rowsTex, rowsFbo);
    maskW = w;
    maskH = h;
}

void SceneRenderer::Impl::MarkOutlined(Scene& scene)
{
    outlined.clear();
    for (const Outline* o : Outline::Active()) {
        GameObject* go = o->gameObject();
        if (!go || go->scene() != &scene) continue;
        if (!(o->OutlineWidth > 0.01f) || !(o->OutlineColor.a > 0.004f)) continue;
        const MeshRenderer* r = go->GetComponent<MeshRenderer>();
        if (!r) r = go->GetComponentInChildren<MeshRenderer>();
        if (!r) continue;
        auto found = std::find_if(items.begin(), items.end(), [r](const Item& it) { return it.renderer == r; });
        if (found == items.end()) continue;
        found->outlined = true;
        outlined.emplace_back(o, static_cast<size_t>(found - items.begin()));
    }
}

void SceneRenderer::Impl::DrawOutlines(Scene& scene, const RenderSettings& rs)
{
    // Each outlined copy's silhouette goes into a mask, the distance to it is found in a row pass
    // and a column pass, and pixels within the width take the outline's colours. The line lies at
    // the depth of the copy's nearest point, so it passes over what lies below the copy and under
    // what lies above it.
    (void)scene;
    const float outlineScale = std::max(0.0f, rs.outlineScale);
    bool masksReady = false;
    for (const auto& [o, index] : outlined) {
        float w = o->OutlineWidth * outlineScale;
        if (!(w > 0.01f)) continue;
        w = std::min(w, static_cast<float>(MAX_OUTLINE_RADIUS - 2));
        const Item& it = items[index];

        // Screen bounds of the copy (from its mesh's box) and the depth of its nearest corner.
        float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f, nearest = 1;
        bool behind = false;
        for (int c = 0; c < 8; ++c) {
            Vec3 p{c & 1 ? it.mesh->boundsMax.x : it.mesh->boundsMin.x, c & 2 ? it.mesh->boundsMax.y : it.mesh->boundsMin.y,
                   c & 4 ? it.mesh->boundsMax.z : it.mesh->boundsMin.z};
            Vec3 wp = it.model.MultiplyPoint(p);
            Vec4 clip = viewProj * Vec4{wp.x, wp.y, wp.z, 1};
            if (clip.w <= 1e-4f) {
                behind = true;
                continue;
            }
            float nx = clip.x / clip.w, ny = clip.y / clip.w, nz = clip.z / clip.w;
            sx0 = std::min(sx0, vx + (nx * 0.5f + 0.5f) * vw), sx1 = std::max(sx1, vx + (nx * 0.5f + 0.5f) * vw);
            sy0 = std::min(sy0, vy + (ny * 0.5f + 0.5f) * vh), sy1 = std::max(sy1, vy + (ny * 0.5f + 0.5f) * vh);
            nearest = std::min(nearest, nz * 0.5f + 0.5f);
        }
        if (behind) sx0 = 0, sy0 = 0, sx1 = static_cast<float>(width), sy1 = static_cast<float>(height), nearest = 0;
        const int radius = static_cast<int>(std::ceil(w)) + 1;
        auto grown = [&](int g) {
            return PixelRect{std::max(0, static_cast<int>(std::floor(sx0)) - g), std::max(0, static_cast<int>(std::floor(sy0)) - g),
                             std::min(width, static_cast<int>(std::ceil(sx1)) + g),
                             std::min(height, static_cast<int>(std::ceil(sy1)) + g)};
        };
        // The outline's own rectangle, and around it what the row pass reads.
        PixelRect lineRect = grown(radius + 1), readRect = grown(2 * radius + 1);
        if (lineRect.Empty()) continue;

        if (!masksReady) {
            EnsureMasks(width, height);
            masksReady = true;
        }
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glViewport(vx, vy, vw, vh);

        // 1. The silhouette, whole even where other objects hide it.
        glBindFramebuffer(GL_FRAMEBUFFER, maskFbo);
        readRect.Scissor();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        mask.Use();
        SetUniform(mask.Uniform("uViewProj"), viewProj);
        maskBatch.Clear();
        maskBatch.AddPositions(*it.mesh, it.model, true);
        DrawBatch(maskBatch, static_cast<int>(maskBatch.indices.size() / 3));

        // 2. Distances along rows.
        glViewport(0, 0, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, rowsFbo);
        glActiveTexture(GL_TEXTURE0 + MASK_UNIT);
        glBindTexture(GL_TEXTURE_2D, maskTex);
        outlineRows.Use();
        glUniform1i(outlineRows.Uniform("uRadius"), radius);
        glBindVertexArray(emptyVao);
        ++stats.drawCalls;
        glDrawArrays(GL_TRIANGLES, 0, 3);

        // 3. The outline itself, into the picture.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        lineRect.Scissor();
        glActiveTexture(GL_TEXTURE0 + ROWS_UNIT);
        glBindTexture(GL_TEXTURE_2D, rowsTex);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        outline.Use();
        glUniform1i(outline.Uniform("uRadius"), radius);
        SetUniform(outline.Uniform("uWidth"), w);
        const Color& oc = o->OutlineColor;
        glUniform4f(outline.Uniform("uColor"), oc.r, oc.g, oc.b, Clamp01(oc.a));
        SetUniform(outline.Uniform("uDepth"), std::clamp(nearest - 1e-4f, 0.0f, 1.0f));
        ++stats.drawCalls;
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        ++stats.outlines;
    }
    glViewport(vx, vy, vw, vh);
}

}  // namespace engine::render
