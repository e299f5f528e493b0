#include "engine/ui/Text.h"

namespace engine::ui {

std::vector<TextRun> Text::Runs() const
{
    if (!richText) {
        if (_text.empty()) return {};
        return {TextRun{_text, color()}};
    }
    return ParseColorMarkup(_text, color());
}

}  // namespace engine::ui
