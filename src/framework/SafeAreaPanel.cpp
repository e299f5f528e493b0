#include "framework/SafeAreaPanel.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace AFramework {

void SafeAreaPanel::Start() { Apply(); }

void SafeAreaPanel::Apply()
{
    if (!m_panel) m_panel = GetComponent<engine::ui::RectTransform>();
    if (!m_panel) {
        engine::Log::Warning(engine::Log::Format("SafeAreaPanel on '", name(), "' has no panel to fit"));
        return;
    }
    canvas = m_panel->gameObject()->GetComponentInParent<engine::ui::Canvas>();
    if (!canvas) {
        engine::Log::Warning(engine::Log::Format("SafeAreaPanel on '", name(), "' is not under a canvas"));
        return;
    }
    // The canvas in pixels: its layout size times the pixels per unit.
    engine::Vec2 size = canvas->size() * canvas->scaleFactor();
    const engine::Screen::Rect& safe = engine::Screen::safeArea;
    if (!(size.x > 0 && size.y > 0)) return;
    if (size.x == safe.width && size.y == safe.height) return;
    m_panel->SetAnchorMin({safe.x / size.x, safe.y / size.y});
    m_panel->SetAnchorMax({(safe.x + safe.width) / size.x, (safe.y + safe.height) / size.y});
}

}  // namespace AFramework
