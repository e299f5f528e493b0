// Small building blocks for the screens the stand-in services show themselves (the consent form,
// house ads, the games sign-in and leaderboard): they sit below the game's own screen toolkit, so
// they carry their own few helpers, shared here.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::views {

/// A child rectangle of `parent` with the given anchors, position and size.
engine::ui::RectTransform* Rect(engine::GameObject* parent, const char* name, engine::Vec2 mn, engine::Vec2 mx,
                                engine::Vec2 pos = {0, 0}, engine::Vec2 size = {0, 0});
/// A sprite on the rectangle; `raycast` makes it take the touches that land on it.
engine::ui::Image* Picture(engine::ui::RectTransform* rt, const char* sprite, engine::Color color, bool raycast = false);
engine::ui::Text* Label(engine::ui::RectTransform* rt, const std::string& text, float size, engine::Color color,
                        bool bold = true, engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
/// A canvas of its own under `host`, drawn at `order`.
engine::GameObject* Layer(engine::GameObject& host, const char* name, int order);

}  // namespace sdk::views
