// The piggy bank's content: coins dropped in by cleared levels, kept in the preference store, paid
// out whole when the player breaks it. The popups and the banner do the showing.
#pragma once

#include <string>
#include <string_view>

class PiggyBankController {
public:
    PiggyBankController() = delete;

    static constexpr std::string_view PROGRESS_KEY = "PiggyBankProgress";
    /// Coins it holds at most; a cleared level adds LEVEL_GAIN up to that.
    static constexpr int MAX_PROGRESS = 600;
    /// Coins it must hold before it can be bought.
    static constexpr int BUYABLE_PROGRESS = 300;
    static constexpr int LEVEL_GAIN = 50;

    static int GetPiggybankProgress();
    /// Adds amount, capped at MAX_PROGRESS (a negative amount is ignored: the content only grows
    /// until it is bought).
    static void IncreaseProgress(int amount);
    static bool CanBuy();
    static bool IsFull();
    /// Bought: the content has been paid out, the bank is empty.
    static void OnBought();
    static void Reset();
    /// "{progress}/{MAX_PROGRESS}".
    static std::string ProgressText();
};
