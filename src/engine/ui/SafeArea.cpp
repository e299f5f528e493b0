#include "engine/ui/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SafeArea::AnchorsFor(const Screen::Rect& safe, Vec2 screenSize, Vec2& anchorMin, Vec2& anchorMax)
{
    if (!(screenSize.x > 0 && screenSize.y > 0)) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        return;
    }
    anchorMin = {safe.x / screenSize.x, safe.y / screenSize.y};
    anchorMax = {(safe.x + safe.width) / screenSize.x, (safe.y + safe.height) / screenSize.y};
}

void SafeArea::Awake()
{
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void SafeArea::Apply()
{
    auto* rt = GetComponent<RectTransform>();
    if (!rt) {
        Log::Warning(Log::Format("SafeArea on '", name(), "' has no RectTransform to fit"));
        return;
    }
    Vec2 mn, mx;
    AnchorsFor(Screen::safeArea, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, mn, mx);
    rt->SetAnchors(mn, mx);
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
    _applied = Screen::safeArea;
    _width = Screen::width;
    _height = Screen::height;
}

void SafeArea::LateUpdate()
{
    const Screen::Rect& s = Screen::safeArea;
    bool same = s.x == _applied.x && s.y == _applied.y && s.width == _applied.width && s.height == _applied.height &&
                Screen::width == _width && Screen::height == _height;
    if (!same) Apply();
}

}  // namespace engine::ui
