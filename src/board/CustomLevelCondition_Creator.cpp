#include "board/CustomLevelCondition_Creator.h"

#include "services/TuningText.h"

namespace Project::Scripts::Manager {
namespace {

bool Contains(std::string_view key, std::string_view part) { return key.find(part) != std::string_view::npos; }

// The key without its first `count` characters, read as an integer; none when too short.
std::optional<int> IntegerAfter(std::string_view key, size_t count)
{
    if (key.size() < count) return std::nullopt;
    return ParseInt32(key.substr(count));
}

}  // namespace

std::unique_ptr<CustomLevelCondition> CustomLevelCondition_Creator::CreateFrom(std::string_view key)
{
    if (key == "odd") return std::make_unique<CustomLevelCondition_OddNumber>();
    if (key == "even") return std::make_unique<CustomLevelCondition_EvenNumber>();
    if (key == "hard") return std::make_unique<CustomLevelCondition_Divisible>(10);
    if (auto n = ParseInt32(key)) return std::make_unique<CustomLevelCondition_Level>(*n);
    // The marker must lead the key: "5%" or "xfrom5" fall through to a condition that never applies.
    if (Contains(key, "%"))
        if (auto n = IntegerAfter(key, 1)) return std::make_unique<CustomLevelCondition_Divisible>(*n);
    if (Contains(key, "from") || Contains(key, "From") || Contains(key, "FROM"))
        if (auto n = IntegerAfter(key, 4)) return std::make_unique<CustomLevelCondition_From>(*n);
    if (Contains(key, "to") || Contains(key, "To") || Contains(key, "TO"))
        if (auto n = IntegerAfter(key, 2)) return std::make_unique<CustomLevelCondition_To>(*n);
    if (key == "level") return std::make_unique<CustomLevelCondition_True>();
    return std::make_unique<CustomLevelCondition>();
}

}  // namespace Project::Scripts::Manager
