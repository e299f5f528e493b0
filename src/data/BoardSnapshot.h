// What the save of a level in progress holds: the clock, the stars and the pose and pair index of
// every object on the board. The save code reads and writes only this record; the board fills it
// and applies it.
#pragma once

#include <vector>

#include "engine/core/Math.h"

struct BoardSnapshot {
    struct Piece {
        engine::Vec3 position;
        engine::Vec3 rotation;           ///< local Euler angles, degrees
        int index = 0;                   ///< the pair index
        int fromSpecificPackIndex = -1;  ///< the special pack it was drawn from; −1 for the catalogue
    };

    /// Seconds the level clock had run (GameEventLog::TimeToComplete).
    float timeToComplete = 0;
    float remainTime = 0;
    float maxTime = 0;
    /// The stars collected on the in-level screen.
    int starCount = 0;
    /// In board order.
    std::vector<Piece> pieces;
};
