// The remote values as the service would answer them after a read-back: the built-in defaults,
// some replaced. Tests of any layer above the remote configuration hand it to
// FirebaseRemoteConfigMgr::ReadBack.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "services/FirebaseRemoteConfigMgr.h"

namespace testing_support {

/// Answers every key from its table, converting as the service converts.
class RemoteValues : public IRemoteValues {
public:
    using Value = IRemoteConfigService::DefaultValue;
    explicit RemoteValues(std::map<std::string, Value> overrides)
    {
        for (auto& [key, value] : FirebaseRemoteConfigMgr::BuildDefaults()) _values[key] = value;
        for (auto& [key, value] : overrides) _values[key] = value;
    }
    bool GetBoolean(std::string_view key) const override
    {
        const Value* v = Find(key);
        if (!v) return false;
        if (auto* b = std::get_if<bool>(v)) return *b;
        if (auto* s = std::get_if<std::string>(v)) return *s == "true";
        return GetLong(key) != 0;
    }
    std::int64_t GetLong(std::string_view key) const override
    {
        const Value* v = Find(key);
        if (!v) return 0;
        if (auto* f = std::get_if<float>(v)) return static_cast<std::int64_t>(*f);
        if (auto* i = std::get_if<std::int32_t>(v)) return *i;
        if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
        return std::atoll(std::get<std::string>(*v).c_str());
    }
    std::string GetString(std::string_view key) const override
    {
        const Value* v = Find(key);
        if (!v) return {};
        if (auto* s = std::get_if<std::string>(v)) return *s;
        if (auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
        return std::to_string(GetLong(key));
    }

private:
    const Value* Find(std::string_view key) const
    {
        auto it = _values.find(std::string(key));
        return it == _values.end() ? nullptr : &it->second;
    }
    std::map<std::string, Value> _values;
};

/// One read-back with these values over the defaults, as a fetch that succeeded.
inline void ReadBackRemote(std::map<std::string, RemoteValues::Value> overrides)
{
    RemoteValues values(std::move(overrides));
    FirebaseRemoteConfigMgr::ReadBack(values, IRemoteConfigService::FetchOutcome::Success);
}

}  // namespace testing_support
