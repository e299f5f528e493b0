// The badge that tells the player a free coin gift is waiting in the shop. The shop decides, every
// frame, whether it is shown.
#pragma once

#include "framework/SingletonMono.h"

namespace engine {
class GameObject;
}

class NotificationCenter : public AFramework::SingletonMono<NotificationCenter> {
public:
    /// The badge, on the home screen's shop button.
    engine::GameObject* freeCoinShopNotification = nullptr;

    void ShowFreeCoinNotification();
    void HideFreeCoinNotification();
    bool FreeCoinNotificationActive() const;
};
