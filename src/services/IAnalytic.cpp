#include "services/IAnalytic.h"

#include <charconv>

namespace AFramework::Analytics {
namespace {

template <class F>
std::string ShortestText(F value)
{
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string TextOf(const AnalyticsValue& value)
{
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return ShortestText(f); }
        std::string operator()(double d) const { return ShortestText(d); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
    };
    return std::visit(Visitor{}, value);
}

void AnalyticsParameters::Set(std::string_view name, AnalyticsValue value)
{
    for (auto& e : _entries)
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    _entries.emplace_back(std::string(name), std::move(value));
}

const AnalyticsValue* AnalyticsParameters::Find(std::string_view name) const
{
    for (const auto& e : _entries)
        if (e.first == name) return &e.second;
    return nullptr;
}

bool AnalyticsParameters::Remove(std::string_view name)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->first == name) {
            _entries.erase(it);
            return true;
        }
    return false;
}

}  // namespace AFramework::Analytics
