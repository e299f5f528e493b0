// The record files: named records of other components in two files (a mandatory and an optional
// set) in the data folder, each written with a backup copy and scrambled with the device's
// identifier, so a file reads back only on the device that wrote it. A file that does not read
// back (damaged, or written on another device) is logged and moved aside, never overwritten in
// place, and the records of its set start from their defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/ISaveData.h"
#include "engine/core/Object.h"
#include "framework/Singleton.h"

class SaveGameManager : public AFramework::Singleton<SaveGameManager> {
public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
    /// The suffix a file that did not read back is moved aside to.
    static constexpr const char* SET_ASIDE_SUFFIX = ".unreadable";

    /// The scrambling key: the device's identifier. Replaceable for tests of another device.
    static inline std::function<std::string()> deviceId;

    /// Puts a record into a set under `name`, replacing one of the same name. A record whose
    /// `life` has expired is skipped from then on (its component is gone).
    void RegisterMandatoryData(const std::string& name, ISaveData* data, engine::LifeToken life = {});
    void RegisterOptionalData(const std::string& name, ISaveData* data, engine::LifeToken life = {});

    /// Writes each chosen set that holds a changed record, rotating the previous file into the backup.
    void Save(bool mandatory, bool optional, bool hasBackup);
    /// Reads each chosen set and hands every registered record its text (empty: defaults).
    void Load(bool mandatory, bool optional);
    /// True when some registered record of either set is changed.
    bool AnyChanged() const;

    /// The data folder followed by "/".
    static std::string GetSavePath();
    static bool SaveToFile(const std::string& fileName, std::string data, bool hasBackup);
    static bool LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup);
    /// XOR with the device key, in place; applying it twice gives the bytes back.
    static void SimpleEncrypt(std::string& data);
    static std::string StringToEncryptBase64(const std::string& data);
    /// Empty text (logged) when the input is not Base64.
    static std::string EncryptBase64ToString(const std::string& data);
    static bool DeleteSave(const std::string& fileName);
    void DeleteAll();
    /// Forgets every registration (tests).
    void Clear();

    /// The record file's content for a map of name → JSON text, and back (nullopt: not that format).
    static std::string Encode(const std::vector<std::pair<std::string, std::string>>& records);
    static std::optional<std::vector<std::pair<std::string, std::string>>> Decode(const std::string& text);
    /// Both record files as read back on this device, for a person to read: {file: {record: value}}
    /// (a record's text as JSON where it is JSON; a file that does not read back is named so).
    /// Reads only: nothing is moved aside or written.
    static std::string DumpJson();

private:
    struct Entry {
        std::string name;
        ISaveData* data = nullptr;
        engine::LifeToken life;
        bool tracked = false;
        bool Alive() const { return data && (!tracked || !life.expired()); }
    };
    using Set = std::vector<Entry>;
    static void Register(Set& set, const std::string& name, ISaveData* data, engine::LifeToken life);
    void SaveSet(Set& set, const char* fileName, bool hasBackup);
    void LoadSet(Set& set, const char* fileName, bool logErrors);

    Set mMandatory;
    Set mOptional;
};

/// Writes the record files whenever a record changes (checked after each frame's updates) and when
/// the app is paused or quits. One lives in the main scene.
class SaveGameKeeper : public engine::Component {
public:
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
