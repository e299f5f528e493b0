#include "screens/StateGame.h"

#include <algorithm>
#include <string>

#include "board/BoardFeedback.h"
#include "board/ComboBar.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "data/SaveLoadManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "framework/GPoolManager.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

using AFramework::eDirection;
using AFramework::ExtensionMethods;
using engine::Vec2;
using engine::Vec3;
using engine::tween::Ease;

namespace {
// The hint unlocks on level index 4 (the fifth level shown), the freeze on index 9.
constexpr int HINT_UNLOCK_LEVEL = 4;
constexpr int FREEZE_UNLOCK_LEVEL = 9;
// The combo meter is shown from level index 2 on.
constexpr int COMBO_FIRST_LEVEL = 2;
constexpr float PANEL_SLIDE_SECONDS = 1.0f;
// A star starts at 2.3 (twice its resting 1.15) and shrinks to 1.15 on the way.
constexpr float STAR_REST_SCALE = 1.15f;
constexpr float STAR_START_SCALE = 2 * STAR_REST_SCALE;
constexpr float MATCH_STAR_SECONDS = 1.0f;
constexpr float CLEAR_STAR_SECONDS = 0.5f;
// Control points of the stars' curves, in layout units of the screen.
constexpr Vec2 MATCH_STAR_BEND{-100, -100};
constexpr Vec2 CLEAR_STAR_BEND{0, -200};
// The time between the stars of one match is this divided by the combo multiplier.
constexpr float MATCH_STAR_SPACING = 0.5f;

int BoardLevel()
{
    GameManager* board = GameManager::Find();
    return board ? board->currentLevel : 0;
}

void SetActive(engine::GameObject* go, bool active)
{
    if (go) go->SetActive(active);
}

/// A count badge, or the count text alone when the screen has no badge for it.
void SetBadgeActive(engine::GameObject* badge, engine::ui::Text* text, bool active)
{
    if (badge)
        badge->SetActive(active);
    else if (text)
        text->gameObject()->SetActive(active);
}
}  // namespace

// [SECTION] Life cycle

void StateGame::OnEnable()
{
    if (!_firstEnableDone) {
        _firstEnableDone = true;
        if (TransformTextLevel) {
            TransformTextLevelAnchorMin = TransformTextLevel->anchorMin();
            TransformTextLevelAnchorMax = TransformTextLevel->anchorMax();
        }
        if (TransformTimeProgress) {
            TransformTimeProgressAnchorMin = TransformTimeProgress->anchorMin();
            TransformTimeProgressAnchorMax = TransformTimeProgress->anchorMax();
        }
        if (BoosterCanvasGroup) {
            BoosterCanvasGroup->SetAlpha(0);
            BoosterCanvasGroup->blocksRaycasts = false;
        }
        if (ButtonHint) ButtonHint->interactable = false;
        if (ButtonFreeze) ButtonFreeze->interactable = false;
        for (engine::ParticleBurst* fx : LightEffectNoLoops)
            if (fx) fx->gameObject()->SetActive(false);
    }
    if (!_subscribed) {
        _subscribed = true;
        _hintToken = GameData::OnHintCountChanged.Subscribe([this] { UpdateBoosterUI(); });
        _freezeToken = GameData::OnFreezeCountChanged.Subscribe([this] { UpdateBoosterUI(); });
    }
}

void StateGame::OnDisable()
{
    if (!_subscribed) return;
    _subscribed = false;
    GameData::OnHintCountChanged.Unsubscribe(_hintToken);
    GameData::OnFreezeCountChanged.Unsubscribe(_freezeToken);
}

// [SECTION] Entering and leaving

void StateGame::OnEnter(bool isAnim)
{
    const int level = GameData::GetCurrentLevel();

    if (BoosterCanvasGroup) {
        engine::tween::DOKill(*BoosterCanvasGroup);
        engine::WeakRef<engine::ui::CanvasGroup> group = BoosterCanvasGroup;
        engine::tween::DOFade(*BoosterCanvasGroup, 1.0f, 0.3f).SetDelay(0.5f).OnComplete([group] {
            if (auto* g = group.Get()) g->blocksRaycasts = true;
        });
    }

    if (TextLevel) TextLevel->SetText("LEVEL " + std::to_string(level + 1));
    // The first level is the tutorial: no shop or settings over it.
    if (level != 0) SetActive(TRButton, true);

    if (ImagePause) {
        ExtensionMethods::SetAlpha(ImagePause, 0);
        engine::tween::DOFade(*ImagePause, 1.0f, 0.3f);
    }
    if (ComboCanvasGroup) {
        ComboCanvasGroup->SetAlpha(0);
        engine::tween::DOFade(*ComboCanvasGroup, 1.0f, 0.3f).SetDelay(0.5f);
    }

    ExtensionMethods::Show(TransformTextLevel, eDirection::Left, TransformTextLevelAnchorMin,
                           TransformTextLevelAnchorMax, {}, {}, Ease::OutCirc, PANEL_SLIDE_SECONDS);
    if (level == 0) {
        // The first level has no visible clock.
        ExtensionMethods::HideNoAnim(TransformTimeProgress, eDirection::Top, TransformTimeProgressAnchorMin,
                                     TransformTimeProgressAnchorMax);
    } else {
        ExtensionMethods::Show(TransformTimeProgress, eDirection::Top, TransformTimeProgressAnchorMin,
                               TransformTimeProgressAnchorMax, {}, {}, Ease::OutCirc, PANEL_SLIDE_SECONDS);
    }

    UpdateBoosterUI();
}

void StateGame::OnExit(bool isAnim)
{
    if (BoosterCanvasGroup) {
        BoosterCanvasGroup->blocksRaycasts = false;
        engine::tween::DOFade(*BoosterCanvasGroup, 0.0f, 0.1f);
    }
    if (ComboCanvasGroup) engine::tween::DOFade(*ComboCanvasGroup, 0.0f, 0.1f);
    if (ImagePause) engine::tween::DOFade(*ImagePause, 0.0f, 0.3f);
    ExtensionMethods::Hide(TransformTextLevel, eDirection::Left, TransformTextLevelAnchorMin,
                           TransformTextLevelAnchorMax, {}, Ease::InCirc, {}, 0, durationIn);
    if (BoardLevel() != 0)
        ExtensionMethods::Hide(TransformTimeProgress, eDirection::Top, TransformTimeProgressAnchorMin,
                               TransformTimeProgressAnchorMax, {}, Ease::InCirc, {}, 0, durationIn);
    // The layer stays on: the state machine never hides this screen's layer.
}

// [SECTION] Buttons and counters

void StateGame::UpdateBoosterUI()
{
    for (engine::GameObject* look : Hints) SetActive(look, false);
    for (engine::GameObject* look : Freeze) SetActive(look, false);
    SetBadgeActive(hintCountBadge, HintQuanlity, false);
    SetBadgeActive(freezeCountBadge, FreezeQuanlity, false);
    SetActive(btnMoreHint, false);
    SetActive(btnMoreFreeze, false);

    const int level = GameData::GetCurrentLevel();
    if (level >= HINT_UNLOCK_LEVEL) {
        const int hints = GameData::GetHint();
        if (HintQuanlity) HintQuanlity->SetText(std::to_string(hints));
        SetActive(Hints[1], true);
        if (ButtonHint) ButtonHint->interactable = true;
        SetActive(btnMoreHint, hints <= 0);
        SetBadgeActive(hintCountBadge, HintQuanlity, hints > 0);
        if (GameData::ShouldShowHintBoosterAnim()) GameData::ShowHintBoosterAnim();
    } else {
        SetActive(Hints[0], true);
        if (ButtonHint) ButtonHint->interactable = false;
    }

    if (level >= FREEZE_UNLOCK_LEVEL) {
        const int freezes = GameData::GetFreeze();
        if (FreezeQuanlity) FreezeQuanlity->SetText(std::to_string(freezes));
        SetActive(Freeze[1], true);
        if (ButtonFreeze) ButtonFreeze->interactable = true;
        SetActive(btnMoreFreeze, freezes <= 0);
        SetBadgeActive(freezeCountBadge, FreezeQuanlity, freezes > 0);
        if (GameData::ShouldShowFreezeBoosterAnim()) GameData::ShowFreezeBoosterAnim();
    } else {
        SetActive(Freeze[0], true);
        if (ButtonFreeze) ButtonFreeze->interactable = false;
    }
}

void StateGame::UpdateLevelText()
{
    if (TextLevel) TextLevel->SetText("LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1));
    UpdateBoosterUI();
}

void StateGame::HideTopRightFunctionButton() { SetActive(TRButton, false); }

void StateGame::ShowTopRightFunctionButton() { SetActive(TRButton, true); }

void StateGame::UpdateStarQuanlityText()
{
    if (StarQuanlity) StarQuanlity->SetText(std::to_string(StarCount));
}

void StateGame::OnPauseClicked()
{
    GameManager* board = GameManager::Find();
    if (!board || board->isSpawning || GameManager::disablePause) return;
    if (ComboBar) ComboBar->PauseComboBar();
    StateManager::instance()->LoadPopup("Pause", false, true, false);
    board->OnPause();
    // A player who leaves from the pause popup finds the level again at the next start.
    if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
}

// [SECTION] Levels and stars

void StateGame::OnStartNewLevel()
{
    StarCount = 0;
    UpdateStarQuanlityText();
    if (!ComboBar) return;
    if (BoardLevel() < COMBO_FIRST_LEVEL || !FirebaseRemoteConfigMgr::EnableCombo) {
        ComboBar->gameObject()->SetActive(false);
    } else {
        ComboBar->gameObject()->SetActive(true);
        ComboBar->ResetCombo();
    }
}

Vec2 StateGame::CalculateQuadraticBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2)
{
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void StateGame::OnMatch(Vec3 position)
{
    const int c = std::max(1, ComboBar ? ComboBar->comboIndex : 1);
    const int n = std::max(c, 2) - 1;
    for (int i = 0; i < n; ++i) {
        const float delay = (MATCH_STAR_SPACING / static_cast<float>(c)) * static_cast<float>(i);
        // Every star after the first gets its own click.
        const bool withSound = i >= 1;
        engine::tween::DOVirtual::DelayedCall(delay, [this, position, withSound] {
            if (withSound) BoardFeedback::Current().PlayEffect("Put", 1);
            engine::StartRoutine(this, IAddStar(true, position));
        }).SetLink(this);
    }
}

void StateGame::AddStarOnClear() { engine::StartRoutine(this, IAddStar(false, Vec3{})); }

float StateGame::PixelsPerUnit() const
{
    const engine::ui::Canvas* layer = canvas() ? canvas() : GetComponent<engine::ui::Canvas>();
    return layer ? layer->scaleFactor() : 1.0f;
}

engine::Routine StateGame::IAddStar(bool fromMatching, Vec3 startPos)
{
    if (!Star || !RectTo) {
        engine::Log::Warning("StateGame: no star template or star counter to fly to");
        co_return;
    }
    engine::GameObject* star = AFramework::GPoolManager::instance()->Spawn(Star);
    if (!star) co_return;
    star->SetActive(true);
    engine::tween::DOKill(star->transform());
    star->transform().SetParent(&transform(), false);
    star->transform().SetLocalScale({STAR_START_SCALE, STAR_START_SCALE, 0});
    auto* rect = star->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = star->AddComponent<engine::ui::RectTransform>();

    float flight = MATCH_STAR_SECONDS;
    Vec2 start, bend;
    const float ppu = PixelsPerUnit();
    if (fromMatching) {
        if (CameraMain) {
            Vec3 s = CameraMain->WorldToScreenPoint(startPos);
            start = {s.x, s.y};
        } else {
            start = rect->screenPosition();
        }
        bend = start + MATCH_STAR_BEND * ppu;
    } else {
        BoardFeedback::Current().PlayEffect("Counter_one_shot", 1);
        start = RectStart01 ? RectStart01->screenPosition() : rect->screenPosition();
        bend = start + CLEAR_STAR_BEND * ppu;
        flight = CLEAR_STAR_SECONDS;
    }
    engine::tween::DOScale(star->transform(), STAR_REST_SCALE, flight);

    engine::WeakRef<engine::GameObject> starRef = star;
    float elapsed = 0;
    while (elapsed < flight) {
        if (!starRef || !RectTo) co_return;
        rect->SetScreenPosition(CalculateQuadraticBezierPoint(elapsed / flight, start, bend, RectTo->screenPosition()));
        co_await engine::NextFrame{};
        elapsed += engine::Time::Current().unscaledDeltaTime;
    }

    engine::tween::DOComplete(RectTo->transform());
    engine::tween::DOPunchScale(RectTo->transform(), Vec3{0, 0.1f, 0}, 0.1f, 10, 1);
    ++StarCount;
    UpdateStarQuanlityText();
    if (starRef) AFramework::GPoolManager::instance()->Despawn(star);
}
