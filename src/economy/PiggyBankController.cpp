#include "economy/PiggyBankController.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using engine::Log;
using engine::PreferenceStore;

int PiggyBankController::GetPiggybankProgress()
{
    // A store edited by hand may hold anything: the bank never shows more than it can hold.
    return std::clamp(GameData::ReadInt(PROGRESS_KEY, 0), 0, MAX_PROGRESS);
}

void PiggyBankController::IncreaseProgress(int amount)
{
    if (amount < 0) {
        Log::Warning(Log::Format("Piggy bank: a negative gain of ", amount, " is ignored"));
        return;
    }
    const int progress = GetPiggybankProgress();
    PreferenceStore::Current().SetInt(PROGRESS_KEY, std::min(MAX_PROGRESS, progress + std::min(amount, MAX_PROGRESS)));
}

bool PiggyBankController::CanBuy() { return GetPiggybankProgress() >= BUYABLE_PROGRESS; }

bool PiggyBankController::IsFull() { return GetPiggybankProgress() == MAX_PROGRESS; }

void PiggyBankController::OnBought() { Reset(); }

void PiggyBankController::Reset() { PreferenceStore::Current().DeleteKey(PROGRESS_KEY); }

std::string PiggyBankController::ProgressText()
{
    return std::to_string(GetPiggybankProgress()) + "/" + std::to_string(MAX_PROGRESS);
}
