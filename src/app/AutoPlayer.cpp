#include "app/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "screens/SceneLoader.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace app {

using engine::Vec2;
using engine::Vec3;

AutoPlayer::AutoPlayer(engine::Engine& engine, engine::PointerScript& pointer, int levels, std::uint64_t seed)
    : _engine(engine), _pointer(pointer), _levels(levels), _rng(seed * 7919 + 17)
{
}

namespace {
engine::Transform* FindChild(engine::Transform& root, std::string_view name)
{
    for (engine::Transform* child : root.children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindChild(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

int AutoPlayer::RandomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

void AutoPlayer::Tick()
{
    if (Done()) return;
    engine::Scene& scene = engine::Scene::Active();
    // Found, never made: the game's own scenes create these. Looked up again only after a scene
    // change took them away.
    if (!_gm) _gm = scene.FindObjectOfType<GameManager>();
    if (!_sm) _sm = scene.FindObjectOfType<StateManager>();
    GameManager* gm = _gm.Get();
    StateManager* sm = _sm.Get();
    if (!_pointer.Done()) return;
    if (!gm || !sm) {
        // The splash scene: on a first launch its welcome panel waits for the player's accept.
        if (auto* loader = scene.FindObjectOfType<SceneLoader>())
            if (loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy())
                if (auto* accept = FindChild(loader->firstSplashPanel->transform(), "Accept"))
                    if (auto* rect = accept->gameObject()->GetComponent<engine::ui::RectTransform>())
                        _pointer.Rest(RandomInt(20, 40)).Tap(rect->screenPosition());
        return;
    }

    switch (_phase) {
        case Phase::Waiting:
            // A returning player lands on the home screen: press Play as its button would.
            if (sm->CurrentStateName() == "Home" && !sm->IsBusy() && sm->ShowingPopups().empty()) {
                sm->LoadState("Game");
                gm->OnPlayClicked();
                return;
            }
            // An offer the home screen opened by itself: declined, as its close button does.
            if (sm->CurrentStateName() == "Home" && !sm->IsBusy() && !sm->ShowingPopups().empty()) {
                sm->ExitPopUp(true, true, true);
                return;
            }
            if (gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning && !gm->isComplete &&
                !gm->dragableObjects.empty()) {
                _phase = Phase::Playing;
                _levelPairs = static_cast<int>(gm->dragableObjects.size()) / 2;
                _levelStartTime = _engine.time().time;
                _idleFrames = RandomInt(20, 40);
            }
            return;

        case Phase::Playing: {
            if (gm->isComplete) {
                // The result popup opens once the clock has turned the time left into stars.
                if (!sm->ShowingPopups().empty() && !sm->IsBusy()) FinishLevel(*gm, true);
                return;
            }
            if (gm->ClockController && gm->ClockController->isTimeUp) {
                if (sm->IsPopupShowing("TimeUp") && !sm->IsBusy()) FinishLevel(*gm, false);
                return;
            }
            if (gm->disableTouch || gm->isSpawning || gm->forceDisableTouch) return;
            if (_idleFrames > 0) {
                --_idleFrames;
                return;
            }
            PlayMove(*gm);
            return;
        }

        case Phase::LevelOver:
            if (++_waitFrames < 30 || sm->IsBusy()) return;
            MoveOn(*gm, _lastWon);
            return;
    }
}

void AutoPlayer::PlayMove(GameManager& gm)
{
    // What a person sees: for every object, which object the eye meets first at its place.
    struct Seen {
        DragableObject* d;
        Vec2 screen;
        engine::GameObject* top;  // null when off screen or nothing is hit
    };
    std::vector<Seen> seen;
    for (DragableObject* d : gm.dragableObjects)
        if (d && !d->isMatching && d->gameObject()->activeInHierarchy()) {
            Seen s{d, {}, nullptr};
            s.top = TopAt(d, s.screen);
            seen.push_back(s);
        }
    if (seen.size() < 2) return;
    std::vector<size_t> visible;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].top == seen[i].d->gameObject()) visible.push_back(i);
    if (visible.empty()) return;
    std::shuffle(visible.begin(), visible.end(), _rng);

    // A pair to make: an object in sight whose twin is in sight too, or lies right under it (lifting
    // the first one uncovers the second).
    for (size_t ia : visible)
        for (const Seen& b : seen) {
            const Seen& a = seen[ia];
            if (a.d == b.d || a.d->gameObject()->name() != b.d->gameObject()->name()) continue;
            if (b.top != b.d->gameObject() && b.top != a.d->gameObject()) continue;
            int travel = RandomInt(18, 36);
            int style = RandomInt(0, 99);
            _pointer.Press(a.screen).Rest(2).MoveTo(b.screen, travel);
            if (style < 60) {
                _pointer.Release();                       // let go over the twin
            } else if (style < 85) {
                _pointer.Rest(16).Release();              // rest on it: 0.2 s selects it
            } else {
                _pointer.MoveTo(b.screen + Vec2{90, 90}, 6).Release().Rest(6).Tap(b.screen);  // let go beside it, then tap
            }
            _idleFrames = RandomInt(18, 48);
            return;
        }

    // No pair in sight: move something out of the way, as a person digs into the pile. The object
    // floats where it is let go and drops back into the pile when the next one is picked. Lift what
    // covers another object first.
    size_t chosen = visible.front();
    for (const Seen& s2 : seen)
        if (s2.top && s2.top != s2.d->gameObject())
            for (size_t iv : visible)
                if (seen[iv].d->gameObject() == s2.top) { chosen = iv; goto dig; }
dig:
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    Vec2 spot{w * (RandomInt(0, 1) ? 0.2f : 0.8f), h * (0.3f + 0.4f * static_cast<float>(RandomInt(0, 100)) / 100.0f)};
    _pointer.Press(seen[chosen].screen).MoveTo(spot, RandomInt(14, 24)).Release();
    _idleFrames = RandomInt(10, 24);
}

engine::GameObject* AutoPlayer::TopAt(DragableObject* d, Vec2& screen) const
{
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return nullptr;
    Vec3 s = cam->WorldToScreenPoint(d->transform().position());
    screen = {s.x, s.y};
    if (s.z <= 0 || s.x <= 1 || s.y <= 1 || s.x >= engine::Screen::width - 1 || s.y >= engine::Screen::height - 1) return nullptr;
    engine::physics::RaycastHit hit;
    static const int mask = engine::physics::LayerMask::GetMask({"Dragable"});
    if (!engine::physics::Physics::Raycast(cam->ScreenPointToRay(screen), hit, 20, mask)) return nullptr;
    return hit.gameObject();
}

void AutoPlayer::FinishLevel(GameManager& gm, bool won)
{
    LevelResult r;
    r.level = gm.currentLevel + 1;
    r.pairs = _levelPairs;
    r.won = won;
    r.seconds = static_cast<float>(_engine.time().time - _levelStartTime);
    auto* sg = engine::Scene::Active().FindObjectOfType<StateGame>(true);
    r.stars = sg ? sg->StarCount : 0;
    if (won) ++_won; else ++_lost;
    ++_finished;
    _lastWon = won;
    if (onLevelEnd) onLevelEnd(r);
    _phase = Phase::LevelOver;
    _waitFrames = 0;
}

void AutoPlayer::MoveOn(GameManager& gm, bool won)
{
    StateManager* sm = _sm.Get();
    if (Done()) return;
    // What the result popups' buttons do: Next after a win; after a time-up, decline, then Restart.
    if (sm) sm->ExitPopUpAll();
    if (won) {
        gm.OnGameToNext();
    } else {
        gm.OnFailed();
    }
    gm.OnRestart();
    gm.StartNewLevel();
    _phase = Phase::Waiting;
}

}  // namespace app
