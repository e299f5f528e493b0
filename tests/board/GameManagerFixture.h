// A board scene on the headless engine: a camera looking straight down on a floor with four walls,
// the drop chain, a few object templates (cubes with an outline and a shared hull) and the board
// controller, driven by the scripted pointer as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "framework/ExtensionMethods.h"
#include "framework/GPoolManager.h"
#include "harness/HeadlessEngine.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace board_test {

using namespace engine;
using engine::physics::Rigidbody;

/// What the board asked to hear and feel.
struct FeedbackLog : BoardFeedback {
    std::vector<std::string> sounds;
    std::vector<std::string> loops;
    int lightPulses = 0;
    int mediumPulses = 0;
    void PlayEffect(std::string_view sound, float volume) override { sounds.emplace_back(sound); }
    GameObject* PlayEffectLoop(std::string_view sound, float volume) override
    {
        loops.emplace_back(sound);
        loopObject = Scene::Active().CreateGameObject("loop " + std::string(sound));
        return loopObject;
    }
    void Haptic(HapticTypes type) override { (type == HapticTypes::LightImpact ? lightPulses : mediumPulses) += 1; }
    int Count(std::string_view sound) const
    {
        int n = 0;
        for (const std::string& s : sounds) n += s == sound;
        return n;
    }
    GameObject* loopObject = nullptr;
};

/// A closed cube `size` across, centred on the origin.
inline MeshPtr CubeMesh(float size)
{
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    float h = size / 2;
    for (int i = 0; i < 8; ++i) {
        m->positions.push_back({(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h});
        m->normals.push_back(m->positions.back().Normalized());
        m->colors.push_back(Color::White());
    }
    const std::uint32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                        {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (auto& f : faces) m->indices.insert(m->indices.end(), {f[0], f[1], f[2]});
    return m;
}

class BoardFixture : public testing_support::HeadlessEngineTest {
protected:
    static constexpr int SCREEN_W = 540;
    static constexpr int SCREEN_H = 960;
    static constexpr float CAMERA_HEIGHT = 15;

    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        Screen::SetSize(SCREEN_W, SCREEN_H);
        GameManager::CheckMousePosition_CreenSize = {static_cast<float>(SCREEN_W), static_cast<float>(SCREEN_H)};
        GameManager::isPhone = true;
        GameManager::disablePause = false;
        physics::LayerMask::SetLayerName(DragableObject::DRAGABLE_LAYER, "Dragable");
        physics::LayerMask::SetLayerName(DragableObject::LIFTED_LAYER, "Lifted");
        physics::LayerMask::SetLayerName(CHAIN_LAYER, "Chain");
        physics::Physics::IgnoreLayerCollision(CHAIN_LAYER, DragableObject::DRAGABLE_LAYER);
        physics::Physics::IgnoreLayerCollision(CHAIN_LAYER, DragableObject::LIFTED_LAYER);
        FirebaseRemoteConfigMgr::ResetToDefaults();
        AFramework::ExtensionMethods::SeedRng(7);
        BoardFeedback::SetCurrent(&feedback);
        BuildScene();
    }

    void TearDown() override
    {
        BoardFeedback::SetCurrent(nullptr);
        GameManager::OnChangeGamePlayState.Clear();
        HeadlessEngineTest::TearDown();
    }

    static constexpr int CHAIN_LAYER = 11;

    void BuildScene()
    {
        Scene& s = scene();
        GameObject* camObj = s.CreateGameObject("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, CAMERA_HEIGHT, 0});
        camObj->transform().SetEulerAngles({90, 0, 0});
        camera = camObj->AddComponent<Camera>();

        GameObject* floor = s.CreateGameObject("Floor");
        floor->AddComponent<physics::PlaneCollider>();
        walls[0] = Wall("TopBoundary", {-90, 0, 0});
        walls[1] = Wall("BotBoundary", {90, 0, 0});
        walls[2] = Wall("LeftBoundary", {0, 0, -90});
        walls[3] = Wall("RightBoundary", {0, 0, 90});

        // The drop chain: kinematic bodies here, each under the one before so the chain follows
        // its lead; the drop hangs them one unit apart.
        pileParent = s.CreateGameObject("PileParent");
        GameObject* above = pileParent;
        for (int i = 0; i < 3; ++i) {
            GameObject* link = s.CreateGameObject("Pile" + std::to_string(i), above);
            above = link;
            link->SetLayer(CHAIN_LAYER);
            link->transform().SetPosition({0, 20.0f - static_cast<float>(i), 4});
            link->AddComponent<physics::SphereCollider>()->SetRadius(0.2f);
            Rigidbody* rb = link->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            piles.push_back(rb);
        }

        templateHolder = s.CreateGameObject("Templates");
        templateHolder->SetActive(false);
        for (const char* name : {"Apple", "Pear", "Plum", "Kiwi", "Lime", "Fig"}) MakeTemplate(name);

        GameObject* burst = s.CreateGameObject("Burst");
        particles = burst->AddComponent<ParticleBurst>();

        clock = s.CreateGameObject("Clock")->AddComponent<ClockController>();

        BeforeBoard();
        GameObject* host = s.CreateGameObject("GameManager");
        host->SetActive(false);
        gm = host->AddComponent<GameManager>();
        gm->CameraMain = camera;
        gm->TopBoundary = walls[0];
        gm->BotBoundary = walls[1];
        gm->LeftBoundary = walls[2];
        gm->RightBoundary = walls[3];
        gm->Piles = piles;
        gm->PileHead = piles.back();
        gm->PileParent = pileParent;
        gm->ParticleSystem = particles;
        gm->ClockController = clock;
        host->SetActive(true);
    }

    /// Scene parts a fixture builds before the board, as the main scene does with its screens.
    virtual void BeforeBoard() {}

    GameObject* Wall(const char* name, Vec3 euler)
    {
        GameObject* w = scene().CreateGameObject(name);
        w->SetTag("Wall");
        w->transform().SetEulerAngles(euler);
        w->AddComponent<physics::PlaneCollider>();
        return w;
    }

    GameObject* MakeTemplate(const std::string& name, float size = 1)
    {
        GameObject* t = scene().CreateGameObject(name, templateHolder);
        MeshPtr mesh = CubeMesh(size);
        t->AddComponent<MeshRenderer>()->mesh = mesh;
        t->AddComponent<Outline>();
        t->AddComponent<physics::MeshCollider>(mesh);
        templates.push_back(t);
        return t;
    }

    /// A copy of a template made a board piece with pair index `index`, shown at pos (it falls and
    /// settles under gravity like a restored piece).
    DragableObject* Place(GameObject* prefab, int index, Vec3 pos)
    {
        GameObject* copy = AFramework::GPoolManager::instance()->Spawn(prefab);
        auto* d = copy->GetComponent<DragableObject>();
        if (!d) {
            d = copy->AddComponent<DragableObject>();
            d->OnFirstSpawn(-1);
        }
        d->InitStep1(index);
        d->InitStep2(pos, {}, nullptr, false);
        gm->dragableObjects.push_back(d);
        return d;
    }
    DragableObject* Place(int templateIndex, int index, Vec3 pos)
    {
        return Place(templates[static_cast<size_t>(templateIndex)], index, pos);
    }

    /// A board in play on a level with a clock (index 5, 300 s), input allowed.
    void StartPlaying()
    {
        gm->currentLevel = 5;
        clock->Init(300, 300);
        gm->disableTouch = false;
        gm->isStarted = true;
        gm->ChangeGameState(GameManager::GamePlayState::play);
    }

    Vec2 ScreenOf(Vec3 world) const
    {
        Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vec2 ScreenOf(const DragableObject* d) const { return ScreenOf(d->transform().position()); }

    bool OnBoard(const DragableObject* d) const
    {
        for (DragableObject* o : gm->dragableObjects)
            if (o == d) return true;
        return false;
    }

    FeedbackLog feedback;
    Camera* camera = nullptr;
    GameManager* gm = nullptr;
    GameObject* walls[4] = {};
    GameObject* pileParent = nullptr;
    GameObject* templateHolder = nullptr;
    ParticleBurst* particles = nullptr;
    ClockController* clock = nullptr;
    std::vector<Rigidbody*> piles;
    std::vector<GameObject*> templates;
};

}  // namespace board_test
