#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Every canvas alive, so the layer walk can pass over the top-level objects (board pieces and the
// like) that hold none: asking each of their components whether it is a canvas costs more than the
// walk through the interface itself.
std::mutex g_canvasesMutex;
std::vector<const Canvas*> g_canvases;

}  // namespace

void Canvas::Register()
{
    std::lock_guard lock(g_canvasesMutex);
    g_canvases.push_back(this);
}

Canvas::~Canvas()
{
    std::lock_guard lock(g_canvasesMutex);
    std::erase(g_canvases, this);
}

const Canvas* Canvas::rootCanvas() const
{
    const Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::IsRootCanvas() const { return rootCanvas() == this; }

float Canvas::scaleFactor() const
{
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    // Every element's layout asks for it: keep the last answer while its inputs hold.
    if (_scaleKnown && _scaleFor.width == Screen::width && _scaleFor.height == Screen::height &&
        _scaleFor.ref.x == referenceResolution.x && _scaleFor.ref.y == referenceResolution.y &&
        _scaleFor.match == matchWidthOrHeight)
        return _scale;
    _scaleFor = {Screen::width, Screen::height, referenceResolution, matchWidthOrHeight};
    _scale = ComputeScaleFactor();
    _scaleKnown = true;
    return _scale;
}

float Canvas::ComputeScaleFactor() const
{
    Vec2 ref = referenceResolution;
    float match = matchWidthOrHeight;
    if (!(ref.x > 0 && ref.y > 0 && std::isfinite(ref.x) && std::isfinite(ref.y)) || !std::isfinite(match)) {
        if (!_warned)
            Log::Warning(Log::Format("Canvas '", name(), "': bad reference resolution ", ref.x, "x", ref.y,
                                     " or match ", match, "; using 1080x1920 matched by width"));
        _warned = true;
        ref = {1080, 1920};
        match = 0;
    }
    if (Screen::width <= 0 || Screen::height <= 0) return 1;  // no window yet: lay out unscaled
    match = Clamp01(match);
    float logW = std::log2(static_cast<float>(Screen::width) / ref.x);
    float logH = std::log2(static_cast<float>(Screen::height) / ref.y);
    return std::exp2(Lerp(logW, logH, match));
}

Vec2 Canvas::size() const
{
    if (IsRootCanvas()) return RootRect().size();
    if (auto* rt = GetComponent<RectTransform>()) return rt->rect().size();
    const Canvas* root = rootCanvas();
    return root->RootRect().size();
}

Rect Canvas::RootRect() const
{
    float s = scaleFactor();
    Vec2 sz{static_cast<float>(std::max(Screen::width, 0)) / s, static_cast<float>(std::max(Screen::height, 0)) / s};
    return {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
}

Mat4 Canvas::RootMatrix() const
{
    float s = scaleFactor();
    Vec3 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f, 0};
    return Mat4::TRS(centre, Quat::Identity(), {s, s, 1});
}

namespace {

void Collect(GameObject* obj, int layer, std::vector<Canvas::Layer>& out)
{
    if (!obj->activeSelf()) return;
    // GetComponent<Canvas> and GetComponents<Graphic>, without a list made per object.
    for (auto& comp : obj->components())
        if (!comp->destroyRequested())
            if (auto* c = GameObject::CastTo<Canvas>(comp.get())) {
                if (!c->enabled()) return;  // a hidden layer hides the layers inside it too
                out.push_back({c, {}});
                layer = static_cast<int>(out.size()) - 1;
                break;
            }
    if (layer >= 0)
        for (auto& comp : obj->components())
            if (!comp->destroyRequested())
                if (auto* g = GameObject::CastTo<Graphic>(comp.get()))
                    if (g->enabled()) out[static_cast<size_t>(layer)].graphics.push_back(g);
    for (Transform* ch : obj->transform().children()) Collect(ch->gameObject(), layer, out);
}

}  // namespace

std::vector<Canvas::Layer> Canvas::CollectLayers(const Scene& scene)
{
    // The top-level objects with a canvas somewhere below, found from the canvases, in the scene's
    // order of its root objects (creation order, as their ids), which equal sorting orders follow.
    std::vector<GameObject*> holders;
    {
        std::lock_guard lock(g_canvasesMutex);
        for (const Canvas* c : g_canvases) {
            GameObject* top = c->gameObject();
            if (!top) continue;
            while (const Transform* p = top->transform().parent()) top = p->gameObject();
            if (top->scene() != &scene || top->destroyRequested()) continue;
            if (std::find(holders.begin(), holders.end(), top) == holders.end()) holders.push_back(top);
        }
    }
    std::sort(holders.begin(), holders.end(),
              [](const GameObject* a, const GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    std::vector<Layer> layers;
    for (GameObject* root : holders) Collect(root, -1, layers);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    return layers;
}

const std::vector<Canvas::Layer>& Canvas::CachedLayers(const Scene& scene)
{
    // Touches ask for the layers every frame a finger is down, and the interface rarely changes
    // between two frames.
    struct Cache {
        const Scene* scene = nullptr;
        std::uint64_t epoch = 0;
        bool valid = false;
        std::vector<Layer> layers;
        std::vector<int> orders;  ///< each layer's sorting order when it was sorted
    };
    thread_local Cache cache;
    const std::uint64_t epoch = StructureEpoch::Now();
    bool fresh = cache.valid && cache.scene == &scene && cache.epoch == epoch;
    if (fresh)
        for (size_t i = 0; i < cache.layers.size() && fresh; ++i)
            fresh = cache.layers[i].canvas->sortingOrder == cache.orders[i];
    if (!fresh) {
        cache.layers = CollectLayers(scene);
        cache.orders.clear();
        for (const Layer& l : cache.layers) cache.orders.push_back(l.canvas->sortingOrder);
        cache.scene = &scene;
        cache.epoch = epoch;
        cache.valid = true;
    }
    return cache.layers;
}

}  // namespace engine::ui
