/*
 * Keeps the rotation in two stored values, the period's time stamp and a counter, while the time
 * left is worked out from the stamp and held in memory.
 */
#include "economy/SpecialOfferController.h"

#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/storage/PreferenceStore.h"

void SpecialOfferController::Awake() { Init(); }

void SpecialOfferController::Init()
{
    if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(keyEvent, totoalWaitingHour)) ResetSepecialOffer();
    UpdateTimeToNext();
}

void SpecialOfferController::ResetSepecialOffer()
{
    TimeFromEventHelper::OnEventExecute(keyEvent);
    // RefreshTime reads -1 while nothing is stored, so the first period writes 0, which is even
    // and gives the coin pack; the next writes 1 and gives the booster pack.
    engine::PreferenceStore::Current().SetInt(refreshTime, RefreshTime() + 1);
    UpdateTimeToNext();
}

int SpecialOfferController::RefreshTime() { return GameData::ReadInt(refreshTime, -1); }

void SpecialOfferController::UpdateTimeToNext()
{
    const Duration left = std::chrono::hours(totoalWaitingHour) - TimeFromEventHelper::TimeFromEvent(keyEvent);
    timeToNextSpecialOffer = left > Duration::zero() ? left : Duration::zero();
}

bool SpecialOfferController::ShouldShowDoublePack()
{
    // −1, before the first period, reads as odd.
    return RefreshTime() % 2 == 0;
}

bool SpecialOfferController::CanShowSpecialBeginer() { return GameData::ReadInt(BEGINNER_BOUGHT_KEY, 0) != 1; }
