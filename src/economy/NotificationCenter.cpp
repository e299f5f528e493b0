#include "economy/NotificationCenter.h"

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
