// What a player sees of the board: for every object, which object the eye meets first at its
// place on screen. The built-in player and the simulated players both choose their moves from it.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class DragableObject;
class GameManager;

namespace tools {

struct SeenObject {
    DragableObject* d;
    engine::Vec2 screen;      ///< its place on screen
    engine::GameObject* top;  ///< what the view meets there; null when off screen or nothing is hit
    bool InSight() const;     ///< nothing covers it
};

/// Every object on the board not already being matched, in the board's order.
std::vector<SeenObject> LookAtBoard(const GameManager& gm);

/// The object the view meets first at d's place on screen (d itself when it is in sight); null
/// when d is off screen. `screen` receives that place.
engine::GameObject* TopAt(DragableObject* d, engine::Vec2& screen);

}  // namespace tools
