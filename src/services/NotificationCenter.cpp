/*
 * Switches the shop's free-coin badge on and off and reports its state; with no badge assigned,
 * both switches do nothing and the query answers false.
 */
#include "services/NotificationCenter.h"

#include "engine/core/Object.h"

void NotificationCenter::ShowFreeCoinNotification()
{
    if (freeCoinShopNotification) freeCoinShopNotification->SetActive(true);
}

void NotificationCenter::HideFreeCoinNotification()
{
    if (freeCoinShopNotification) freeCoinShopNotification->SetActive(false);
}

bool NotificationCenter::FreeCoinNotificationActive() const
{
    return freeCoinShopNotification && freeCoinShopNotification->activeSelf();
}
