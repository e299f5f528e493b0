/*
 * Builds the small first-level board with its pointing hand, and shows the booster lessons on two
 * screens. A lesson lifts the real button above a dark cover, beside a moving hand, and a click
 * event from the screen puts it back. ShowOn does the lifting for both lessons, while the shown
 * flags make sure that only a lesson really requested is undone. The hand animations loop without
 * end, so they are killed when a lesson closes or this object is destroyed.
 */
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
#include "engine/core/Time.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GPoolManager.h"
#include "screens/PreBoosterHolder.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"

using engine::Log;
using engine::Vec2;
using engine::Vec3;

// [SECTION] First level

void TutorialManager::SpawnTutorial()
{
    GameManager* board = GameManager::instance();
    AFramework::GPoolManager* pool = AFramework::GPoolManager::instance();
    if (!board || !pool) return;
    // The loaded set is stored in the member, so a later call uses it again without loading.
    if (TutorialObjects.empty()) {
        Log::Warning("TutorialManager: no tutorial objects set; using the shipped ones");
        TutorialObjects = ObjectTemplates::Load(TUTORIAL_FOLDER);
    }
    // The cap keeps `slot` within TUTORIAL_POSITIONS, which is used up at two positions per pair.
    const int pairs = std::min(static_cast<int>(TutorialObjects.size()), MAX_TUTORIAL_PAIRS);
    size_t slot = 0;
    for (int i = 0; i < pairs; ++i) {
        for (int copy = 0; copy < 2; ++copy) {
            engine::GameObject* go = pool->Spawn(TutorialObjects[static_cast<size_t>(i)]);
            // `slot` is not advanced here, so the next object takes the position and no gap is
            // left.
            if (!go) continue;  // the pool has logged the missing template
            auto* d = go->GetComponent<DragableObject>();
            if (!d) {
                d = go->AddComponent<DragableObject>();
                // Runs only for a template that came without the component; objects that already
                // have one skip it.
                d->OnFirstSpawn(-1);
            }
            // Both copies are given the same number, which makes them a pair.
            d->InitStep1(i);
            d->InitStep2(TUTORIAL_POSITIONS[slot++], Vec3{}, nullptr, i == 0);
            board->dragableObjects.push_back(d);
        }
    }
    // Has to be set before the call below, because PlayAnimHand returns at once without it.
    _isStartTutorial = true;
    PlayAnimHand();
}

// Uses the same conditions as BoosterManager::GetHintObject with a given object, so hand and hint
// point to the same twin.
DragableObject* TutorialManager::TwinOf(const DragableObject* drag)
{
    GameManager* board = GameManager::instance();
    if (!board || !drag) return nullptr;
    for (DragableObject* d : board->dragableObjects)
        if (d && d != drag && d->index == drag->index && d->canUseForHint && !d->isMatching) return d;
    return nullptr;
}

// Points at the twin when an object is picked, otherwise at the front object of the board. It can
// be called again after a pick: the old pulse is replaced. Without a target the hand is left as it
// is.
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

    // An anchored position is measured within the parent, so the parent's rectangle is the one to
    // convert into.
    const engine::GameObject* screen =
        HandTransform->transform().parent() ? HandTransform->transform().parent()->gameObject() : nullptr;
    const auto* screenRect = screen ? screen->GetComponent<engine::ui::RectTransform>() : nullptr;
    HandTransform->SetAnchoredPosition(WorldToCanvasPosition(screenRect, CameraMain, target->transform().position()));
    SetActiveHand(true);
    // A pulse that is cut off leaves the hand at some size in between. Starting from one keeps
    // repeated calls from building up a wrong base size.
    HandTransform->transform().SetLocalScale(Vec3::One());
    SetAlphaHand(1);
    _sequenceHand.Kill();
    _sequenceHand = engine::tween::DOScale(HandTransform->transform(), HAND_PULSE_SCALE, HAND_PULSE_SECONDS)
                        .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void TutorialManager::KillTutorialMainSequence() { _sequenceHand.Kill(); }

// Object and picture are switched together, since either one alone may have been hidden.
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

// Converts a world position to a point relative to the rectangle's pivot. For a rectangle 1080 by
// 1920 with x = -540 and y = -960, both pivots are 0.5; a viewport point (0.75, 0.5) gives 0.75 *
// 1080 - 540 = 270 across and 0 up.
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
    // A rectangle without width or height would divide by zero; its pivot is taken as 0.
    const float px = w != 0 ? -rect.x / w : 0, py = h != 0 ? -rect.y / h : 0;
    const Vec3 v = camera->WorldToViewportPoint(position);
    return {v.x * w - w * px, v.y * h - h * py};
}

void TutorialManager::OnDestroy()
{
    // The delayed call is killed along with the animations, so no lesson can begin after this
    // point.
    _sequenceHand.Kill();
    boosterSeq.Kill();
    preboosterSeq.Kill();
    _boosterDelay.Kill();
}

// [SECTION] Booster tutorials

void TutorialManager::OnEnable()
{
    // The events belong to the classes, not to one screen, so the subscription does not depend on
    // which screens exist yet.
    _boosterClickedToken = StateGame::boosterClicked += [this] { AfterShowBooster(); };
    _holderClickedToken = PreBoosterHolder::clicked += [this] { AfterShowPrebooster(); };
}

void TutorialManager::OnDisable()
{
    StateGame::boosterClicked -= _boosterClickedToken;
    PreBoosterHolder::clicked -= _holderClickedToken;
}

// Collects what the two screens have built, just before a lesson needs it. Members already filled
// are kept, so it can be called repeatedly and a set assigned beforehand wins.
void TutorialManager::FindParts()
{
    StateManager* states = StateManager::Find();
    if (!states) return;
    auto fill = [](BoosterTutorialParts& mine, const BoosterTutorialParts& theirs) {
        // The cover stands for the whole set: if it is missing, all the parts are replaced
        // together, so pieces of two sets are never mixed.
        if (!mine.cover) mine = theirs;
    };
    if (StateGame* game = states->StateGame) {
        fill(booster, game->boosterTutorial);
        if (!hint && game->ButtonHint) hint = game->ButtonHint->gameObject()->GetComponent<engine::ui::RectTransform>();
        if (!freeze && game->ButtonFreeze) freeze = game->ButtonFreeze->gameObject()->GetComponent<engine::ui::RectTransform>();
    }
    if (StatePrebooster* pre = states->StatePrebooster) {
        fill(prebooster, pre->boosterTutorial);
        if (!lightning && pre->lightningHolder) lightning = pre->lightningHolder->gameObject()->GetComponent<engine::ui::RectTransform>();
        if (!time && pre->timeHolder) time = pre->timeHolder->gameObject()->GetComponent<engine::ui::RectTransform>();
    }
}

void TutorialManager::ShowBoosterTutorial(StateBuyBooster::Booster kind)
{
    using B = StateBuyBooster::Booster;
    if (kind != B::hint && kind != B::freeze) return;
    // A new request replaces one still waiting.
    _boosterDelay.Kill();
    engine::WeakRef<TutorialManager> self = this;
    _boosterDelay = engine::tween::DOVirtual::DelayedCall(BOOSTER_TUTORIAL_DELAY, [self, kind] {
        if (TutorialManager* t = self.Get()) engine::StartRoutine(t, t->C_ShowBoosterTutorial(kind));
    });
}

// Polls once a frame until the board has landed its pile and is in play, then shows the lesson. A
// pause simply prolongs the wait. It ends without a lesson if the board disappears or no level
// begins in time.
engine::Routine TutorialManager::C_ShowBoosterTutorial(StateBuyBooster::Booster kind)
{
    using State = GameManager::GamePlayState;
    float waited = 0;
    while (true) {
        GameManager* board = GameManager::Find();
        if (!board) co_return;
        if (board->isSpawning) {
            // Left before the pile landed: the lesson is lost (its key is already spent).
            if (board->currentState == State::none) co_return;
        } else if (board->currentState == State::play) {
            break;
        } else if (board->currentState == State::none) {
            // The screen is entered half a second before its level starts.
            if (waited > WAIT_FOR_LEVEL_SECONDS) co_return;
        }
        // Counts real time from the first frame, including time spent spawning, though the limit
        // is tested only in the state none.
        waited += engine::Time::Current().unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
    FindParts();
    const bool isHint = kind == StateBuyBooster::Booster::hint;
    ShowOn(booster, isHint ? hint : freeze, isHint ? hintDesText : freezeDesText, true);
    // AfterShowBooster does nothing until this is set.
    _boosterShown = true;
}

void TutorialManager::ShowPreboosterTutorial(StateBuyBooster::Booster kind)
{
    using B = StateBuyBooster::Booster;
    // Hint and freeze are ignored here; they belong to the in-level lesson.
    if (kind != B::lightning && kind != B::time) return;
    FindParts();
    ShowOn(prebooster, kind == B::lightning ? lightning : time, kind == B::lightning ? lightningDesText : timeDesText, false);
    _preboosterShown = true;
}

// `sideways` chooses more than the direction: the helpers below work on the members, not on
// `parts`. It must therefore be true with `booster` and false with `prebooster`.
void TutorialManager::ShowOn(BoosterTutorialParts& parts, engine::ui::RectTransform* button, const std::string& text,
                             bool sideways)
{
    if (!parts.cover || !button) {
        Log::Warning("TutorialManager: no tutorial cover or button to lift");
        return;
    }
    if (sideways)
        TurnBoosterTutHelper(true);
    else
        TurnPreboosterTutHelper(true);
    // Later siblings are drawn on top. Moving the cover, then the outer container, then the
    // description to the end leaves the cover beneath the lifted button and the text above both.
    parts.cover->transform().SetAsLastSibling();
    if (parts.outerParent) {
        parts.outerParent->gameObject()->SetActive(true);
        parts.outerParent->transform().SetAsLastSibling();
        // With false the button keeps its local placement. The two containers have the same
        // rectangle, so it does not move on screen.
        button->transform().SetParent(&parts.outerParent->transform(), false);
        button->transform().SetAsLastSibling();
        if (parts.hand) {
            parts.hand->transform().SetParent(&parts.outerParent->transform(), false);
            parts.hand->transform().SetAsLastSibling();
        }
        if (parts.pointy) parts.pointy->transform().SetParent(&parts.outerParent->transform(), false);
    }
    if (parts.description) parts.description->transform().SetAsLastSibling();
    // Comes after the change of parent, so that the anchors copied from the button refer to the
    // container the hand now shares with it.
    if (sideways)
        StartBoosterHand(button);
    else
        StartPreboosterHand(button);
    if (parts.des) parts.des->SetText(text);
    MovePointyTo(parts.pointy, button);
}

void TutorialManager::TurnBoosterTutHelper(bool on)
{
    for (engine::ui::RectTransform* r : {booster.cover, booster.description, booster.hand, booster.pointy})
        if (r) r->gameObject()->SetActive(on);
}

void TutorialManager::TurnPreboosterTutHelper(bool on)
{
    for (engine::ui::RectTransform* r : {prebooster.cover, prebooster.description, prebooster.hand, prebooster.pointy})
        if (r) r->gameObject()->SetActive(on);
}

void TutorialManager::StartBoosterHand(engine::ui::RectTransform* rect)
{
    engine::ui::RectTransform* hand = booster.hand;
    if (!hand || !rect) return;
    // The old slide would go on moving the hand away from the position set below.
    boosterSeq.Kill();
    hand->SetAnchorMin(rect->anchorMin());
    hand->SetAnchorMax(rect->anchorMax());
    // Beside the button on the side of the screen's middle: a button near the right edge would
    // push the hand off screen.
    const float side = rect->anchorMin().x > 0.5f ? -1.0f : 1.0f;
    // An anchor of 0.9 gives side -1 and puts the hand to the left; 0.5 or less gives 1 and puts
    // it to the right.
    const float x = rect->anchoredPosition().x + side * HAND_OFFSET;
    hand->SetAnchoredPosition({x, hand->anchoredPosition().y});
    // The slide goes further out in the same direction and back again, so the hand never crosses
    // the button.
    boosterSeq = engine::tween::DOAnchorPosX(*hand, x + side * HAND_SLIDE, HAND_SLIDE_SECONDS)
                     .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

// The vertical counterpart of StartBoosterHand: the hand sits above the holder, whatever side of
// the screen that is on, and slides up and back.
void TutorialManager::StartPreboosterHand(engine::ui::RectTransform* rect)
{
    engine::ui::RectTransform* hand = prebooster.hand;
    if (!hand || !rect) return;
    preboosterSeq.Kill();
    hand->SetAnchorMin(rect->anchorMin());
    hand->SetAnchorMax(rect->anchorMax());
    const Vec2 at = rect->anchoredPosition() + Vec2{0, HAND_OFFSET};
    hand->SetAnchoredPosition(at);
    // Above the holder the hand points down at it.
    hand->transform().SetLocalScale({1, -1, 1});
    preboosterSeq = engine::tween::DOAnchorPosY(*hand, at.y + HAND_SLIDE, HAND_SLIDE_SECONDS).SetLoops(-1, engine::tween::LoopType::Yoyo);
}

// Takes over the horizontal anchors and position only, so the arrow keeps the height its screen
// gave it.
void TutorialManager::MovePointyTo(engine::ui::RectTransform* pointy, engine::ui::RectTransform* rect)
{
    if (!pointy || !rect) return;
    const float y = pointy->anchoredPosition().y;
    pointy->SetAnchorMin({rect->anchorMin().x, pointy->anchorMin().y});
    pointy->SetAnchorMax({rect->anchorMax().x, pointy->anchorMax().y});
    pointy->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

// Moves back only what really sits in the outer container. A button that was not lifted, such as
// the other one of the pair, keeps its parent.
void TutorialManager::PutBack(BoosterTutorialParts& parts, engine::ui::RectTransform* a, engine::ui::RectTransform* b)
{
    if (!parts.innerParent) return;
    for (engine::ui::RectTransform* r : {a, b, parts.hand, parts.pointy})
        if (r && parts.outerParent && r->transform().parent() == &parts.outerParent->transform())
            r->transform().SetParent(&parts.innerParent->transform(), false);
}

void TutorialManager::AfterShowBooster()
{
    // Done before the flag is tested: a booster clicked during the delay cancels the lesson that
    // was about to come.
    _boosterDelay.Kill();
    if (!_boosterShown) return;
    // Later clicks then return early and leave the screen's layout alone.
    _boosterShown = false;
    TurnBoosterTutHelper(false);
    PutBack(booster, hint, freeze);
    boosterSeq.Kill();
}

void TutorialManager::AfterShowPrebooster()
{
    // No delayed call to cancel here, since the pre-level lesson is shown at once.
    if (!_preboosterShown) return;
    _preboosterShown = false;
    TurnPreboosterTutHelper(false);
    PutBack(prebooster, lightning, time);
    preboosterSeq.Kill();
}
