// The still layer: which copies lie still, their picture (floor, still shadows, copies) drawn into
// a layer each frame copies, kept up to date by drawing copies that join onto it as they are and
// drawing again only the rectangles that a copy leaving touches, and the moving casters' shadows
// laid onto it.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SceneRendererInternal.h"
#include "engine/render/gl/Shaders.h"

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

void LayerTarget::Resolve(const PixelRect& r) const
{
    if (!msFbo || r.Empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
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

void DirtyRects::Add(const PixelRect& r)
{
    if (r.Empty()) return;
    // Rectangles that overlap become one unless their union would take in much that neither
    // covers (each is drawn again whole, so overlapping ones stay right), and past a handful the
    // pair that wastes least merges.
    PixelRect next = r;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].Overlaps(next) && next.Union(rects[i]).Area() <= next.Area() + rects[i].Area()) {
                next = next.Union(rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
    }
    rects.push_back(next);
    while (rects.size() > static_cast<size_t>(MAX_DIRTY_RECTS)) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                long long waste = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        PixelRect u = rects[bi].Union(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
        Add(u);
    }
}

long long DirtyRects::Area() const
{
    long long a = 0;
    for (const PixelRect& r : rects) a += r.Area();
    return a;
}

LayerMember SceneRenderer::Impl::MemberOf(const Item& it) const
{
    LayerMember m{it.model, it.tint, it.mesh, it.lo, it.hi, it.castShadows, {}, {}, {}};
    m.screen = ScreenRect(it.lo, it.hi);
    // What the copy changes on screen: itself, its shadow down to the floor along the light, its
    // contact shadow, and the soft edges of both.
    PixelRect f = m.screen;
    if (it.castShadows && toLight.y > 0.05f) {
        const float drop = std::max(it.hi.y - floorY, 0.0f) / toLight.y;
        const Vec3 push = toLight * drop;
        f = f.Union(ScreenRect({it.lo.x - push.x, floorY, it.lo.z - push.z}, {it.hi.x - push.x, it.hi.y, it.hi.z - push.z}));
    }
    const float lift = std::max(it.lo.y - floorY, 0.0f);
    const float radius = 0.62f * std::max(it.hi.x - it.lo.x, it.hi.z - it.lo.z) * (1.0f + 0.3f * lift);
    const float cx = (it.lo.x + it.hi.x) * 0.5f, cz = (it.lo.z + it.hi.z) * 0.5f;
    f = f.Union(ScreenRect({cx - radius, floorY, cz - radius}, {cx + radius, floorY, cz + radius}));
    const int grow = 12;
    m.footprint = {std::max(0, f.x0 - grow), std::max(0, f.y0 - grow), std::min(width, f.x1 + grow), std::min(height, f.y1 + grow)};
    m.light = LightRect(it.lo, it.hi);
    return m;
}

void SceneRenderer::Impl::Classify(bool useLayer, bool keyChanged)
{
    dirty.rects.clear();
    dirtyLight.rects.clear();
    joining.clear();
    if (keyChanged || !layerValid) {
        // Drawn with something else (camera, size, settings): start again from the bare floor;
        // what lies still joins again over the next frames.
        layerMembers.clear();
        unrefined.clear();
        dirty.Add({0, 0, width, height});
        dirtyLight.Add({0, 0, shadowSize, shadowSize});
    }
    std::unordered_map<const MeshRenderer*, size_t> byRenderer;
    byRenderer.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) byRenderer[items[i].renderer] = i;

    // A copy leaves the layer once it is gone, changed, or moves; one that creeps (the pile
    // settling around a gap) stays where the layer shows it unless it falls too far behind, and
    // is drawn again where it lies once it rests (see below). An outlined copy is looked at: it
    // keeps to the tolerance.
    struct Creeper {
        size_t item;
        float drift;
    };
    std::vector<Creeper> creepers, mayWait;
    for (auto m = layerMembers.begin(); m != layerMembers.end();) {
        auto f = byRenderer.find(m->first);
        bool keep = f != byRenderer.end();
        if (keep) {
            const Item& it = items[f->second];
            keep = !it.blended && it.mesh == m->second.mesh && it.tint == m->second.tint;
            if (keep && !SameMatrix(it.model, m->second.model)) {
                const Track& t = tracks.at(it.renderer);
                const float drift = ScreenDrift(*it.mesh, m->second.model, it.model);
                if (drift > POSE_TOLERANCE_PX) {
                    keep = !it.outlined && t.speed <= CREEP_PX_PER_FRAME && drift <= CREEP_LAG_PX;
                    if (keep) {
                        creepers.push_back({f->second, drift});
                    } else if (!it.outlined && drift <= CREEP_LAG_PX) {
                        // Moving off, but still within the lag: it may wait a frame (below).
                        mayWait.push_back({f->second, drift});
                        keep = true;
                    }
                }
            }
        }
        if (keep) {
            ++m;
            continue;
        }
        dirty.Add(m->second.footprint);
        if (m->second.castShadows) dirtyLight.Add(m->second.light);
        m = layerMembers.erase(m);
    }

    // What drawing the dirty rectangles costs: every member they touch, drawn again.
    auto cost = [&](const DirtyRects& d) {
        long long tris = 0;
        for (const auto& [r, m] : layerMembers)
            for (const PixelRect& rect : d.rects)
                if (m.screen.Overlaps(rect)) {
                    tris += static_cast<long long>(m.mesh->indices.size() / 3);
                    break;
                }
        return tris;
    };

    // When much of the pile wakes at once (the gap after a match closing), the copies that have
    // moved off by no more than the lag leave as this frame's redraw can take them, those furthest
    // behind first; the rest stay where the layer shows them a frame longer, as creepers do, and
    // leave in the frames after.
    if (!mayWait.empty()) {
        std::sort(mayWait.begin(), mayWait.end(), [](const Creeper& a, const Creeper& b) { return a.drift > b.drift; });
        bool full = false;
        for (const Creeper& c : mayWait) {
            auto m = layerMembers.find(items[c.item].renderer);
            if (!full) {
                DirtyRects next = dirty;
                next.Add(m->second.footprint);
                full = !dirty.rects.empty() && cost(next) > LEAVE_TRIANGLE_BUDGET;
                if (!full) {
                    dirty = std::move(next);
                    if (m->second.castShadows) dirtyLight.Add(m->second.light);
                    layerMembers.erase(m);
                    continue;
                }
            }
            creepers.push_back(c);
        }
    }
    const bool whole = dirty.Area() >= static_cast<long long>(width) * height;

    // Copies that came to rest join a few at a time, those nearest the first together so that
    // their rectangles merge.
    if (useLayer) {
        // A copy whose pose has not changed at all for a few frames lies asleep: it joins without
        // waiting out STILL_FRAMES, unless it is looked at (a held object under a finger at rest).
        for (Item& it : items) {
            Track& t = tracks.at(it.renderer);
            t.unchangedFrames = t.speed == 0 ? t.unchangedFrames + 1 : 0;
            t.slowFrames = t.speed <= SLOW_PX_PER_FRAME ? t.slowFrames + 1 : 0;
            if (!it.blended && !it.outlined && (t.unchangedFrames >= ASLEEP_FRAMES || t.slowFrames >= SLOW_FRAMES)) it.settled = true;
        }
        // A creeper that has come to rest again is drawn again where it lies, as if it joined:
        // drawing it on every step of its creep would cost more than drawing it as it moves.
        std::vector<size_t> waiting;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].settled && !layerMembers.count(items[i].renderer)) waiting.push_back(i);
        for (const Creeper& c : creepers)
            if (items[c.item].settled) waiting.push_back(c.item);
        if (!waiting.empty()) {
            auto centre = [&](size_t i) { return Vec2{(items[i].lo.x + items[i].hi.x) * 0.5f, (items[i].lo.z + items[i].hi.z) * 0.5f}; };
            // The first in line is the one lowest on the board, so the joins sweep across it.
            size_t first = *std::min_element(waiting.begin(), waiting.end(), [&](size_t a, size_t b) {
                return centre(a).y < centre(b).y || (centre(a).y == centre(b).y && centre(a).x < centre(b).x);
            });
            const Vec2 c0 = centre(first);
            std::sort(waiting.begin(), waiting.end(), [&](size_t a, size_t b) {
                return (centre(a) - c0).SqrLength() < (centre(b) - c0).SqrLength();
            });
            if (waiting.size() > static_cast<size_t>(JOINS_PER_FRAME)) waiting.resize(JOINS_PER_FRAME);
            // A copy joins by being drawn onto the layer as it is when the layer can be read while
            // it is drawn (a multisampled layer resolves into the textures the frame reads) and
            // nothing drawn again this frame touches it; else it joins by drawing again what its
            // rectangle touches. A creeper is drawn again where it lies only in a frame where no
            // copy left, and never where a copy joins by being drawn onto the layer: what is laid
            // over a rectangle must not be laid again over its new drawing.
            const bool additive = layer.msFbo != 0 && !whole;
            const bool quiet = dirty.rects.empty();
            auto touchesDirty = [&](const PixelRect& r) {
                return std::any_of(dirty.rects.begin(), dirty.rects.end(), [&](const PixelRect& d) { return d.Overlaps(r); });
            };
            auto touchesJoining = [&](const PixelRect& r) {
                return std::any_of(joining.begin(), joining.end(),
                                   [&](size_t j) { return layerMembers.at(items[j].renderer).footprint.Overlaps(r); });
            };
            int joined = 0, crept = 0;
            long long addedTriangles = 0;
            for (size_t i : waiting) {
                Item& it = items[i];
                // The pose it has kept, so that creeping within the tolerance changes nothing.
                Item at = it;
                at.model = tracks.at(it.renderer).anchor;
                WorldBounds(*at.mesh, at.model, at.lo, at.hi);
                LayerMember m = MemberOf(at);
                const auto own = static_cast<long long>(m.mesh->indices.size() / 3);
                auto was = layerMembers.find(it.renderer);  // a creeper: where the layer shows it now
                if (was == layerMembers.end() && additive && !touchesDirty(m.footprint)) {
                    if (joined > 0 && addedTriangles + own > JOIN_TRIANGLE_BUDGET) break;
                    it = at;
                    layerMembers.emplace(it.renderer, m);
                    joining.push_back(i);
                    addedTriangles += own;
                    ++joined;
                    continue;
                }
                if (was != layerMembers.end() && (!quiet || touchesJoining(was->second.footprint))) continue;
                if (touchesJoining(m.footprint)) continue;
                DirtyRects next = dirty;
                next.Add(m.footprint);
                if (was != layerMembers.end()) next.Add(was->second.footprint);
                if (!whole && joined > 0 && cost(next) + own > JOIN_TRIANGLE_BUDGET) break;
                it = at;
                dirty = std::move(next);
                if (m.castShadows) dirtyLight.Add(m.light);
                if (was != layerMembers.end()) {
                    if (was->second.castShadows) dirtyLight.Add(was->second.light);
                    was->second = m;
                    ++crept;
                } else {
                    layerMembers.emplace(it.renderer, m);
                }
                ++joined;
            }
            stats.layerCrept = crept;
            stats.layerAdded = static_cast<int>(joining.size());
        }
    }

    // The shadows of copies drawn onto the layer are drawn properly again later, in frames that
    // draw nothing else into it.
    for (size_t i : joining) {
        const PixelRect& f = layerMembers.at(items[i].renderer).footprint;
        const bool inside = std::any_of(unrefined.begin(), unrefined.end(), [&](const PixelRect& u) { return f.Inside(u); });
        if (!inside) unrefined.push_back(f);
    }
    while (unrefined.size() > static_cast<size_t>(MAX_PENDING_RECTS)) {
        unrefined[0] = unrefined[0].Union(unrefined[1]);
        unrefined.erase(unrefined.begin() + 1);
    }
    if (useLayer && dirty.rects.empty() && dirtyLight.rects.empty() && joining.empty()) {
        PixelRect r;
        if (NextRefinement(r)) dirty.Add(r);
    }

    // What the layer shows is drawn as it was drawn there.
    for (Item& it : items) {
        auto m = layerMembers.find(it.renderer);
        it.still = m != layerMembers.end();
        if (it.still) {
            it.model = m->second.model;
            it.lo = m->second.lo;
            it.hi = m->second.hi;
        }
    }
}

void SceneRenderer::Impl::KeepTrianglesOver(Batch& b, size_t firstVertex, size_t firstIndex, const PixelRect& r,
                                            std::vector<float>& screenScratch) const
{
    // A software driver pays on this thread for every triangle it is given, those the scissor or
    // the culling of back faces then throw away too: only the triangles that face the eye and
    // whose screen box reaches the rectangle are handed over.
    const size_t count = b.vertices.size() / LIT_FLOATS - firstVertex;
    screenScratch.resize(count * 2);
    const float x0 = static_cast<float>(r.x0) - 1, y0 = static_cast<float>(r.y0) - 1;
    const float x1 = static_cast<float>(r.x1) + 1, y1 = static_cast<float>(r.y1) + 1;
    for (size_t i = 0; i < count; ++i) {
        const float* v = &b.vertices[(firstVertex + i) * LIT_FLOATS];
        const Vec4 clip = viewProj * Vec4{v[0], v[1], v[2], 1};
        if (clip.w <= 1e-4f) {
            // Behind the eye: the triangle is kept whole.
            screenScratch[i * 2] = std::nanf("");
            screenScratch[i * 2 + 1] = 0;
            continue;
        }
        screenScratch[i * 2] = static_cast<float>(vx) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(vw);
        screenScratch[i * 2 + 1] = static_cast<float>(vy) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(vh);
    }
    const auto base = static_cast<std::uint32_t>(firstVertex);
    size_t out = firstIndex;
    for (size_t t = firstIndex; t + 2 < b.indices.size(); t += 3) {
        const float* p0 = &screenScratch[(b.indices[t] - base) * 2];
        const float* p1 = &screenScratch[(b.indices[t + 1] - base) * 2];
        const float* p2 = &screenScratch[(b.indices[t + 2] - base) * 2];
        if (!std::isnan(p0[0]) && !std::isnan(p1[0]) && !std::isnan(p2[0])) {
            if (std::max({p0[0], p1[0], p2[0]}) < x0 || std::min({p0[0], p1[0], p2[0]}) > x1 ||
                std::max({p0[1], p1[1], p2[1]}) < y0 || std::min({p0[1], p1[1], p2[1]}) > y1)
                continue;
            // Front faces run clockwise on screen (see UseLit): counter-clockwise ones are culled.
            const float area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
            if (area > 0.01f) continue;
        }
        b.indices[out++] = b.indices[t];
        b.indices[out++] = b.indices[t + 1];
        b.indices[out++] = b.indices[t + 2];
    }
    b.indices.resize(out);
}

void SceneRenderer::Impl::RedrawStillMap(const std::vector<PixelRect>& rects)
{
    // The rectangles are cleared, then the casters that reach them drawn once for all: the map
    // keeps the nearest depth, so drawing a caster again where nothing was cleared changes
    // nothing. Of each caster only the triangles that face the light and reach a rectangle are
    // handed over (the driver pays for the rest too).
    stillShadow.Ensure(shadowSize);
    BeginCasterPass(stillShadow);
    glEnable(GL_SCISSOR_TEST);
    PixelRect all;
    for (const PixelRect& r : rects) {
        r.Scissor();
        glClear(GL_DEPTH_BUFFER_BIT);
        all = all.Union(r);
    }
    all.Scissor();
    layerDepth.Clear();
    const float size = static_cast<float>(shadowSize);
    int tris = 0;
    for (const Item& it : items) {
        if (!it.still || !it.castShadows || !InLight(it)) continue;
        const PixelRect lr = LightRect(it.lo, it.hi);
        if (std::none_of(rects.begin(), rects.end(), [&](const PixelRect& r) { return r.Overlaps(lr); })) continue;
        const size_t base = layerDepth.vertices.size() / DEPTH_FLOATS;
        const auto first = static_cast<size_t>(layerDepth.AddPositions(*it.mesh, it.model, false));
        const size_t count = layerDepth.vertices.size() / DEPTH_FLOATS - base;
        screenScratch.resize(count * 2);
        for (size_t i = 0; i < count; ++i) {
            const float* v = &layerDepth.vertices[(base + i) * DEPTH_FLOATS];
            const Vec4 q = lightViewProj * Vec4{v[0], v[1], v[2], 1};  // orthographic: w is 1
            screenScratch[i * 2] = (q.x * 0.5f + 0.5f) * size;
            screenScratch[i * 2 + 1] = (q.y * 0.5f + 0.5f) * size;
        }
        size_t out = first;
        for (size_t t = first; t + 2 < layerDepth.indices.size(); t += 3) {
            const float* p0 = &screenScratch[(layerDepth.indices[t] - base) * 2];
            const float* p1 = &screenScratch[(layerDepth.indices[t + 1] - base) * 2];
            const float* p2 = &screenScratch[(layerDepth.indices[t + 2] - base) * 2];
            // Faces turned to the light run counter-clockwise in its view.
            if ((p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]) < -0.01f) continue;
            const float lx = std::min({p0[0], p1[0], p2[0]}) - 1, hx = std::max({p0[0], p1[0], p2[0]}) + 1;
            const float ly = std::min({p0[1], p1[1], p2[1]}) - 1, hy = std::max({p0[1], p1[1], p2[1]}) + 1;
            if (std::none_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
                    return hx >= static_cast<float>(r.x0) && lx <= static_cast<float>(r.x1) && hy >= static_cast<float>(r.y0) &&
                           ly <= static_cast<float>(r.y1);
                }))
                continue;
            layerDepth.indices[out++] = layerDepth.indices[t];
            layerDepth.indices[out++] = layerDepth.indices[t + 1];
            layerDepth.indices[out++] = layerDepth.indices[t + 2];
        }
        layerDepth.indices.resize(out);
        tris += static_cast<int>(out - first) / 3;
    }
    stats.layerTriangles += tris;
    DrawBatch(layerDepth, tris);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::Impl::UpdateLayer(const RenderSettings& rs)
{
    layerValid = true;
    if (dirty.rects.empty() && dirtyLight.rects.empty() && joining.empty()) return;
    const long long whole = static_cast<long long>(width) * height;
    if (dirty.Area() > static_cast<long long>(WHOLE_LAYER_SHARE * static_cast<float>(whole))) {
        dirty.rects.clear();
        dirty.rects.push_back({0, 0, width, height});
    }
    // What is drawn again now needs no drawing again later.
    unrefined.erase(std::remove_if(unrefined.begin(), unrefined.end(),
                                   [&](const PixelRect& u) {
                                       return std::any_of(dirty.rects.begin(), dirty.rects.end(),
                                                          [&](const PixelRect& d) { return u.Inside(d); });
                                   }),
                    unrefined.end());
    const long long wholeMap = static_cast<long long>(shadowSize) * shadowSize;
    if (dirtyLight.Area() > static_cast<long long>(WHOLE_LAYER_SHARE * static_cast<float>(wholeMap))) {
        dirtyLight.rects.clear();
        dirtyLight.rects.push_back({0, 0, shadowSize, shadowSize});
    }
    // A software driver pays on this thread for each switch between targets and each resolve:
    // the still map first, then the joining copies' own map, the layer once, one resolve, and
    // last the joining casters into the still map (their shadows on the layer need it without
    // them). What is drawn again never touches what joins, so the order changes nothing else.
    const bool stillMap = rs.shadows && !layerMembers.empty();
    // The copies of the rectangles are put together on the batch worker meanwhile, from a copy of
    // what they need: PrepareJoining lends `items` out.
    layerDraws.clear();
    layerRects = dirty.rects;
    for (const Item& it : items)
        if (it.still) layerDraws.push_back({it.renderer, it.mesh, it.model, it.tint, layerMembers.at(it.renderer).screen});
    const bool batching = !layerRects.empty();
    if (batching) StartBatching([this] { BatchLayerRects(); });
    if (rs.shadows && !dirtyLight.rects.empty()) RedrawStillMap(dirtyLight.rects);
    PixelRect joinRect;
    const bool joinCasts = PrepareJoining(rs, joinRect);

    glBindFramebuffer(GL_FRAMEBUFFER, layer.DrawFbo());
    glViewport(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, stillMap ? stillShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0 + MOVING_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    const Color& clear = rs.floorEdgeColor;
    if (batching) WaitBatching();
    if (!layerLit.Empty()) layerLit.Upload();
    PixelRect resolve = joinRect;
    long long resolveArea = joinRect.Area();
    for (size_t k = 0; k < dirty.rects.size(); ++k) {
        const PixelRect& r = dirty.rects[k];
        resolve = resolve.Union(r);
        resolveArea += r.Area();
        glEnable(GL_SCISSOR_TEST);
        r.Scissor();
        glClearColor(clear.r, clear.g, clear.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (rs.floor) {
            DrawFloor(rs, stillMap, false);
            if (rs.contactShadows) DrawBlobs(rs, true, &r);
        }
        const RectRange& range = layerRanges[k];
        if (range.count > 0) {
            const int tris = static_cast<int>(range.count / 3);
            stats.layerTriangles += tris;
            stats.triangles += tris;
            ++stats.drawCalls;
            UseLit(rs, stillMap, false);
            layerLit.Bind();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    DrawJoining(rs, joinRect, joinCasts);
    // One resolve costs less than several unless the pixels in between, resolved again unchanged,
    // are many.
    if (resolve.Area() * 2 <= resolveArea * 3) {
        layer.Resolve(resolve);
    } else {
        layer.Resolve(joinRect);
        for (const PixelRect& r : dirty.rects) layer.Resolve(r);
    }
    if (joinCasts) AddJoiningCasters();
    stats.layerBuilds = dirty.rects.empty() ? 0 : 1;
    stats.layerRects = static_cast<int>(dirty.rects.size());
    std::sort(layerRedrawn.begin(), layerRedrawn.end());
    stats.layerRedrawn = static_cast<int>(std::unique(layerRedrawn.begin(), layerRedrawn.end()) - layerRedrawn.begin());
}

void SceneRenderer::Impl::BatchLayerRects()
{
    // One batch for all the rectangles, each its own run of triangles: of every copy its
    // rectangle touches, those that face the eye and reach it.
    layerLit.Clear();
    layerRanges.assign(layerRects.size(), {});
    layerRedrawn.clear();
    for (size_t k = 0; k < layerRects.size(); ++k) {
        const PixelRect& r = layerRects[k];
        layerRanges[k].first = layerLit.indices.size();
        for (const LayerDraw& d : layerDraws) {
            if (!d.screen.Overlaps(r)) continue;
            const size_t base = layerLit.vertices.size() / LIT_FLOATS;
            GLsizei first = layerLit.AddLit(*d.mesh, d.model, d.tint, false);
            KeepTrianglesOver(layerLit, base, static_cast<size_t>(first), r, layerScratch);
            layerRedrawn.push_back(d.renderer);
        }
        layerRanges[k].count = layerLit.indices.size() - layerRanges[k].first;
    }
}

bool SceneRenderer::Impl::NextRefinement(PixelRect& out)
{
    auto cost = [&](const PixelRect& r) {
        long long tris = 0;
        for (const auto& [renderer, m] : layerMembers)
            if (m.screen.Overlaps(r)) tris += static_cast<long long>(m.mesh->indices.size() / 3);
        return tris;
    };
    while (!unrefined.empty()) {
        PixelRect r = unrefined.back();
        unrefined.pop_back();
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
        if (r.Empty()) continue;
        // Halved along its longer side until what it touches fits the budget: the other half
        // waits its turn.
        while (cost(r) > REFINE_TRIANGLE_BUDGET && (r.x1 - r.x0 > 24 || r.y1 - r.y0 > 24)) {
            PixelRect rest = r;
            if (r.x1 - r.x0 >= r.y1 - r.y0) {
                r.x1 = rest.x0 = (r.x0 + r.x1) / 2;
            } else {
                r.y1 = rest.y0 = (r.y0 + r.y1) / 2;
            }
            unrefined.push_back(rest);
        }
        out = r;
        return true;
    }
    return false;
}


bool SceneRenderer::Impl::PrepareJoining(const RenderSettings& rs, PixelRect& touched)
{
    touched = {};
    joinAlone.clear();
    if (joining.empty()) return false;
    bool casts = false;
    for (size_t i : joining) {
        touched = touched.Union(layerMembers.at(items[i].renderer).footprint);
        Item it = items[i];
        it.still = false;
        casts = casts || (rs.shadows && it.castShadows && InLight(it));
        joinAlone.push_back(it);
    }
    if (!joinShadowTried) {
        joinShadowTried = true;
        if (joinShadow.Build("joining shadows", gl::shaders::FullScreenVertex, gl::shaders::JoinShadowFragment)) {
            joinShadow.Use();
            for (auto [name, unit] : {std::pair{"uStillShadow", STILL_SHADOW_UNIT}, std::pair{"uMovingShadow", MOVING_SHADOW_UNIT},
                                      std::pair{"uDepth", LAYER_DEPTH_UNIT}}) {
                GLint loc = joinShadow.Uniform(name);
                if (loc >= 0) glUniform1i(loc, static_cast<GLint>(unit));
            }
        }
    }
    if (casts) {
        // Their own map, in the moving one (drawn again for the frame after this).
        stillShadow.Ensure(shadowSize);
        const int movingTriangles = stats.movingTriangles;
        std::swap(items, joinAlone);
        DrawShadowMap(movingShadow, false, nullptr);
        std::swap(items, joinAlone);
        stats.layerTriangles += stats.movingTriangles - movingTriangles;
        stats.movingTriangles = movingTriangles;
    }
    return casts;
}

void SceneRenderer::Impl::DrawJoining(const RenderSettings& rs, const PixelRect& touched, bool casts)
{
    if (joining.empty()) return;
    // Their shadows are laid over the layer where they add to the still map's, as they were laid
    // over it while they moved; their contact shadows go onto the floor it shows. The passes that
    // lay what moves draw `items` that are not still: they are given only these.
    glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, rs.shadows ? stillShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0 + MOVING_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, casts ? movingShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0 + LAYER_DEPTH_UNIT);
    glBindTexture(GL_TEXTURE_2D, layer.depth);
    glActiveTexture(GL_TEXTURE0);
    std::swap(items, joinAlone);
    if (casts && joinShadow.valid()) {
        DrawShadowOverlay(joinShadow, touched, true, rs.shadowColor);
    } else if (casts) {
        LayMovingShadows(rs);
    }
    if (rs.floor && rs.contactShadows) DrawBlobs(rs, false, nullptr);
    std::swap(items, joinAlone);

    // Then the copies themselves, lit by the still map (it holds them once the frame is drawn,
    // and their own shade the moving map gives the same).
    glActiveTexture(GL_TEXTURE0 + MOVING_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, casts ? movingShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0);
    layerLit.Clear();
    int tris = 0;
    for (size_t i : joining) {
        const Item& it = items[i];
        GLsizei first = layerLit.AddLit(*it.mesh, it.model, it.tint, false);
        tris += static_cast<int>(layerLit.indices.size() - static_cast<size_t>(first)) / 3;
    }
    glEnable(GL_SCISSOR_TEST);
    touched.Scissor();
    stats.layerTriangles += tris;
    UseLit(rs, rs.shadows, casts);
    DrawBatch(layerLit, tris);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::Impl::AddJoiningCasters()
{
    // Into the still map over what is there: the map keeps the nearest depth, so this is what
    // drawing it again with them gives.
    BeginCasterPass(stillShadow);
    glDisable(GL_SCISSOR_TEST);
    layerDepth.Clear();
    int tris = 0;
    for (const Item& it : joinAlone) {
        if (!it.castShadows || !InLight(it)) continue;
        GLsizei first = layerDepth.AddPositions(*it.mesh, it.model, false);
        tris += static_cast<int>(layerDepth.indices.size() - static_cast<size_t>(first)) / 3;
    }
    stats.layerTriangles += tris;
    DrawBatch(layerDepth, tris);
    glDisable(GL_POLYGON_OFFSET_FILL);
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
    ++stats.drawCalls;
    ++stats.triangles;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::Impl::LayMovingShadows(const RenderSettings& rs)
{
    // Only where a moving caster's shadow can land: on what the layer holds, which lies between
    // the floor and the top of what rests there, so each caster's box pushed down along the light
    // to those heights, on screen; the tiles those cover, laid as rectangles of runs of tiles.
    float receiverTop = floorY;
    for (const auto& [r, m] : layerMembers) receiverTop = std::max(receiverTop, m.hi.y);
    constexpr int TILE = 16;
    const int tw = (width + TILE - 1) / TILE, th = (height + TILE - 1) / TILE;
    shadowTiles.assign(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
    bool any = false;
    const float grow = 12;  // the soft edge
    for (const Item& it : items) {
        if (it.still || !it.castShadows) continue;
        float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
        bool behind = false;
        for (int c = 0; c < 8 && !behind; ++c) {
            const Vec3 p{c & 1 ? it.hi.x : it.lo.x, c & 2 ? it.hi.y : it.lo.y, c & 4 ? it.hi.z : it.lo.z};
            for (float h : {std::min(p.y, receiverTop), floorY}) {
                const float drop = toLight.y > 0.05f ? std::max(p.y - h, 0.0f) / toLight.y : 0.0f;
                const Vec3 q = p - toLight * drop;
                const Vec4 clip = viewProj * Vec4{q.x, q.y, q.z, 1};
                if (clip.w <= 1e-4f) {
                    behind = true;
                    break;
                }
                const float x = vx + (clip.x / clip.w * 0.5f + 0.5f) * vw, y = vy + (clip.y / clip.w * 0.5f + 0.5f) * vh;
                sx0 = std::min(sx0, x), sx1 = std::max(sx1, x), sy0 = std::min(sy0, y), sy1 = std::max(sy1, y);
            }
        }
        if (behind) sx0 = sy0 = -1e9f, sx1 = sy1 = 1e9f;
        const int tx0 = std::max(0, static_cast<int>(std::floor((sx0 - grow) / TILE)));
        const int ty0 = std::max(0, static_cast<int>(std::floor((sy0 - grow) / TILE)));
        const int tx1 = std::min(tw, static_cast<int>(std::ceil((sx1 + grow) / TILE)));
        const int ty1 = std::min(th, static_cast<int>(std::ceil((sy1 + grow) / TILE)));
        for (int ty = ty0; ty < ty1; ++ty)
            for (int tx = tx0; tx < tx1; ++tx) shadowTiles[static_cast<size_t>(ty) * tw + tx] = 1, any = true;
    }
    shadowRects.clear();
    if (!any) return;
    // Runs along each row of tiles; a run the row below repeats exactly grows down instead.
    auto ndcX = [&](int x) { return static_cast<float>(std::min(x, width) - vx) / static_cast<float>(vw) * 2 - 1; };
    auto ndcY = [&](int y) { return static_cast<float>(std::min(y, height) - vy) / static_cast<float>(vh) * 2 - 1; };
    struct Run {
        int x0, x1, y0, y1;
    };
    std::vector<Run> open, next;
    auto close = [&](const Run& r) { shadowRects.insert(shadowRects.end(), {ndcX(r.x0 * TILE), ndcY(r.y0 * TILE), ndcX(r.x1 * TILE), ndcY(r.y1 * TILE)}); };
    for (int ty = 0; ty <= th; ++ty) {
        next.clear();
        for (int tx = 0; ty < th && tx < tw;) {
            if (!shadowTiles[static_cast<size_t>(ty) * tw + tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tw && shadowTiles[static_cast<size_t>(ty) * tw + end]) ++end;
            auto same = std::find_if(open.begin(), open.end(), [&](const Run& r) { return r.x0 == tx && r.x1 == end; });
            if (same != open.end()) {
                next.push_back({tx, end, same->y0, ty + 1});
                open.erase(same);
            } else {
                next.push_back({tx, end, ty, ty + 1});
            }
            tx = end;
        }
        for (const Run& r : open) close(r);
        open.swap(next);
    }
    DrawShadowRects(crowdShadows ? crowdShadowOverlay : shadowOverlay, rs.shadowColor);
}

}  // namespace engine::render
