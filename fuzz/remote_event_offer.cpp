// The remote "EventOffer" text: its end date (US English), and the whole text as the store key of
// the packs bought under it.
#include "FuzzSupport.h"
#include "board/SeasonalPackManager.h"
#include "economy/StateEventOffer.h"
#include "services/FirebaseRemoteConfigMgr.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    (void)SpecialEventPackManager::ParseUsDate(text);
    (void)SpecialEventPackManager::GetEndDate(text);
    FirebaseRemoteConfigMgr::eventOffer = std::string(text);
    (void)StateEventOffer::EventOfferIndex();
    (void)StateEventOffer::EndDate();
    (void)StateEventOffer::HasSomeThingToBuy();
    return 0;
}
