#include "scenes/GameScenes.h"

#include <string>

#include "ads/AdQualityManager.h"
#include "ads/AdScreens.h"
#include "ads/AdsManager.h"
#include "ads/IronSourceAdapter.h"
#include "ads/PolicyController.h"
#include "services/GooglePlayerServiceMgr.h"
#include "services/NoInternetController.h"
#include "ads/UmpConsentService.h"
#include "ads/UmpManager.h"
#include "board/ComboBar.h"
#include "board/GameManager.h"
#include "board/ObjectLoader.h"
#include "board/SpecialPack.h"
#include "boosters/BoosterManager.h"
#include "boosters/TutorialManager.h"
#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "data/SaveLoadManager.h"
#include "economy/SpecialOfferController.h"
#include "engine/camera/Camera.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/mesh/MeshBuilder.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/GPoolManager.h"
#include "framework/MainThreadDispatcher.h"
#include "scenes/BoardLayout.h"
#include "sdk/consent/ConsentSdk.h"
#include "screens/Constant.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenLayout.h"
#include "screens/ScreenStatesBuilder.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/EmbraceManager.h"
#include "screens/StateHome.h"
#include "services/FirebaseAuth.h"
#include "services/FirebaseInitManager.h"
#include "services/FirebaseMessaging.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/FirebaseRemoteConfigService.h"
#include "services/IPDetector.h"
#include "services/TrackingManager.h"

namespace scenes {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;
namespace physics = engine::physics;

namespace {

// [SECTION] Physics set-up shared by the board

void ConfigureLayers()
{
    physics::LayerMask::SetLayerName(9, "Dragable");
    physics::LayerMask::SetLayerName(10, "Held");
    physics::LayerMask::SetLayerName(BoardLayout::CHAIN_LAYER, "Chain");
    // The chain only carries the pile into view; it must not knock the pile about.
    physics::Physics::IgnoreLayerCollision(BoardLayout::CHAIN_LAYER, 9, true);
    physics::Physics::IgnoreLayerCollision(BoardLayout::CHAIN_LAYER, 10, true);
    physics::Physics::IgnoreLayerCollision(BoardLayout::CHAIN_LAYER, 0, true);
}

/// One link of the drop chain: a golden ring stretched along the chain, standing upright; every
/// other link turns a quarter about the chain so they read as interlocked.
engine::MeshPtr ChainLinkMesh(bool turned)
{
    static engine::MeshPtr meshes[2];
    engine::MeshPtr& m = meshes[turned ? 1 : 0];
    if (!m) {
        engine::MeshPart ring;
        ring.shape = engine::MeshShape::Torus;
        ring.size = {0.62f, 0.2f, 1.25f};
        ring.tube = 0.26f;
        ring.rot = {90, turned ? 90.0f : 0.0f, 0};
        ring.color = {0.98f, 0.78f, 0.3f};
        engine::Mesh built = engine::BuildPart(ring);
        built.name = "ChainLink";
        m = std::make_shared<const engine::Mesh>(std::move(built));
    }
    return m;
}

GameObject* Plane(Scene& scene, const char* name, Vec3 pos, Vec3 euler, const char* tag)
{
    GameObject* g = scene.CreateGameObject(name);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles(euler);
    if (tag) g->SetTag(tag);
    g->AddComponent<physics::PlaneCollider>();
    return g;
}

// [SECTION] The board's pieces

struct Board {
    engine::Camera* camera = nullptr;
    GameObject *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    GameObject* pileParent = nullptr;
    std::vector<physics::Rigidbody*> piles;
    engine::ParticleBurst* burst = nullptr;
};

Board BuildBoard(Scene& scene)
{
    Board b;
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, BoardLayout::CAMERA_HEIGHT, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    b.camera = cam->AddComponent<engine::Camera>();
    b.camera->SetFieldOfView(BoardLayout::CAMERA_FOV);
    b.camera->SetNearClipPlane(0.3f);
    b.camera->SetFarClipPlane(60);

    Plane(scene, "Floor", {0, 0, 0}, {0, 0, 0}, nullptr);
    // The board moves the walls to the play-area limits when it is first enabled.
    b.top = Plane(scene, "TopBoundary", {0, 0, 10}, {-90, 0, 0}, "Wall");
    b.bottom = Plane(scene, "BotBoundary", {0, 0, -10}, {90, 0, 0}, "Wall");
    b.left = Plane(scene, "LeftBoundary", {-8, 0, 0}, {0, 0, -90}, "Wall");
    b.right = Plane(scene, "RightBoundary", {8, 0, 0}, {0, 0, 90}, "Wall");

    // The drop chain: a kinematic head and links hanging one unit apart; the last link releases
    // the objects.
    b.pileParent = scene.CreateGameObject("PileParent");
    physics::Rigidbody* above = nullptr;
    for (int i = 0; i < BoardLayout::CHAIN_LINKS; ++i) {
        GameObject* link = scene.CreateGameObject("Pile" + std::to_string(i), b.pileParent);
        link->SetLayer(BoardLayout::CHAIN_LAYER);
        link->transform().SetPosition(BoardLayout::CHAIN_REST - Vec3{0, static_cast<float>(i), 0});
        link->AddComponent<physics::SphereCollider>()->SetRadius(BoardLayout::CHAIN_LINK_RADIUS);
        link->AddComponent<engine::MeshRenderer>()->mesh = ChainLinkMesh(i % 2 == 1);
        auto* rb = link->AddComponent<physics::Rigidbody>();
        // Heavy links: the shake of each release (a 400 N push for one step) sways the chain a
        // little instead of flinging it, so the pile lands around the middle of the board.
        rb->SetMass(BoardLayout::CHAIN_LINK_MASS);
        rb->SetDrag(2);
        rb->SetAngularDrag(2);
        if (!above) {
            rb->SetIsKinematic(true);
        } else {
            auto* j = link->AddComponent<physics::Joint>();
            j->connectedBody = above;
            j->anchor = {0, 0.5f, 0};
            j->connectedAnchor = {0, -0.5f, 0};
        }
        b.piles.push_back(rb);
        above = rb;
    }

    GameObject* burst = scene.CreateGameObject("ParticleSystem");
    b.burst = burst->AddComponent<engine::ParticleBurst>();
    return b;
}

/// The rectangles of the in-level display that stand over the board: caption, clock, pause,
/// star counter, combo meter with its label, and the booster bar.
std::vector<engine::ui::RectTransform*> DisplayPieces(const StateGame& sg)
{
    auto rectOf = [](const GameObject* g) { return g ? g->GetComponent<engine::ui::RectTransform>() : nullptr; };
    std::vector<engine::ui::RectTransform*> pieces{sg.TransformTextLevel, sg.TransformTimeProgress, sg.comboRect};
    pieces.push_back(rectOf(sg.TRButton));
    if (sg.RectTo && sg.RectTo->transform().parent()) pieces.push_back(rectOf(sg.RectTo->transform().parent()->gameObject()));
    if (sg.ComboBar && sg.ComboBar->ComboText) pieces.push_back(rectOf(sg.ComboBar->ComboText->gameObject()));
    if (sg.BoosterCanvasGroup) pieces.push_back(rectOf(sg.BoosterCanvasGroup->gameObject()));
    std::erase(pieces, nullptr);
    return pieces;
}

// [SECTION] Advertising links

/// Connects the ads façade to the network, the record files and what it drives in the game: the
/// interstitial pauses of the board and the state machine, the loading overlay and the audio.
void ConnectAds(AFramework::Ads::AdsManager& ads)
{
    using AFramework::Ads::AdsManager;
    AdsManager::createAdapter = [](GameObject& host) -> AFramework::Ads::BaseAdsAdapter* {
        return host.AddComponent<AFramework::Ads::IronSourceAdapter>();
    };
    AdsManager::registerMandatoryData = [](const std::string& name, AdsManager& record) {
        SaveGameManager::instance().RegisterMandatoryData(name, &record, record.Token());
    };
    engine::WeakRef<engine::GameObject> host = ads.gameObject();
    AdsManager::Environment& env = AdsManager::environment;
    env.resetInterTimeCounter = [] {
        if (GameManager* gm = GameManager::Find()) gm->ResetInterTimeCounter();
        else if (StateManager* sm = StateManager::Find()) sm->ResetInterGeneralTimerCounter();
    };
    auto overlay = [host]() -> AFramework::Ads::LoadingOverlay* {
        GameObject* g = host.Get();
        return g ? AFramework::Ads::LoadingOverlay::Ensure(*g) : nullptr;
    };
    env.showLoading = [overlay](const std::string& text) {
        if (auto* o = overlay()) o->Show(text);
    };
    env.hideLoading = [overlay] {
        if (auto* o = overlay()) o->Hide();
    };
    env.isLoadingShown = [] {
        auto* o = AFramework::Ads::LoadingOverlay::Current();
        return o && o->IsShown();
    };
    env.showBannerBackground = [] {
        if (NoInternetController* c = NoInternetController::Find()) c->ShowBannerBackgroud();
    };
    env.hideBannerBackground = [] {
        if (NoInternetController* c = NoInternetController::Find()) c->HideBannerBackground();
    };
    env.pauseAudio = [] { engine::Audio::PauseAll(); };
    env.resumeAudio = [] { engine::Audio::ResumeAll(); };
    AFramework::Ads::IronSourceAdapter::showAlert = [host](const std::string& title, const std::string& message,
                                                           const std::string& button) {
        if (GameObject* g = host.Get()) AFramework::Ads::AlertDialog::Show(*g, title, message, button);
    };
}

}  // namespace

// [SECTION] Scenes

void BuildFirstScene(Scene& scene)
{
    // The monitoring service starts here and hands over to the splash scene once per process.
    scene.CreateGameObject("EmbraceManager")->AddComponent<EmbraceManager>();
}

void BuildSplashScene(Scene& scene)
{
    // Services that outlive the splash scene keep themselves alive (DontDestroyOnLoad).
    scene.CreateGameObject("MainThreadDispatcher")->AddComponent<AFramework::MainThreadDispatcher>();
    // The fan-out looks up the public address as it starts; its events then carry it.
    AFramework::Analytics::IPDetector::Connect();
    StateHome::signedInUserId = [] { return AFramework::FirebaseService::FirebaseAuth::UserId(); };
    scene.CreateGameObject("TrackingManager")->AddComponent<AFramework::Analytics::TrackingManager>();
    auto* ads = scene.CreateGameObject("AdsManager")->AddComponent<AFramework::Ads::AdsManager>();
    ConnectAds(*ads);
    AFramework::Ads::LoadingOverlay::Ensure(*ads->gameObject());
    scene.CreateGameObject("AdQualityManager")->AddComponent<AFramework::Ads::AdQualityManager>();
    // The games service signs a returning player in and draws its screens under this object.
    scene.CreateGameObject("GooglePlayerServiceMgr")->AddComponent<GooglePlayerServiceMgr>();

    // The service modules start one after another under the start-up manager.
    GameObject* init = scene.CreateGameObject("FirebaseInitManager");
    init->SetActive(false);
    GameObject* remote = scene.CreateGameObject("FirebaseRemoteConfigMgr", init);
    remote->SetActive(false);
    FirebaseRemoteConfigMgr::service = &AFramework::FirebaseService::FirebaseRemoteConfigService::Default();
    // The monitoring switch read back from the remote values starts (or stops, next launch) it.
    FirebaseRemoteConfigMgr::SetEmbraceEnable = &EmbraceManager::SetEmbraceEnable;
    remote->AddComponent<FirebaseRemoteConfigMgr>();
    GameObject* auth = scene.CreateGameObject("FirebaseAuth", init);
    auth->SetActive(false);
    auth->AddComponent<AFramework::FirebaseService::FirebaseAuth>();
    GameObject* messaging = scene.CreateGameObject("FirebaseMessaging", init);
    messaging->SetActive(false);
    messaging->AddComponent<AFramework::FirebaseService::FirebaseMessaging>();
    init->AddComponent<AFramework::FirebaseService::FirebaseInitManager>();
    init->SetActive(true);

    // Touches reach the first-launch panel's button.
    scene.CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
    layout::BuildSplash(scene, *scene.CreateGameObject("SceneLoader")->AddComponent<SceneLoader>());
}

void BuildMainScene(Scene& scene)
{
    if (beforeMainScene) {
        auto once = std::move(beforeMainScene);
        beforeMainScene = nullptr;
        once();
    }
    ConfigureLayers();
    Board board = BuildBoard(scene);

    scene.CreateGameObject("GPoolManager")->AddComponent<AFramework::GPoolManager>();
    scene.CreateGameObject("BoosterManager")->AddComponent<BoosterManager>();
    scene.CreateGameObject("SaveLoadManager")->AddComponent<SaveLoadManager>();
    scene.CreateGameObject("SpecialOfferController")->AddComponent<SpecialOfferController>();
    // The record files follow every change of a record, and are written at pause and quit.
    scene.CreateGameObject("SaveGameKeeper")->AddComponent<SaveGameKeeper>();

    GameObject* loaderHolder = scene.CreateGameObject("ObjectLoader");
    loaderHolder->SetActive(false);
    auto* packs = loaderHolder->AddComponent<SpecialPack>();
    packs->LoadShippedPacks();
    auto* loader = loaderHolder->AddComponent<ObjectLoader>();
    loader->_specialPack = packs;
    loaderHolder->SetActive(true);

    // Touches reach the screens' buttons.
    scene.CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
    // Screens first: the board reads the in-level screen's layout when it is first enabled.
    GameObject* smHolder = scene.CreateGameObject("StateManager");
    smHolder->SetActive(false);
    auto* sm = smHolder->AddComponent<StateManager>();
    ScreenStatesParts parts = BuildScreenStates(scene, *sm);
    StateGame* stateGame = sm->StateGame;
    if (stateGame) stateGame->CameraMain = board.camera;

    // The first level's hand sits on the in-level screen, anchored at its centre.
    GameObject* tutHolder = scene.CreateGameObject("TutorialManager");
    tutHolder->SetActive(false);
    auto* tutorial = tutHolder->AddComponent<TutorialManager>();
    tutorial->CameraMain = board.camera;
    if (stateGame && stateGame->moveablePanel) {
        GameObject* hand = scene.CreateGameObject("Hand", stateGame->moveablePanel->gameObject());
        auto* rect = hand->AddComponent<engine::ui::RectTransform>();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({160, 160});
        auto* img = hand->AddComponent<engine::ui::Image>();
        img->sprite = "hand";
        img->raycastTarget = false;
        hand->SetActive(false);
        tutorial->HandTransform = rect;
        tutorial->HandImage = img;
    }
    tutHolder->SetActive(true);

    GameObject* gmHolder = scene.CreateGameObject("GameManager");
    gmHolder->SetActive(false);
    auto* gm = gmHolder->AddComponent<GameManager>();
    gm->CameraMain = board.camera;
    gm->TopBoundary = board.top;
    gm->BotBoundary = board.bottom;
    gm->LeftBoundary = board.left;
    gm->RightBoundary = board.right;
    gm->ParticleSystem = board.burst;
    gm->ClockController = parts.clockController;
    gm->Piles = board.piles;
    gm->PileParent = board.pileParent;
    gm->PileHead = board.piles.back();
    // The walls stand just inside the screen's sides and the top keeps clear of the head-up
    // display, so every object stays in sight and in reach.
    gm->leftOffset = BoardLayout::SIDE_OFFSET;
    gm->rightOffset = BoardLayout::SIDE_OFFSET;
    gm->topOffset = BoardLayout::TOP_OFFSET;
    gm->botLimitDepth = BoardLayout::CAMERA_HEIGHT;  // the bottom wall stands on the floor
    gm->ToPilePos = BoardLayout::CHAIN_DROP;
    // The pile keeps clear of every piece of the in-level display: what a button covers cannot be
    // picked.
    if (stateGame) gm->displayRects = DisplayPieces(*stateGame);
    gm->pileTopHeight = BoardLayout::PILE_TOP_HEIGHT;
    gm->displayMargin = BoardLayout::DISPLAY_MARGIN * static_cast<float>(engine::Screen::height);
    if (stateGame) gm->pairCountText = stateGame->PairCountText;
    gmHolder->SetActive(true);

    // Consent is asked while the loading screen fills; the loading screen waits for the answer.
    UmpManager::service = &AFramework::Ads::UmpConsentService::Default();
    GameObject* ump = scene.CreateGameObject("UmpManager");
    sdk::consent::ConsentForm::SetViewHost(ump);
    ump->AddComponent<UmpManager>();
    // The privacy policy and the support mail, for the settings screen's controls.
    scene.CreateGameObject("PolicyController")->AddComponent<AFramework::Ads::PolicyController>();

    // The strip behind the banner, the house banners and the offline notice.
    layout::BuildNoInternet(scene);

    // The state machine starts on the loading screen once everything it opens exists.
    smHolder->SetActive(true);
}

void RegisterGameScenes()
{
    // The framework's sound and haptics obey the player's switches from the first scene on.
    GameData::ConnectFeedbackSettings();
    engine::SceneManager::Register(0, "First", BuildFirstScene);
    engine::SceneManager::Register(Constant::SplashSceneIndex, "Splash", BuildSplashScene);
    engine::SceneManager::Register(Constant::MainSceneIndex, "Main", BuildMainScene);
}

}  // namespace scenes
