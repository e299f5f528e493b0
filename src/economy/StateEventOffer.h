// The seasonal event offer ("StateEventOffer"): a chain of three packs bought one after the other
// until the event's end, switched on and dated by the remote value "EventOffer" (comma-separated;
// the first field is the end date as US English writes it, month/day/year with an optional time;
// the whole text is also the store key of how many packs were bought under it, so a new event
// starts again at pack 1). Each pack is bought through the phone store with the confirmation inside
// the popup; the third closes it. A text whose first field is not a date hides the offer.
#pragma once

#include <optional>
#include <string>

#include "engine/device/DeviceClock.h"
#include "screens/GameState.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
class EventOfferPack;
class StaticCoinPart;
class StorePurchase;

class StateEventOffer : public GameState {
public:
    struct Pack {
        const char* product;
        const char* title;
        double price;
        int coin, hint, freeze;
    };
    static const Pack PACKS[3];
    static constexpr int CoinPack01 = 200, HintPack01 = 8, FreezePack01 = 8;
    static constexpr int CoinPack02 = 300, HintPack02 = 12, FreezePack02 = 12;
    static constexpr int CoinPack03 = 500, HintPack03 = 20, FreezePack03 = 20;
    /// Real seconds between the last pack's purchase and the popup closing.
    static constexpr float CLOSE_AFTER_LAST = 1.0f;
    static constexpr float CLOCK_TURN_SECONDS = 0.8f;

    /// Set by the home screen around its own opening of the popup: enter without animation.
    static inline bool ShouldShowWithoutAnim = false;

    // scene
    engine::ui::RectTransform* Coin = nullptr;
    engine::ui::Text* CoinQuanlity = nullptr;
    engine::ui::Text* TimeLeft = nullptr;
    engine::ui::RectTransform* Clockwise = nullptr;
    EventOfferPack* Pack1 = nullptr;
    EventOfferPack* Pack2 = nullptr;
    EventOfferPack* Pack3 = nullptr;
    /// The popup's own coin counter (the header), which plays the coin fly-in of a purchase.
    StaticCoinPart* coinCounter = nullptr;
    StorePurchase* purchase = nullptr;

    static void RegisterProducts();

    /// The remote value "EventOffer" as it reads now.
    static std::string EventText();
    /// Packs bought under the current event: −1 when there is no event, else 0 to 3.
    static int EventOfferIndex();
    /// The event's end as a local wall time, or nothing (no event, or a first field that is not a
    /// date).
    static std::optional<engine::DeviceClock::TimePoint> EndDate();
    /// An event is on, a pack of it is left, and its end lies ahead of the local clock.
    static bool HasSomeThingToBuy();
    /// "{days:00}:{hours:00}:{minutes:00}:{seconds:00}" to the event's end; zeros without one.
    static std::string TimeLeftText();

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;

    void OnCloseClicked();
    /// The buy button of card k (1, 2, 3): asks the store; the grant follows its answer.
    void OnBuyClicked(int k);
    void UpdateCoinQuanlity();
    void OnBoughtPack01();
    void OnBoughtPack02();
    void OnBoughtPack03();
    /// Stores that `index` packs of the current event were bought.
    static void OnBoughtPack(int index);
    void DoAnimIncreaseGem(int volume);

private:
    EventOfferPack* Card(int k) const;
    void Granted(int k);
    std::string _shownTime;
};
