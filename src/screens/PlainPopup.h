// A popup whose own content comes with a later part of the game: its title and a close button.
// It says so in the log when it opens, so a session shows which popup the player was offered.
#pragma once

#include "screens/GameState.h"

class PlainPopup : public GameState {
public:
    void OnEnter(bool isAnim) override;
};
