#include "boosters/TutorialManager.h"

#include <algorithm>

#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "board/ObjectTemplates.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/GPoolManager.h"

using engine::Log;
using engine::Vec2;
using engine::Vec3;

// [SECTION] First level

void TutorialManager::SpawnTutorial()
{
    GameManager* board = GameManager::instance();
    AFramework::GPoolManager* pool = AFramework::GPoolManager::instance();
    if (!board || !pool) return;
    if (TutorialObjects.empty()) {
        Log::Warning("TutorialManager: no tutorial objects set; using the shipped ones");
        TutorialObjects = ObjectTemplates::Load(TUTORIAL_FOLDER);
    }
    const int pairs = std::min(static_cast<int>(TutorialObjects.size()), MAX_TUTORIAL_PAIRS);
    size_t slot = 0;
    for (int i = 0; i < pairs; ++i) {
        for (int copy = 0; copy < 2; ++copy) {
            engine::GameObject* go = pool->Spawn(TutorialObjects[static_cast<size_t>(i)]);
            if (!go) continue;  // the pool has logged the missing template
            auto* d = go->GetComponent<DragableObject>();
            if (!d) {
                d = go->AddComponent<DragableObject>();
                d->OnFirstSpawn(-1);
            }
            d->InitStep1(i);
            d->InitStep2(TUTORIAL_POSITIONS[slot++], Vec3{}, nullptr, i == 0);
            board->dragableObjects.push_back(d);
        }
    }
    _isStartTutorial = true;
    PlayAnimHand();
}

DragableObject* TutorialManager::TwinOf(const DragableObject* drag)
{
    GameManager* board = GameManager::instance();
    if (!board || !drag) return nullptr;
    for (DragableObject* d : board->dragableObjects)
        if (d && d != drag && d->index == drag->index && d->canUseForHint && !d->isMatching) return d;
    return nullptr;
}

void TutorialManager::PlayAnimHand()
{
    if (!_isStartTutorial) return;
    GameManager* board = GameManager::instance();
    if (!board) return;
    DragableObject* target = nullptr;
    if (board->CurrentDragableObject())
        target = TwinOf(board->CurrentDragableObject());
    else if (!board->dragableObjects.empty())
        target = board->dragableObjects.front();
    if (!target || !HandTransform) return;

    const engine::GameObject* screen =
        HandTransform->transform().parent() ? HandTransform->transform().parent()->gameObject() : nullptr;
    const auto* screenRect = screen ? screen->GetComponent<engine::ui::RectTransform>() : nullptr;
    HandTransform->SetAnchoredPosition(WorldToCanvasPosition(screenRect, CameraMain, target->transform().position()));
    SetActiveHand(true);
    HandTransform->transform().SetLocalScale(Vec3::One());
    SetAlphaHand(1);
    _sequenceHand.Kill();
    _sequenceHand = engine::tween::DOScale(HandTransform->transform(), HAND_PULSE_SCALE, HAND_PULSE_SECONDS)
                        .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void TutorialManager::KillTutorialMainSequence() { _sequenceHand.Kill(); }

void TutorialManager::SetActiveHand(bool active)
{
    if (HandTransform) HandTransform->gameObject()->SetActive(active);
    // The board may hide the picture alone; showing the hand shows it again.
    if (HandImage) {
        HandImage->SetEnabled(active);
        if (active) HandImage->gameObject()->SetActive(true);
    }
}

void TutorialManager::SetAlphaHand(float alpha)
{
    if (!HandImage) return;
    engine::Color c = HandImage->color();
    c.a = alpha;
    HandImage->SetColor(c);
}

Vec2 TutorialManager::WorldToCanvasPosition(const engine::ui::RectTransform* canvas, const engine::Camera* camera,
                                            Vec3 position)
{
    if (!camera) {
        Log::Error("TutorialManager: no camera to place the hand with");
        return {};
    }
    // Without a rectangle, the whole window in pixels with its pivot at the bottom-left.
    const engine::ui::Rect rect = canvas ? canvas->rect() : engine::ui::RectTransform::SpaceOf(nullptr).rect;
    const float w = rect.width, h = rect.height;
    const float px = w != 0 ? -rect.x / w : 0, py = h != 0 ? -rect.y / h : 0;
    const Vec3 v = camera->WorldToViewportPoint(position);
    return {v.x * w - w * px, v.y * h - h * py};
}

void TutorialManager::OnDestroy() { _sequenceHand.Kill(); }
