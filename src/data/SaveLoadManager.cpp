/*
 * Turns the board in play into JSON text and back, and decides when that text is stored, restored
 * or dropped. A save asks the connected board for a snapshot, keeps it as the current record and
 * passes its text to GameData; a restore parses the stored text, clamps every number and hands the
 * snapshot to the board. All access to the board goes through the shared links in `board`, which
 * may be empty, so each one is tested before it is called.
 */
#include "data/SaveLoadManager.h"

#include <cmath>

#include "data/GameData.h"
#include "data/PlayableRanges.h"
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

// Only a real JSON true counts; 1 or "true" reads as false.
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
        // The flag is derived from the index: 3 is stored as true and 3, any negative index as
        // false and -1.
        e["fromSpecificPack"] = piece.fromSpecificPackIndex >= 0;
        e["fromSpecificPackIndex"] = piece.fromSpecificPackIndex >= 0 ? piece.fromSpecificPackIndex : -1;
        // The first push creates the array, so a board without pieces has no "dragableObjs" member
        // at all; FromJson accepts that.
        data["dragableObjs"].push_back(std::move(e));
    }
    return data;
}

std::optional<BoardSnapshot> SaveLoadManager::FromJson(std::string_view text)
{
    using namespace playable;
    ordered_json saved = ordered_json::parse(text, nullptr, false);
    if (saved.is_discarded() || !saved.is_object()) return std::nullopt;
    // A save is outside input: every number is brought within what the board can play, so a
    // damaged or edited save cannot run an endless clock or deal a board that never loads.
    BoardSnapshot snapshot;
    // Values are clamped as doubles before they are narrowed, because converting a double that
    // does not fit the target type is undefined. A star count of 1e12 becomes 100000 first and
    // only then an int.
    snapshot.timeToComplete = static_cast<float>(
        Clamp("saved time played", Number(saved, "timeToComplete"), 0.0, double(MAX_SAVED_PLAYED_SECONDS)));
    snapshot.maxTime = static_cast<float>(Clamp("saved clock length", Number(saved, "maxTime"), 0.0, double(MAX_SAVED_CLOCK_SECONDS)));
    snapshot.remainTime = static_cast<float>(Clamp("saved time left", Number(saved, "remainTime"), 0.0, double(MAX_SAVED_CLOCK_SECONDS)));
    snapshot.starCount = static_cast<int>(Clamp("saved stars", Number(saved, "starCount"), 0.0, double(MAX_SAVED_STARS)));
    auto objs = saved.find("dragableObjs");
    // Without a list of objects the clock and stars still count, and the snapshot comes back with
    // no pieces.
    if (objs == saved.end() || !objs->is_array()) return snapshot;
    if (objs->size() > static_cast<size_t>(MAX_SAVED_OBJECTS))
        Log::Warning(Log::Format("The saved level holds ", objs->size(), " objects; the first ", MAX_SAVED_OBJECTS, " are kept"));
    auto coordinate = [](const ordered_json& e, const char* key) {
        return static_cast<float>(Clamp("saved position", Number(e, key), -double(MAX_COORDINATE), double(MAX_COORDINATE)));
    };
    auto angle = [](const ordered_json& e, const char* key) {
        double a = Number(e, key);
        // The remainder of an infinite angle would be NaN. Both edges are 0 here, so the call
        // turns any such value into 0 and logs it.
        if (!std::isfinite(a)) a = Clamp("saved rotation", a, 0.0, 0.0);
        // fmod keeps the sign: 725 becomes 5 and -450 becomes -90.
        return static_cast<float>(std::fmod(a, 360.0));
    };
    for (const ordered_json& e : *objs) {
        // The limit counts the pieces kept, so entries skipped as non-objects do not use up room.
        if (snapshot.pieces.size() >= static_cast<size_t>(MAX_SAVED_OBJECTS)) break;
        if (!e.is_object()) continue;
        BoardSnapshot::Piece piece;
        piece.position = {coordinate(e, "posx"), coordinate(e, "posy"), coordinate(e, "posz")};
        piece.rotation = {angle(e, "rotx"), angle(e, "roty"), angle(e, "rotz")};
        piece.index = static_cast<int>(Clamp("saved object index", Number(e, "index"), 0.0, double(MAX_OBJECT_INDEX)));
        // The stored index matters only when the flag is true; otherwise the piece gets -1
        // whatever the index says.
        piece.fromSpecificPackIndex =
            Flag(e, "fromSpecificPack") ? static_cast<int>(Clamp("saved pack index", Number(e, "fromSpecificPackIndex"), -1.0, 1000.0)) : -1;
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

// Writes the record as it stands, without asking the board for a newer one.
void SaveLoadManager::SaveGame() { GameData::SaveGame(ToJson(_currentGameData).dump()); }

void SaveLoadManager::CheckAndSaveGame()
{
    // A missing link counts as "not saveable", so this stays silent where UpdateGameData would log
    // a warning.
    if (!board.isSaveable || !board.isSaveable()) return;
    UpdateGameData();
}

void SaveLoadManager::ClearSaveGame() { GameData::SaveGame(""); }

void SaveLoadManager::RestoreGame()
{
    // Tested before the text is read, so that a missing board can never lead to the save being
    // cleared below.
    if (!board.restore) {
        Log::Warning("SaveLoadManager: no board connected; the save stays for later");
        return;
    }
    std::optional<BoardSnapshot> saved = FromJson(GameData::GetGameData());
    if (!saved) {
        Log::Error("The saved level does not parse; the level starts afresh");
        // The bad text is dropped before the fresh start, so the next restore does not meet it
        // again.
        ClearSaveGame();
        if (board.startAfresh) board.startAfresh();
        return;
    }
    _currentGameData = std::move(*saved);
    // A copy: the restore may save the board again, which replaces the current record.
    const BoardSnapshot restoring = _currentGameData;
    board.restore(restoring);
}
