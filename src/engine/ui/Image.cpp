#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::ui {

void Image::SetFillAmount(float f)
{
    if (std::isnan(f)) {
        Log::Warning(Log::Format("Image '", name(), "': fill amount NaN, using 0"));
        f = 0;
    }
    _fillAmount = Clamp01(f);
}

}  // namespace engine::ui
