// One analytics channel (a wrapper of one outside service) and the parameters events carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace AFramework::Analytics {

/// A parameter value: text, a 32- or 64-bit integer, a 32- or 64-bit float, or a boolean (the
/// level-end result).
using AnalyticsValue = std::variant<std::string, std::int32_t, std::int64_t, float, double, bool>;

/// The value's text form, as the channels that take only text send it: integers in decimal, floats
/// in their shortest exact form ("12.5"), booleans as "True" / "False".
std::string TextOf(const AnalyticsValue& value);

/// Event parameters by name, kept in the order they were first set (channels convert them in that
/// order). Setting a name that is already there replaces its value in place.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries) Set(e.first, e.second);
    }

    void Set(std::string_view name, AnalyticsValue value);
    const AnalyticsValue* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool Remove(std::string_view name);

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

class IAnalytic {
public:
    virtual ~IAnalytic() = default;

    /// Whether the service answered its initialisation. May be set from the service's thread.
    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    /// The map may be changed in place (a channel adds what it knows); callers do not reuse it.
    virtual void TrackEvent(const std::string& eventName, AnalyticsParameters& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

}  // namespace AFramework::Analytics
