#include "framework/UIShifter.h"

#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/ExtensionMethods.h"

namespace AFramework {

void UIShifter::Start()
{
    bool notch = engine::Screen::safeArea.height != static_cast<float>(engine::Screen::height);
    for (engine::ui::RectTransform* rect : uiNeedShift)
        if (rect) ExtensionMethods::UpdateAnchorPosY(rect, notch ? NOTCH_SHIFT : PLAIN_SHIFT);
}

}  // namespace AFramework
