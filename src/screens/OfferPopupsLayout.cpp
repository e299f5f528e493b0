// The special-offer and event-offer popups: each its own state on the plain popup's
// frame until its content is built.
#include "economy/StateEventOffer.h"
#include "economy/StateSpecialOffer.h"
#include "engine/core/Scene.h"
#include "screens/ScreenLayout.h"

namespace layout {

namespace {
template <class State>
GameState* BuildOfferPopup(Scene& scene, const PopupSpec& spec)
{
    GameObject* layer = MakeLayer(scene, spec.name, spec.sortingOrder);
    auto* state = layer->AddComponent<State>();
    BuildPlainPopupFrame(scene, spec, state);
    return state;
}
}  // namespace

GameState* BuildSpecialOffer(Scene& scene, const PopupSpec& spec) { return BuildOfferPopup<StateSpecialOffer>(scene, spec); }
GameState* BuildEventOffer(Scene& scene, const PopupSpec& spec) { return BuildOfferPopup<StateEventOffer>(scene, spec); }

}  // namespace layout
