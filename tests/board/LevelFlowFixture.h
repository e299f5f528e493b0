// The board with the game's own screens (state machine, in-level screen with its clock and combo
// meter), the object catalogue with special packs, remote values set through the read-back, and
// an analytics channel that records what the board reports.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameManagerFixture.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/ObjectLoader.h"
#include "board/SpecialPack.h"
#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "data/SaveLoadManager.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/ScreenStatesBuilder.h"
#include "screens/StateHome.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GameEventLog.h"
#include "services/RemoteValues.h"
#include "services/TrackingManager.h"

namespace board_test {

using testing_support::RemoteValues;

/// Every event a channel is handed.
class EventRecorder : public AFramework::Analytics::IAnalytic {
public:
    struct Event {
        std::string name;
        AFramework::Analytics::AnalyticsParameters parameters;
    };
    std::vector<Event> events;

    bool InitSuccess() const override { return true; }
    void SetInitSuccess(bool) override {}
    void Init(const std::vector<std::string>&) override {}
    void TrackEvent(const std::string& eventName) override { events.push_back({eventName, {}}); }
    void TrackEvent(const std::string& eventName, AFramework::Analytics::AnalyticsParameters& p) override
    {
        events.push_back({eventName, p});
    }
    void ApplicationOnPause(bool) override {}

    const Event* Find(const std::string& name) const
    {
        for (const Event& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }
};

class LevelFlowFixture : public BoardFixture {
protected:
    static constexpr int PACK_SIZE = 3;

    void SetUp() override
    {
        BoardFixture::SetUp();
        gm->ClockController = screensClock;
        clock = screensClock;
        // A returning player: the loading screen goes to the home screen, not into level 0.
        GameData::ForceUpdateLevel(3);
        // The day's offers are done, so the home screen opens nothing by itself.
        TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
        StateHome::enterCount = 0;
        GameEventLog::TimeToComplete = 0;
        GameEventLog::sessionFlag = true;
        // Small piles: a fifth of each level's pairs.
        SetRemote({{"DifficultyByBooster", std::string(R"({"from0": [20, 100]})")}});
        BuildCatalogue();
        scene().CreateGameObject("SaveLoadManager")->AddComponent<SaveLoadManager>();
        // The state machine starts last, as in the main scene.
        manager->gameObject()->SetActive(true);
        ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 6.0));
        auto* tracking = AFramework::Analytics::TrackingManager::instance();
        tracking->AddChannel(analytics);
        tracking->AddLimitedChannel(limited);
    }

    void TearDown() override
    {
        BoardFixture::TearDown();
        FirebaseRemoteConfigMgr::ResetToDefaults();
    }

    static void SetRemote(std::map<std::string, RemoteValues::Value> overrides)
    {
        RemoteValues values(std::move(overrides));
        FirebaseRemoteConfigMgr::ReadBack(values, IRemoteConfigService::FetchOutcome::Success);
    }

    void BuildCatalogue()
    {
        GameObject* packHost = scene().CreateGameObject("SpecialPack");
        specialPack = packHost->AddComponent<SpecialPack>();
        for (int p = 0; p < 6; ++p) {
            SpecialPack::Pack pack;
            pack.packName = "SpecialPack" + std::to_string(p);
            int size = p == SpecialPack::HEART_PACK_INDEX ? 1 : PACK_SIZE;
            for (int k = 0; k < size; ++k) {
                std::string name = p == SpecialPack::HEART_PACK_INDEX ? "Heart" : "P" + std::to_string(p) + "_" + std::to_string(k);
                GameObject* t = scene().CreateGameObject(name, templateHolder);
                MeshPtr mesh = CubeMesh(0.8f);
                t->AddComponent<MeshRenderer>()->mesh = mesh;
                t->AddComponent<Outline>();
                t->AddComponent<physics::MeshCollider>(mesh);
                pack.objectList.push_back(t);
            }
            specialPack->_packs.push_back(pack);
        }
        GameObject* host = scene().CreateGameObject("ObjectLoader");
        host->SetActive(false);
        loader = host->AddComponent<ObjectLoader>();
        loader->_specialPack = specialPack;
        host->SetActive(true);
        loader->prefabs = templates;
        loader->prefabsSpawnFlags.assign(templates.size(), false);
        loader->tempPrefabs.clear();
    }

    /// The screens, built before the board and left inactive until the end of the set-up.
    void BeforeBoard() override
    {
        scene().CreateGameObject("EventSystem")->AddComponent<ui::UIEventSystem>();
        GameObject* host = scene().CreateGameObject("StateManager");
        host->SetActive(false);
        manager = host->AddComponent<StateManager>();
        parts = BuildScreenStates(scene(), *manager);
        manager->coinDisplay = scene().CreateGameObject("CoinDisplay", parts.coinDisplayLayer);
        screensClock = parts.clockController;
    }

    /// Plays level `levelIndex` from the home screen as the pre-level popup does, until the pile
    /// has landed.
    void StartLevel(int levelIndex)
    {
        // A fresh deal: the board saves itself while played, and a saved board would come back.
        if (SaveLoadManager* save = SaveLoadManager::instance()) save->ClearSaveGame();
        GameData::ForceUpdateLevel(levelIndex);
        if (manager->CurrentStateName() != "Game") manager->LoadState("Game");
        gm->OnPlayClicked();
        ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning && manager->CurrentStateName() == "Game"; }, 10.0));
        RunFor(0.5);
    }

    /// The first two objects of one pair index on the board.
    std::pair<DragableObject*, DragableObject*> SomePair() const
    {
        for (DragableObject* a : gm->dragableObjects)
            for (DragableObject* b : gm->dragableObjects)
                if (a != b && a->Index() == b->Index() && a->name() == b->name()) return {a, b};
        return {nullptr, nullptr};
    }

    /// Matches a pair as the player would: tap one, tap its twin, and let them fly.
    void MatchAPair()
    {
        auto [a, b] = SomePair();
        ASSERT_NE(a, nullptr);
        gm->SetCurrentDragableObject(a);
        a->OnDrag();
        ASSERT_TRUE(gm->CheckMatch(b, nullptr));
        RunFor(0.7);
    }

    StateGame* InLevelScreen() const { return manager->StateGame; }

    std::shared_ptr<EventRecorder> analytics = std::make_shared<EventRecorder>();
    std::shared_ptr<EventRecorder> limited = std::make_shared<EventRecorder>();
    SpecialPack* specialPack = nullptr;
    ObjectLoader* loader = nullptr;
    StateManager* manager = nullptr;
    ScreenStatesParts parts;
    ClockController* screensClock = nullptr;
};

}  // namespace board_test
