#include "data/SaveLoadManager.h"

#include "data/GameData.h"
#include "engine/core/Log.h"

using engine::Log;
using nlohmann::ordered_json;

namespace {

/// A member as a number, 0 when it is missing or not a number.
double Number(const ordered_json& obj, const char* key)
{
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<double>() : 0.0;
}

int Integer(const ordered_json& obj, const char* key) { return static_cast<int>(Number(obj, key)); }

float Single(const ordered_json& obj, const char* key) { return static_cast<float>(Number(obj, key)); }

bool Flag(const ordered_json& obj, const char* key)
{
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

SaveLoadManager::BoardLink SaveLoadManager::board;

// [SECTION] The record as text

ordered_json SaveLoadManager::ToJson(const BoardSnapshot& snapshot)
{
    ordered_json data = ordered_json::object();
    // Single-precision values are widened first so that they read back to the same value.
    data["timeToComplete"] = static_cast<double>(snapshot.timeToComplete);
    data["remainTime"] = static_cast<double>(snapshot.remainTime);
    data["maxTime"] = static_cast<double>(snapshot.maxTime);
    data["starCount"] = snapshot.starCount;
    for (const BoardSnapshot::Piece& piece : snapshot.pieces) {
        ordered_json e = ordered_json::object();
        e["posx"] = static_cast<double>(piece.position.x);
        e["posy"] = static_cast<double>(piece.position.y);
        e["posz"] = static_cast<double>(piece.position.z);
        e["rotx"] = static_cast<double>(piece.rotation.x);
        e["roty"] = static_cast<double>(piece.rotation.y);
        e["rotz"] = static_cast<double>(piece.rotation.z);
        e["index"] = piece.index;
        e["fromSpecificPack"] = piece.fromSpecificPackIndex >= 0;
        e["fromSpecificPackIndex"] = piece.fromSpecificPackIndex >= 0 ? piece.fromSpecificPackIndex : -1;
        data["dragableObjs"].push_back(std::move(e));
    }
    return data;
}

std::optional<BoardSnapshot> SaveLoadManager::FromJson(std::string_view text)
{
    ordered_json saved = ordered_json::parse(text, nullptr, false);
    if (saved.is_discarded() || !saved.is_object()) return std::nullopt;
    BoardSnapshot snapshot;
    snapshot.timeToComplete = Single(saved, "timeToComplete");
    snapshot.remainTime = Single(saved, "remainTime");
    snapshot.maxTime = Single(saved, "maxTime");
    snapshot.starCount = Integer(saved, "starCount");
    auto objs = saved.find("dragableObjs");
    if (objs == saved.end() || !objs->is_array()) return snapshot;
    for (const ordered_json& e : *objs) {
        if (!e.is_object()) continue;
        BoardSnapshot::Piece piece;
        piece.position = {Single(e, "posx"), Single(e, "posy"), Single(e, "posz")};
        piece.rotation = {Single(e, "rotx"), Single(e, "roty"), Single(e, "rotz")};
        piece.index = Integer(e, "index");
        piece.fromSpecificPackIndex = Flag(e, "fromSpecificPack") ? Integer(e, "fromSpecificPackIndex") : -1;
        snapshot.pieces.push_back(piece);
    }
    return snapshot;
}

// [SECTION] Saving and restoring

void SaveLoadManager::UpdateGameData()
{
    if (!board.capture) {
        Log::Warning("SaveLoadManager: no board connected; nothing to save");
        return;
    }
    _currentGameData = board.capture();
    SaveGame();
}

void SaveLoadManager::SaveGame() { GameData::SaveGame(ToJson(_currentGameData).dump()); }

void SaveLoadManager::CheckAndSaveGame()
{
    if (!board.isSaveable || !board.isSaveable()) return;
    UpdateGameData();
}

void SaveLoadManager::ClearSaveGame() { GameData::SaveGame(""); }

void SaveLoadManager::RestoreGame()
{
    if (!board.restore) {
        Log::Warning("SaveLoadManager: no board connected; the save stays for later");
        return;
    }
    std::optional<BoardSnapshot> saved = FromJson(GameData::GetGameData());
    if (!saved) {
        Log::Error("The saved level does not parse; the level starts afresh");
        ClearSaveGame();
        if (board.startAfresh) board.startAfresh();
        return;
    }
    _currentGameData = std::move(*saved);
    // A copy: the restore may save the board again, which replaces the current record.
    const BoardSnapshot restoring = _currentGameData;
    board.restore(restoring);
}
