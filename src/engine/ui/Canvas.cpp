#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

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
    if (auto* c = obj->GetComponent<Canvas>()) {
        if (!c->enabled()) return;  // a hidden layer hides the layers inside it too
        out.push_back({c, {}});
        layer = static_cast<int>(out.size()) - 1;
    }
    if (layer >= 0)
        for (auto* g : obj->GetComponents<Graphic>())
            if (g->enabled()) out[static_cast<size_t>(layer)].graphics.push_back(g);
    for (Transform* ch : obj->transform().children()) Collect(ch->gameObject(), layer, out);
}

}  // namespace

std::vector<Canvas::Layer> Canvas::CollectLayers(const Scene& scene)
{
    std::vector<Layer> layers;
    for (GameObject* root : scene.RootObjects()) Collect(root, -1, layers);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    return layers;
}

}  // namespace engine::ui
