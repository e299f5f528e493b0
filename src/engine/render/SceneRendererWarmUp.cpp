// The renderer's warm-up: a small made-up board drawn a few dozen times into the target while the
// game loads. A software driver (llvmpipe) builds each program's code for each state and target
// it is first drawn with — tens of milliseconds apiece — so without this the first frame of the
// first level pays for all of them at once.
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SceneRendererInternal.h"

namespace engine::render {

using namespace internal;

namespace {

/// A box of side 1 on the origin, one colour, wound counter-clockwise from outside.
MeshPtr WarmUpBox(const Color& color)
{
    auto m = std::make_shared<Mesh>();
    m->name = "warm-up box";
    const Vec3 faces[6][3] = {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            m->positions.push_back((f[0] + f[1] * c[0] + f[2] * c[1]) * 0.5f);
            m->normals.push_back(f[0]);
            m->colors.push_back(color);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

}  // namespace

void SceneRenderer::WarmUp(int width, int height)
{
    Impl& im = *_impl;
    if (!im.ready) return;
    // Every pass a level draws: the still layer built whole and by parts, moving copies (alone and
    // in a crowd) and their shadows on it, contact shadows on the floor and under a raised copy, a
    // blended copy, an outline and sparkles — each with the state and into the target a level uses.
    {
        Scene scene;
        GameObject* eye = scene.CreateGameObject("warm-up camera");
        eye->transform().SetPosition({0, 20, 0});
        eye->transform().SetEulerAngles({90, 0, 0});
        auto* camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(50);
        auto place = [&](const char* name, const Color& color, Vec3 at) {
            GameObject* g = scene.CreateGameObject(name);
            g->transform().SetPosition(at);
            g->AddComponent<MeshRenderer>()->mesh = WarmUpBox(color);
            return g;
        };
        GameObject* leaving = place("resting", {0.9f, 0.3f, 0.2f}, {-2, 0.5f, 1});
        place("resting", {0.2f, 0.5f, 0.9f}, {2, 0.5f, -1});
        GameObject* held = place("held", {0.3f, 0.8f, 0.3f}, {0, 3, 0});
        auto* outline = held->AddComponent<Outline>();
        outline->OutlineWidth = 4;
        outline->SetEnabled(true);
        GameObject* falling = place("falling", {0.9f, 0.8f, 0.2f}, {1, 0.8f, 2});
        GameObject* faded = place("faded", {0.8f, 0.4f, 0.9f}, {-1, 0.6f, -2});
        faded->GetComponent<MeshRenderer>()->tint = {1, 1, 1, 0.5f};
        // A crowd on the move, as in a drop.
        std::vector<GameObject*> crowd;
        for (int i = 0; i <= CROWD; ++i)
            crowd.push_back(place("crowd", {0.5f, 0.7f, 0.9f}, {-3 + static_cast<float>(i % 5) * 1.5f, 1.5f, -4 + static_cast<float>(i / 5) * 1.5f}));
        GameObject* sparks = scene.CreateGameObject("warm-up sparkles");
        sparks->AddComponent<ParticleBurst>()->Play();

        auto ui = std::exchange(uiPass, nullptr);
        const int frames = STILL_FRAMES + 4;
        for (int f = 0; f < frames; ++f) {
            const float wobble = (f % 2 == 0 ? 0.05f : -0.05f);
            for (GameObject* g : {held, falling, faded}) g->transform().SetPosition(g->transform().position() + Vec3{wobble, 0, 0});
            for (GameObject* g : crowd) g->transform().SetPosition(g->transform().position() + Vec3{0, wobble, 0});
            if (f == frames - 2) leaving->transform().SetPosition({-2, 0.5f, 2});  // one leaves the layer
            Render(scene, camera, width, height);
        }
        uiPass = std::move(ui);

        // Nothing of the made-up board is kept: the next frame draws the layer again, whole.
        std::unordered_set<const MeshRenderer*> mine;
        for (const MeshRenderer* r : MeshRenderer::Active())
            if (r->gameObject() && r->gameObject()->scene() == &scene) mine.insert(r);
        std::erase_if(im.tracks, [&](const auto& kv) { return mine.count(kv.first) > 0; });
    }
    im.Sweep();
    im.layerMembers.clear();
    im.layerValid = false;
    im.layerKey = {};
    im.stats = {};
}

}  // namespace engine::render
