// The starter-pack offer ("Starter"): 500 coins and five of each booster, bought once. The
// purchase itself goes through the shop, which grants the pack and then calls OnPackGranted.
#pragma once

#include "screens/GameState.h"

class GameServiceHub;

class StateStarter : public GameState {
public:
    /// The coin animation's registry.
    GameServiceHub* gameServiceHub = nullptr;

    /// What the pack holds (the shop's beginner bundle).
    static constexpr int PACK_COINS = 500;
    static constexpr int PACK_BOOSTERS = 5;

    void OnEnter(bool isAnim) override;

    /// The Buy button: hands the purchase to the shop.
    void OnBuyClicked();
    void OnCloseClicked();
    /// The shop granted the pack from this popup: the purchase is reported, the popup closes and
    /// the pack's coins are added.
    void OnPackGranted();
};
