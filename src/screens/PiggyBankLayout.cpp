// The piggy-bank popup: the bank's coins with a bar to 600, what breaking it means, the buy button
// (a look-alike that explains itself while the bank holds too little), and the store's confirmation.
#include "screens/ScreenLayout.h"

#include "economy/StatePiggyBank.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/SmallPopupParts.h"

namespace layout {

namespace {
constexpr Color RIBBON_PINK{0.95f, 0.45f, 0.6f};
}

// Builds both forms of the buy button and all the texts, and leaves it to the state to fill in the
// numbers and choose what shows.
GameState* BuildPiggyBank(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    // The product is registered before any button exists, so a press cannot come ahead of it.
    StatePiggyBank::RegisterProduct();
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StatePiggyBank>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.28f}, {0.93f, 0.72f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_PINK);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    auto* pig = MakePinned(scene, "Pig", box, {0.5f, 0.7f}, {0, 0}, {260, 260});
    AddImage(pig, "icon_piggy_bank", WHITE);
    // Anchored to the lower 40 percent of the pig, 104 of its 260 units, so the number moves with
    // the picture.
    state->QuantityText = MakeLabel(scene, "QuantityText", pig->gameObject(), {0, 0}, {1, 0.4f}, "0", 56, INK);
    state->ProgressImage = AddProgressBar(scene, "ProgressImage", box, {0.15f, 0.49f}, {0.85f, 0.54f}, ACCENT);
    state->Content = MakeLabel(scene, "Content", box, {0.06f, 0.28f}, {0.94f, 0.47f}, "", 42, INK);

    // The real button and the grey one below share position, size and price. The grey one is made
    // later and covers this one if both are active, so only one should show at a time. The price
    // is written out in both places and must be changed in both.
    state->IAPPiggyBank = MakeTextButton(scene, "IAPPiggyBank", box, {0.5f, 0.14f}, {0, 0}, {460, 140}, "btn_orange",
                                         "$2.99", 64);
    state->IAPPiggyBank->onClick += [state] { state->OnBuyClicked(); };
    Button* fake = MakeTextButton(scene, "FakeButton", box, {0.5f, 0.14f}, {0, 0}, {460, 140}, "btn_grey", "$2.99", 64);
    fake->onClick += [state] { state->OnFakeButtonClicked(); };
    state->FakeButton = fake->gameObject();
    state->InstructionText = MakeLabel(scene, "InstructionText", box, {0.05f, 0.0f}, {0.95f, 0.05f},
                                       "Collect at least 300 golds first!", 36, {0.8f, 0.15f, 0.15f});
    // Starts empty in the gap between the buy button and the content text, and is passed to the
    // store confirmation.
    Text* notice = MakeLabel(scene, "Notice", box, {0.05f, 0.21f}, {0.95f, 0.27f}, "", 36, {0.8f, 0.15f, 0.15f});
    state->purchase = AddStoreConfirmation(scene, layer, notice);
    return state;
}

}  // namespace layout
