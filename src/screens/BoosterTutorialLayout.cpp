// The one-time booster lessons' pieces: a dark cover over the whole screen, a container of the
// same rectangle as the buttons' own one drawn above the cover (the lifted button goes there), the
// description panel, the hand and a glow under the lifted button.
#include "boosters/BoosterTutorialParts.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenLayout.h"

namespace layout {

BoosterTutorialParts BuildBoosterTutorial(Scene& scene, GameObject* parent, RectTransform* inner, Vec2 descMin,
                                          Vec2 descMax, Vec2 glowOffset)
{
    BoosterTutorialParts parts;
    parts.innerParent = inner;
    // Far past the parent's edges: the cover darkens the whole screen whatever the parent's size.
    parts.cover = MakeRect(scene, "TutorialCover", parent, {-3, -3}, {4, 4});
    AddImage(parts.cover, "white", {0.02f, 0.03f, 0.1f, 0.72f}, true);

    parts.outerParent = MakeRect(scene, "TutorialLifted", parent, inner->anchorMin(), inner->anchorMax(),
                                 inner->anchoredPosition(), inner->sizeDelta());

    parts.description = MakeRect(scene, "TutorialDescription", parent, descMin, descMax);
    AddImage(parts.description, "panel_rounded", WHITE);
    parts.des = AddText(MakeRect(scene, "Text", parts.description->gameObject(), {0.06f, 0.08f}, {0.94f, 0.92f}), "", 50, INK);

    parts.pointy = MakePinned(scene, "TutorialGlow", parts.outerParent->gameObject(), {0.5f, 0.5f}, glowOffset, {340, 340});
    AddImage(parts.pointy, "glow", {1.0f, 0.92f, 0.45f, 0.9f});
    parts.pointy->transform().SetAsFirstSibling();

    parts.hand = MakePinned(scene, "TutorialHand", parts.outerParent->gameObject(), {0.5f, 0.5f}, {0, 0}, {170, 170});
    AddImage(parts.hand, "hand", WHITE);

    for (RectTransform* r : {parts.cover, parts.description, parts.hand, parts.pointy}) r->gameObject()->SetActive(false);
    return parts;
}

}  // namespace layout
