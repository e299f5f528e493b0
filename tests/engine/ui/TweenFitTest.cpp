// The tween helpers are written against getter/setter pairs; the UI classes must keep offering them.
#include <gtest/gtest.h>

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

static_assert(tween::HasColor<ui::Image> && tween::HasColor<ui::Text>);
static_assert(tween::HasFillAmount<ui::Image>);
static_assert(tween::HasAlpha<ui::CanvasGroup> && !tween::HasColor<ui::CanvasGroup>);
static_assert(tween::HasAnchoredPosition<ui::RectTransform> && tween::HasAnchorMin<ui::RectTransform> &&
              tween::HasAnchorMax<ui::RectTransform> && tween::HasSizeDelta<ui::RectTransform>);

TEST(UiTweenFit, CompilesAgainstTheTweenHelpers) { SUCCEED(); }
