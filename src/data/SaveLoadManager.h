// The save of a level in progress: the clock, the stars and the pose of every object on the board,
// kept as one JSON text in the preference "gameData" and read back when the player presses play
// while it exists, so the level goes on where it stopped.
#pragma once

#include <nlohmann/json.hpp>

#include "framework/MonoSingleton.h"

class SaveLoadManager : public AFramework::MonoSingleton<SaveLoadManager> {
public:
    /// The current board save (an empty object until the first save or restore).
    nlohmann::ordered_json _currentGameData = nlohmann::ordered_json::object();

    /// Builds a new save from the live board and writes it.
    void UpdateGameData();
    /// Writes _currentGameData again.
    void SaveGame();
    /// Saves only a started, unfinished, settled level past the tutorial whose clock still runs.
    void CheckAndSaveGame();
    /// An empty "gameData" means there is no save.
    void ClearSaveGame();
    /// Rebuilds the level from the save. A save that does not parse is logged, dropped, and a fresh
    /// start of the level takes its place.
    void RestoreGame();

    /// The save of the live board, as UpdateGameData writes it.
    static nlohmann::ordered_json BuildGameData();
};
