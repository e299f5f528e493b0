// The record files (scrambled, Base64, then the name → record JSON map) and the record they hold
// (the ads façade's count). The first byte chooses whether the rest is the file's bytes as stored
// or the text inside, scrambled and encoded first as the game writes it.
#include "FuzzSupport.h"
#include "ads/AdsManager.h"
#include "data/ISaveData.h"
#include "data/SaveGameManager.h"

DUO_FUZZ_SETUP

namespace {

struct AdsRecord : ISaveData {
    std::string GetDataJson() const override { return "{}"; }
    void SetData(const std::string& data) override
    {
        if (!data.empty()) (void)AFramework::Ads::AdsManager::SaveData::FromJson(data);
    }
    void RegisterSaveData() override {}
    bool GetDataChanged() const override { return false; }
    void SetDataChanged(bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    static AdsRecord record;
    static bool registered = false;
    if (!registered) {
        SaveGameManager::deviceId = [] { return std::string("fuzz-device-0123456789"); };
        SaveGameManager::instance().RegisterMandatoryData("AdsManager", &record);
        registered = true;
    }
    const std::string rest(fuzz::Text(data + 1, size - 1));
    const std::string file = SaveGameManager::GetSavePath() + SaveGameManager::MANDATORY_SAVE_NAME;
    engine::Files::Write(file, (data[0] & 1) ? SaveGameManager::StringToEncryptBase64(rest) : rest);
    (void)SaveGameManager::Decode(rest);
    (void)SaveGameManager::EncryptBase64ToString(rest);
    SaveGameManager::instance().Load(true, true);
    fuzz::ClearFiles();
    return 0;
}
