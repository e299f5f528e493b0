// Makes a level bigger or longer according to how many boosters the player holds, from the remote
// "DifficultyByBooster" text: {"from<threshold>": [count per cent, time per cent], ...}.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CountAndTimeByBoosterData {
public:
    CountAndTimeByBoosterData(int boosterAmount, float percentCount, float percentTime)
        : _boosterAmount(boosterAmount), _percentCount(percentCount), _percentTime(percentTime), _isValid(true)
    {
    }

    int BoosterAmount() const { return _boosterAmount; }
    float PercentCount() const { return _percentCount; }
    float PercentTime() const { return _percentTime; }
    bool IsValid() const { return _isValid; }

    /// The level index this entry was last chosen for (0 when never chosen): the entry stays in
    /// force for every replay of that level, whatever the booster count does meanwhile.
    int Level = 0;

private:
    int _boosterAmount;
    float _percentCount;
    float _percentTime;
    bool _isValid;
};

class CountAndTimeByBooster {
public:
    /// An empty text gives an empty, invalid table. Any entry that is not "from" and a whole
    /// number mapped to an array of two whole numbers empties the table, marks it invalid and is
    /// logged. An invalid or empty table answers 100 % for both.
    explicit CountAndTimeByBooster(std::string_view remoteText);

    /// The table of the "DifficultyByBooster" value read back last, made at the first ask after
    /// each read-back (its choices then hold until the next one); null before the first read-back.
    static CountAndTimeByBooster* Current();

    bool IsValid() const { return _isValid; }

    /// Factors (per cent / 100) for a player holding `currentBoosterAmount` boosters, for the level
    /// the player is on (the preference "level"). Choosing an entry marks it with that level.
    float GetCountPercentByBooster(int currentBoosterAmount);
    float GetTimePercentByBooster(int currentBoosterAmount);

    /// Per cent for `currentBoosterAmount` boosters at level index `currentLevel`.
    float GetCountByBooster(int currentBoosterAmount, int currentLevel);
    float GetTimeByBooster(int currentBoosterAmount, int currentLevel);

    const std::vector<CountAndTimeByBoosterData>& CountAndTimeByBoosterList() const { return _countAndTimeByBoosterList; }

private:
    CountAndTimeByBoosterData* Choose(int currentBoosterAmount, int currentLevel);
    void Invalidate();

    std::vector<CountAndTimeByBoosterData> _countAndTimeByBoosterList;
    bool _isValid = false;

    static inline std::unique_ptr<CountAndTimeByBooster> _current;
    static inline std::uint64_t _currentVersion = 0;  // the remote values' version it was made from
};
