// Which levels a node of the custom-level document applies to, and which entry of its arrays a
// level uses. One small class per kind of node key; divisions are integer divisions.
#pragma once

namespace Project::Scripts::Manager {

/// The base condition never applies; its index is the level number counted from 1.
class CustomLevelCondition {
public:
    virtual ~CustomLevelCondition() = default;
    virtual bool IsCorrectCondition(int level) const;
    virtual int GetIndexByLevel(int level) const;
};

/// Every level (the root key "level").
class CustomLevelCondition_True : public CustomLevelCondition {
public:
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
};

/// Exactly one level (a key that is a whole number).
class CustomLevelCondition_Level : public CustomLevelCondition {
public:
    explicit CustomLevelCondition_Level(int exactlyLevel_) : exactlyLevel(exactlyLevel_) {}
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
    int exactlyLevel;
};

/// Levels from `fromLevel` on, indexed from that level.
class CustomLevelCondition_From : public CustomLevelCondition {
public:
    explicit CustomLevelCondition_From(int fromLevel_) : fromLevel(fromLevel_) {}
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
    int fromLevel;
};

/// Levels up to and including `toLevel`.
class CustomLevelCondition_To : public CustomLevelCondition {
public:
    explicit CustomLevelCondition_To(int toLevel_) : toLevel(toLevel_) {}
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
    int toLevel;
};

/// Multiples of `divisibleValue`, indexed by how many multiples came before.
class CustomLevelCondition_Divisible : public CustomLevelCondition {
public:
    CustomLevelCondition_Divisible() = default;
    explicit CustomLevelCondition_Divisible(int divisibleValue_) : divisibleValue(divisibleValue_) {}
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
    int divisibleValue = 1;
};

/// Odd levels, indexed 0, 1, 2 … for levels 1, 3, 5 …
class CustomLevelCondition_OddNumber : public CustomLevelCondition {
public:
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
};

/// Even levels, indexed 0, 1, 2 … for levels 2, 4, 6 …
class CustomLevelCondition_EvenNumber : public CustomLevelCondition {
public:
    bool IsCorrectCondition(int level) const override;
    int GetIndexByLevel(int level) const override;
};

}  // namespace Project::Scripts::Manager
