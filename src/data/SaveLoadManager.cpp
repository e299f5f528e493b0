#include "data/SaveLoadManager.h"

#include <string>

#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "board/ObjectLoader.h"
#include "boosters/TutorialManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GPoolManager.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"
#include "services/TrackingManager.h"

using engine::Log;
using engine::Vec3;
using nlohmann::ordered_json;

namespace {

/// A member as a number, 0 when it is missing or not a number.
double Number(const ordered_json& obj, const char* key)
{
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<double>() : 0.0;
}

int Integer(const ordered_json& obj, const char* key) { return static_cast<int>(Number(obj, key)); }

bool Flag(const ordered_json& obj, const char* key)
{
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean() && it->get<bool>();
}

/// The in-level screen when the screens are up; never makes a state machine.
StateGame* LiveStateGame()
{
    StateManager* sm = nullptr;
    if (StateManager::IsInstanceValid()) {
        sm = StateManager::instance();
    } else if (engine::Scene* scene = engine::Scene::ActivePtr(); scene && scene->FindObjectOfType<StateManager>()) {
        sm = StateManager::instance();
    }
    return sm ? sm->StateGame : nullptr;
}

}  // namespace

ordered_json SaveLoadManager::BuildGameData()
{
    ordered_json data = ordered_json::object();
    GameManager* gm = GameManager::instance();
    ClockController* clock = gm ? gm->ClockController : nullptr;
    StateGame* sg = LiveStateGame();
    // Single-precision values are widened first so that they read back to the same value.
    data["timeToComplete"] = static_cast<double>(GameEventLog::TimeToComplete);
    data["remainTime"] = static_cast<double>(clock ? clock->RemainTime() : 0.0f);
    data["maxTime"] = static_cast<double>(clock ? clock->MAXTime() : 0.0f);
    data["starCount"] = sg ? sg->StarCount : 0;
    if (!gm) return data;
    for (DragableObject* d : gm->dragableObjects) {
        if (!d || !d->IsAlive()) continue;
        Vec3 p = d->transform().position();
        Vec3 r = d->transform().localEulerAngles();
        ordered_json e = ordered_json::object();
        e["posx"] = static_cast<double>(p.x);
        e["posy"] = static_cast<double>(p.y);
        e["posz"] = static_cast<double>(p.z);
        e["rotx"] = static_cast<double>(r.x);
        e["roty"] = static_cast<double>(r.y);
        e["rotz"] = static_cast<double>(r.z);
        e["index"] = d->Index();
        e["fromSpecificPack"] = d->FromSpecificPackIndex() >= 0;
        e["fromSpecificPackIndex"] = d->FromSpecificPackIndex() >= 0 ? d->FromSpecificPackIndex() : -1;
        data["dragableObjs"].push_back(std::move(e));
    }
    return data;
}

void SaveLoadManager::UpdateGameData()
{
    _currentGameData = BuildGameData();
    GameData::SaveGame(_currentGameData.dump());
}

void SaveLoadManager::SaveGame() { GameData::SaveGame(_currentGameData.dump()); }

void SaveLoadManager::CheckAndSaveGame()
{
    GameManager* gm = GameManager::instance();
    if (!gm || !gm->isStarted || gm->isComplete || gm->isSpawning || gm->currentLevel <= 0) return;
    if (gm->ClockController && gm->ClockController->IsTimeUp()) return;
    UpdateGameData();
}

void SaveLoadManager::ClearSaveGame() { GameData::SaveGame(""); }

void SaveLoadManager::RestoreGame()
{
    GameManager* gm = GameManager::instance();
    if (!gm) return;

    ordered_json saved = ordered_json::parse(GameData::GetGameData(), nullptr, false);
    if (saved.is_discarded() || !saved.is_object()) {
        Log::Error("The saved level does not parse; the level starts afresh");
        ClearSaveGame();
        gm->StartNewLevel();
        return;
    }
    _currentGameData = saved;

    gm->isSpawning = true;
    gm->_mouseState = false;
    gm->currentLevel = GameData::GetCurrentLevel();
    gm->OnStartNewLevel();
    gm->disableTouch = false;
    GameEventLog::TimeToComplete = static_cast<float>(Number(saved, "timeToComplete"));
    if (StateGame* sg = LiveStateGame()) sg->OnStartNewLevel();

    auto* pool = AFramework::GPoolManager::instance();
    while (!gm->dragableObjects.empty()) {
        DragableObject* d = gm->dragableObjects.front();
        gm->dragableObjects.erase(gm->dragableObjects.begin());
        if (!d) continue;
        if (d->rig) {
            d->rig->SetUseGravity(false);
            d->rig->SetVelocity({});
        }
        if (d->meshCollider) d->meshCollider->SetEnabled(false);
        pool->Despawn(d->gameObject());
    }
    gm->_currentDragableObject = nullptr;
    gm->_currentSelectedObject = nullptr;
    gm->isComplete = false;
    ObjectLoader* loader = ObjectLoader::instance();
    if (loader) loader->CheckAndMergePrefabsAndTempPrefabs(true);

    if (gm->currentLevel == 0) {
        // Only an older build could have saved the tutorial level: it is dealt again.
        if (TutorialManager* tut = TutorialManager::instance()) tut->SpawnTutorial();
        if (auto* tracking = AFramework::Analytics::TrackingManager::instance()) tracking->TrackEvent("StartTutorial");
        gm->isSpawning = false;
        return;
    }

    const int startIndex = GameData::GetCurrentStartIndex();
    auto objs = saved.find("dragableObjs");
    if (objs != saved.end() && objs->is_array() && loader) {
        for (const ordered_json& e : *objs) {
            if (!e.is_object()) continue;
            Vec3 pos{static_cast<float>(Number(e, "posx")), static_cast<float>(Number(e, "posy")),
                     static_cast<float>(Number(e, "posz"))};
            Vec3 rot{static_cast<float>(Number(e, "rotx")), static_cast<float>(Number(e, "roty")),
                     static_cast<float>(Number(e, "rotz"))};
            int i = Integer(e, "index");
            int p = Flag(e, "fromSpecificPack") ? Integer(e, "fromSpecificPackIndex") : -1;

            engine::GameObject* prefab = loader->TemplateFor(i, startIndex, p);
            engine::GameObject* copy = prefab ? pool->Spawn(prefab) : nullptr;
            if (!copy) continue;
            DragableObject* d = copy->GetComponent<DragableObject>();
            if (!d) {
                d = copy->AddComponent<DragableObject>();
                d->OnFirstSpawn(p);
            } else {
                d->SetFromSpecificPackIndex(p);
            }
            d->InitStep1(i);
            copy->transform().SetPosition(pos);
            copy->transform().SetLocalEulerAngles(rot);
            gm->dragableObjects.push_back(d);
            d->InitStep2(pos, rot, nullptr, false);
        }
    }

    if (gm->ClockController)
        gm->ClockController->Init(static_cast<float>(Number(saved, "remainTime")), static_cast<float>(Number(saved, "maxTime")));
    if (StateGame* sg = LiveStateGame()) {
        sg->StarCount = Integer(saved, "starCount");
        sg->UpdateStarQuanlityText();
    }
    if (TutorialManager* tut = TutorialManager::instance()) tut->SetIsStartTutorial(false);
    gm->UpdatePairCount();
    gm->isSpawning = false;
}
