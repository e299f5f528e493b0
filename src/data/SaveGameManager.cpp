/*
 * Keeps named JSON records in two files and hands them back on load. Components register their
 * records first; saving gathers the texts of the live ones, packs them with Encode, scrambles the
 * bytes with the device key and writes them after turning the previous file into the backup.
 * Loading runs the same path backwards and gives each registered record its text, so a record has
 * to be registered before Load to receive anything. The change marks on the records decide whether
 * a set is written at all, and the keeper component asks for that after each frame's updates, on
 * pause and on quit.
 */
#include "data/SaveGameManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

using engine::Files;
using engine::Log;

namespace {

// The replaceable deviceId function wins over the real identifier when it is set. It is asked on
// each call, so swapping it between a save and a load changes how the file reads back.
std::string Key()
{
    return SaveGameManager::deviceId ? SaveGameManager::deviceId() : engine::DeviceId::Get();
}

constexpr char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters of six bits each; a rest of one or two bytes is filled up
// with "=". The single byte "A" (0x41) gives 010000 and 01 plus four zero bits, twice index 16, so
// the text is "QQ==".
std::string ToBase64(const std::string& in)
{
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                     static_cast<unsigned char>(in[i + 2]);
        out += B64[(v >> 18) & 63];
        out += B64[(v >> 12) & 63];
        out += B64[(v >> 6) & 63];
        out += B64[v & 63];
    }
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += B64[(v >> 18) & 63];
        out += B64[(v >> 12) & 63];
        out += i + 1 < in.size() ? B64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict decoder: the length must be a multiple of four, line breaks and other foreign characters
// are refused, and an empty text decodes to an empty result.
std::optional<std::string> FromBase64(const std::string& in)
{
    if (in.size() % 4 != 0) return std::nullopt;
    std::string out;
    unsigned v = 0;
    int bits = 0;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        int d;
        if (c == '=') {
            // Padding may stand only in the last two places of the text.
            if (i + 2 < in.size()) return std::nullopt;
            ++pad;
            d = 0;
        } else {
            // Once padding has begun, only more padding may follow: "QQ=Q" is refused.
            if (pad) return std::nullopt;
            const char* p = std::char_traits<char>::find(B64, 64, c);
            if (!p) return std::nullopt;
            d = static_cast<int>(p - B64);
        }
        // Bits already written out stay in v and are pushed off its top by later shifts; that is
        // harmless because v is unsigned and only the eight bits above the unread rest are taken.
        v = (v << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    // Each "=" was decoded as six zero bits and so left one surplus byte. "QQ==" yields three
    // bytes here, and dropping two leaves "A".
    out.resize(out.size() - pad);
    return out;
}

}  // namespace

// [SECTION] Registration

void SaveGameManager::Register(Set& set, const std::string& name, ISaveData* data, engine::LifeToken life)
{
    if (!data) {
        Log::Warning("SaveGameManager: no record given for \"" + name + "\"");
        return;
    }
    // tracked is set only when the token is live at this moment. Without a live token Alive()
    // stays true, so such a record must outlive its registration.
    Entry entry{name, data, life, !life.expired()};
    for (Entry& e : set) {
        if (e.name == name) {
            // Replacing in place keeps the record's position, and with it the order of records in
            // the file.
            e = entry;
            return;
        }
    }
    set.push_back(entry);
}

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data, engine::LifeToken life)
{
    Register(mMandatory, name, data, life);
}

void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data, engine::LifeToken life)
{
    Register(mOptional, name, data, life);
}

bool SaveGameManager::AnyChanged() const
{
    for (const Set* set : {&mMandatory, &mOptional})
        for (const Entry& e : *set)
            if (e.Alive() && e.data->GetDataChanged()) return true;
    return false;
}

// [SECTION] Format

std::string SaveGameManager::Encode(const std::vector<std::pair<std::string, std::string>>& records)
{
    // Names and texts go into two arrays matched by position: a record "a" with the text {} is
    // stored as {"_keys":["a"],"_values":["{}"]}. The text is kept as a string, not as nested
    // JSON.
    nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
    for (const auto& [name, text] : records) {
        keys.push_back(name);
        values.push_back(text);
    }
    return nlohmann::json{{"_keys", keys}, {"_values", values}}.dump();
}

std::optional<std::vector<std::pair<std::string, std::string>>> SaveGameManager::Decode(const std::string& text)
{
    // With exceptions off, a failed parse gives a discarded value, which is not an object either,
    // so the one test below covers both cases.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    auto keys = parsed.find("_keys");
    auto values = parsed.find("_values");
    // An object with neither array counts as a valid file without records; only one of the two
    // present, or lengths that differ, counts as damage.
    if (keys == parsed.end() && values == parsed.end()) return std::vector<std::pair<std::string, std::string>>{};
    if (keys == parsed.end() || values == parsed.end() || !keys->is_array() || !values->is_array() ||
        keys->size() != values->size())
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        if (!(*keys)[i].is_string()) return std::nullopt;
        // A value that is not a string costs only its own record, which then loads as empty text.
        out.emplace_back((*keys)[i].get<std::string>(), (*values)[i].is_string() ? (*values)[i].get<std::string>() : "");
    }
    return out;
}

std::string SaveGameManager::DumpJson()
{
    nlohmann::json out = nlohmann::json::object();
    for (const char* file : {MANDATORY_SAVE_NAME, OPTIONAL_SAVE_NAME}) {
        std::string bytes;
        if (!LoadFromFile(file, bytes, true)) {
            // null stands for a file that could not be read at all, unlike the message below for
            // one that was read but did not decode.
            out[file] = nullptr;
            continue;
        }
        auto records = Decode(bytes);
        if (!records) {
            out[file] = "does not read back on this device";
            continue;
        }
        nlohmann::json set = nlohmann::json::object();
        for (const auto& [name, text] : *records) {
            nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
            set[name] = value.is_discarded() ? nlohmann::json(text) : value;
        }
        out[file] = set;
    }
    // A damaged file may hold any bytes: replace what is not UTF-8 rather than fail the dump.
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// [SECTION] Files

std::string SaveGameManager::GetSavePath() { return engine::DataFolder::Path() + "/"; }

// The key repeats along the data, and the same call scrambles and unscrambles: "A" (0x41) with the
// key byte "1" (0x31) gives 0x70, and 0x70 with 0x31 gives 0x41 again.
void SaveGameManager::SimpleEncrypt(std::string& data)
{
    std::string key = Key();
    // No identifier, no scrambling: the file still reads back on this device.
    if (key.empty()) return;
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
}

std::string SaveGameManager::StringToEncryptBase64(const std::string& data)
{
    std::string bytes = data;
    SimpleEncrypt(bytes);
    return ToBase64(bytes);
}

std::string SaveGameManager::EncryptBase64ToString(const std::string& data)
{
    std::optional<std::string> bytes = FromBase64(data);
    if (!bytes) {
        Log::Error("SaveGameManager: the text is not Base64");
        return {};
    }
    SimpleEncrypt(*bytes);
    return *bytes;
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::string data, bool hasBackup)
{
    std::string main = GetSavePath() + fileName;
    std::string backup = GetSavePath() + "_" + fileName;
    // On the very first save there is no main file yet, so there is nothing to rotate.
    if (hasBackup && Files::Exists(main)) {
        // The previous file becomes the backup; a kill before the next write leaves it to serve.
        if (!Files::Rename(main, backup)) {
            Log::Error("SaveGameManager: could not keep " + fileName + " as its backup; not written");
            return false;
        }
    }
    // data is this function's own copy, so the caller's text stays readable.
    SimpleEncrypt(data);
    if (!Files::Write(main, data)) {
        Log::Error("SaveGameManager: could not write " + fileName);
        return false;
    }
    return true;
}

// The backup is tried only when the main file is missing or cannot be read. Whether the bytes make
// sense is not judged here but by Decode, and data is left untouched when the result is false.
bool SaveGameManager::LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup)
{
    std::string main = GetSavePath() + fileName;
    std::string backup = GetSavePath() + "_" + fileName;
    std::optional<std::string> read = Files::Exists(main) ? Files::Read(main) : std::nullopt;
    if (!read && hasBackup && Files::Exists(backup)) read = Files::Read(backup);
    if (!read) return false;
    data = std::move(*read);
    SimpleEncrypt(data);
    return true;
}

bool SaveGameManager::DeleteSave(const std::string& fileName)
{
    bool ok = Files::Delete(GetSavePath() + fileName);
    // The call stands before "&& ok" so that the backup is deleted even when deleting the main
    // file failed.
    ok = Files::Delete(GetSavePath() + "_" + fileName) && ok;
    if (!ok) Log::Error("SaveGameManager: could not delete " + fileName);
    return ok;
}

void SaveGameManager::DeleteAll()
{
    DeleteSave(MANDATORY_SAVE_NAME);
    DeleteSave(OPTIONAL_SAVE_NAME);
    // With the registrations gone, later saves write nothing until components register again.
    Clear();
}

void SaveGameManager::Clear()
{
    mMandatory.clear();
    mOptional.clear();
}

// [SECTION] Save and load

void SaveGameManager::SaveSet(Set& set, const char* fileName, bool hasBackup)
{
    bool changed = false;
    // One changed record is enough to write the whole set, because the file is replaced as a unit
    // and must hold the unchanged records too.
    for (const Entry& e : set)
        if (e.Alive() && e.data->GetDataChanged()) changed = true;
    if (!changed) return;
    std::vector<std::pair<std::string, std::string>> records;
    for (Entry& e : set) {
        if (!e.Alive()) continue;
        records.emplace_back(e.name, e.data->GetDataJson());
        // The mark is cleared once the text is taken; a failed write below sets it again on every
        // live record of the set, even those that had not changed.
        e.data->SetDataChanged(false);
    }
    if (!records.empty() && !SaveToFile(fileName, Encode(records), hasBackup)) {
        // Not written: keep the records marked so the next chance tries again.
        for (Entry& e : set)
            if (e.Alive()) e.data->SetDataChanged(true);
    }
}

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup)
{
    if (mandatory) SaveSet(mMandatory, MANDATORY_SAVE_NAME, hasBackup);
    if (optional) SaveSet(mOptional, OPTIONAL_SAVE_NAME, hasBackup);
}

void SaveGameManager::LoadSet(Set& set, const char* fileName, bool logErrors)
{
    std::string bytes;
    std::optional<std::vector<std::pair<std::string, std::string>>> map;
    if (LoadFromFile(fileName, bytes, true)) {
        map = Decode(bytes);
        if (!map) {
            // Damaged, or scrambled with another device's identifier. Kept aside for a look, never
            // written over; the set starts again from its defaults.
            std::string main = GetSavePath() + fileName;
            std::string from = Files::Exists(main) ? main : GetSavePath() + "_" + fileName;
            Log::Error(std::string("SaveGameManager: ") + fileName + " does not read back on this device; moved aside to " +
                       from + SET_ASIDE_SUFFIX + " and its records start from their defaults");
            // When the main file is the one moved, the next SaveToFile finds nothing to rotate, so
            // the damaged bytes do not replace the backup.
            Files::Rename(from, from + SET_ASIDE_SUFFIX);
        }
    } else {
        map = std::vector<std::pair<std::string, std::string>>{};
        if (logErrors) Log::Debug(std::string("SaveGameManager: no file ") + fileName + " yet");
    }
    for (Entry& e : set) {
        if (!e.Alive()) continue;
        std::string text;
        // The loop does not stop at the first match, so the last of several records with the same
        // name wins.
        if (map)
            for (const auto& [name, value] : *map)
                if (name == e.name) text = value;
        // Called even when nothing was found, since the empty text is what tells a record to go
        // back to its defaults.
        e.data->SetData(text);
    }
}

void SaveGameManager::Load(bool mandatory, bool optional)
{
    if (mandatory) LoadSet(mMandatory, MANDATORY_SAVE_NAME, false);
    if (optional) LoadSet(mOptional, OPTIONAL_SAVE_NAME, true);
}

// [SECTION] Keeper

void SaveGameKeeper::LateUpdate()
{
    SaveGameManager& saves = SaveGameManager::instance();
    // A failed write leaves the records marked, so it is tried again after the next frame's
    // updates.
    if (saves.AnyChanged()) saves.Save(true, true, true);
}

void SaveGameKeeper::OnApplicationPause(bool paused)
{
    // Only entering the pause saves, not the return from it. Sets without a changed record are
    // skipped inside Save.
    if (paused) SaveGameManager::instance().Save(true, true, true);
}

void SaveGameKeeper::OnApplicationQuit() { SaveGameManager::instance().Save(true, true, true); }
