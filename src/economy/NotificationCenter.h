// The badge on the home screen's shop button that says a free coin gift is ready in the shop. The
// shop turns it on and off every frame from its free-coin timer, shown or not.
#pragma once

#include "framework/SingletonMono.h"

class NotificationCenter : public AFramework::SingletonMono<NotificationCenter> {
public:
    /// scene: the badge (a small red dot with a count), hidden until the shop shows it.
    engine::GameObject* freeCoinShopNotification = nullptr;

    void ShowFreeCoinNotification();
    void HideFreeCoinNotification();
    bool FreeCoinNotificationActive() const;
};
