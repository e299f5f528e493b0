#include "economy/PiggyBannerController.h"

#include "economy/PiggyBankController.h"
#include "engine/core/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

using namespace engine::tween;

void BannerController::Show() { gameObject()->SetActive(true); }
void BannerController::Anim() {}
void BannerController::Hide() { gameObject()->SetActive(false); }

void BannerController::AdjustHeight(float distance)
{
    if (!target) return;
    engine::Vec2 p = target->anchoredPosition();
    target->SetAnchoredPosition({p.x, p.y + distance});
}

bool PiggyBannerController::TryToShow()
{
    if (FirebaseRemoteConfigMgr::PiggyBanner && PiggyBankController::CanBuy()) {
        Show();
        return true;
    }
    Hide();
    return false;
}

void PiggyBannerController::Show()
{
    if (progressImage)
        progressImage->SetFillAmount(static_cast<float>(PiggyBankController::GetPiggybankProgress()) /
                                     PiggyBankController::MAX_PROGRESS);
    BannerController::Show();
}

void PiggyBannerController::Anim()
{
    StateManager* sm = StateManager::Find();
    if (sm) sm->EnableShield();
    const float w = static_cast<float>(engine::Screen::width);
    auto sequence = DOTween::Sequence();
    if (progressImage) sequence.Append(DOFillAmount(*progressImage, 0, 0.3f));
    sequence.AppendInterval(0.2f);
    if (rect) {
        sequence.Append(DOAnchorPosX(*rect, 0.2f * w, 0.1f));
        sequence.AppendInterval(0.05f);
        sequence.Append(DOAnchorPosX(*rect, -w, 0.2f));
    }
    sequence.AppendCallback([this] {
        Hide();
        if (StateManager* m = StateManager::Find()) m->DisableShield();
    });
    sequence.SetLink(this);
}
