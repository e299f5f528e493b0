// The save of a level in progress: the clock, the stars and the pose of every object on the board,
// kept as one JSON text in the preference "gameData" and read back when the player presses play
// while it exists, so the level goes on where it stopped. The save code knows the record
// (BoardSnapshot) and its text, not the board: the board connects itself through `board` when it
// is created.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/BoardSnapshot.h"
#include "framework/MonoSingleton.h"

class SaveLoadManager : public AFramework::MonoSingleton<SaveLoadManager> {
public:
    /// The board's side of the save. Each link is set by the live board and emptied when it goes;
    /// with no board connected nothing is saved or restored.
    struct BoardLink {
        /// The live board as a record.
        std::function<BoardSnapshot()> capture;
        /// A started, unfinished, settled level past the tutorial whose clock still runs.
        std::function<bool()> isSaveable;
        /// Rebuilds the level from a record.
        std::function<void(const BoardSnapshot&)> restore;
        /// A fresh start of the level, in place of a save that does not parse.
        std::function<void()> startAfresh;
        /// Who set the links, so that only it empties them.
        const void* owner = nullptr;
    };
    static BoardLink board;

    /// The current board save (empty until the first save or restore).
    BoardSnapshot _currentGameData;

    /// Takes a new record of the live board and writes it.
    void UpdateGameData();
    /// Writes _currentGameData again.
    void SaveGame();
    /// Saves only when the board says its level can be resumed.
    void CheckAndSaveGame();
    /// An empty "gameData" means there is no save.
    void ClearSaveGame();
    /// Rebuilds the level from the save. A save that does not parse is logged, dropped, and a fresh
    /// start of the level takes its place.
    void RestoreGame();

    /// The stored text of a record: "timeToComplete", "remainTime", "maxTime", "starCount", then
    /// "dragableObjs" when there is any object.
    static nlohmann::ordered_json ToJson(const BoardSnapshot& snapshot);
    /// None when the text is not a JSON object. A missing or mistyped number reads as 0, an object
    /// entry that is not an object is skipped.
    static std::optional<BoardSnapshot> FromJson(std::string_view text);
};
