#include "board/CustomLevelCondition.h"

namespace Project::Scripts::Manager {

bool CustomLevelCondition::IsCorrectCondition(int) const { return false; }
int CustomLevelCondition::GetIndexByLevel(int level) const { return level <= 0 ? 0 : level - 1; }

bool CustomLevelCondition_True::IsCorrectCondition(int) const { return true; }
int CustomLevelCondition_True::GetIndexByLevel(int level) const { return level; }

bool CustomLevelCondition_Level::IsCorrectCondition(int level) const { return level == exactlyLevel; }
int CustomLevelCondition_Level::GetIndexByLevel(int) const { return 0; }

bool CustomLevelCondition_From::IsCorrectCondition(int level) const { return level >= fromLevel; }
int CustomLevelCondition_From::GetIndexByLevel(int level) const
{
    return level < fromLevel ? 0 : level - fromLevel;
}

bool CustomLevelCondition_To::IsCorrectCondition(int level) const { return level <= toLevel; }
int CustomLevelCondition_To::GetIndexByLevel(int level) const { return level <= 0 ? 0 : level - 1; }

bool CustomLevelCondition_Divisible::IsCorrectCondition(int level) const
{
    // -1 divides everything; testing it apart keeps INT_MIN % -1 (an overflow) out of reach.
    return divisibleValue == -1 || (divisibleValue != 0 && level % divisibleValue == 0);
}
int CustomLevelCondition_Divisible::GetIndexByLevel(int level) const
{
    if (level <= 0 || divisibleValue <= 0 || level < divisibleValue) return 0;
    return level / divisibleValue - 1;
}

// A negative odd level leaves remainder -1, hence the test against 0.
bool CustomLevelCondition_OddNumber::IsCorrectCondition(int level) const { return level % 2 != 0; }
int CustomLevelCondition_OddNumber::GetIndexByLevel(int level) const { return level <= 0 ? 0 : (level - 1) / 2; }

bool CustomLevelCondition_EvenNumber::IsCorrectCondition(int level) const { return level % 2 == 0; }
int CustomLevelCondition_EvenNumber::GetIndexByLevel(int level) const { return level < 2 ? 0 : level / 2 - 1; }

}  // namespace Project::Scripts::Manager
