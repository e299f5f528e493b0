// What a component implements to keep a named record in the record files (SaveGameManager).
#pragma once

#include <string>

class ISaveData {
public:
    virtual ~ISaveData() = default;
    /// The record as JSON text (a plain data object written by field name).
    virtual std::string GetDataJson() const = 0;
    /// The record's JSON text after a load, or an empty text when there is none: start from defaults.
    virtual void SetData(const std::string& data) = 0;
    /// Registers the record with the save files.
    virtual void RegisterSaveData() = 0;
    /// True when the record differs from what was last written.
    virtual bool GetDataChanged() const = 0;
    virtual void SetDataChanged(bool changed) = 0;
};
