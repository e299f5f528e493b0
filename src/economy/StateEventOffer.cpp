#include "economy/StateEventOffer.h"

#include "board/SpecialEventPackManager.h"
#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "screens/StateHome.h"
#include "services/FirebaseRemoteConfigMgr.h"

std::string StateEventOffer::EventText() { return FirebaseRemoteConfigMgr::eventOffer; }

int StateEventOffer::EventOfferIndex()
{
    const std::string text = EventText();
    if (text.empty()) return -1;
    return GameData::ReadInt(text, 0);
}

std::optional<engine::DeviceClock::TimePoint> StateEventOffer::EndDate()
{
    const std::string text = EventText();
    if (text.empty()) return std::nullopt;
    return SpecialEventPackManager::GetEndDate(text);
}

bool StateEventOffer::HasSomeThingToBuy()
{
    if (EventText().empty() || EventOfferIndex() > 2) return false;
    const auto end = EndDate();
    return end && *end > engine::DeviceClock::LocalNow();
}

void StateEventOffer::OnEnter(bool isAnim)
{
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
    const bool animate = isAnim && !ShouldShowWithoutAnim;
    ShouldShowWithoutAnim = false;
    PlainPopup::OnEnter(animate);
}
