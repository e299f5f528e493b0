#include "economy/PiggyBannerController.h"

#include "economy/PiggyBankController.h"
#include "economy/StatePiggyBank.h"
#include "economy/StorePurchase.h"
#include "engine/core/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateHome.h"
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
    // Back where it rests after an earlier slide away.
    if (rect) {
        if (!_restTaken) {
            _restX = rect->anchoredPosition().x;
            _restTaken = true;
        }
        rect->SetAnchoredPosition({_restX, rect->anchoredPosition().y});
    }
    if (progressText) progressText->SetText(PiggyBankController::ProgressText());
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

void PiggyBannerController::Hide()
{
    if (purchase) purchase->Clear();
    BannerController::Hide();
}

void PiggyBannerController::OnBuyClicked()
{
    if (!purchase || !PiggyBankController::CanBuy()) return;
    StatePiggyBank::RegisterProduct();
    engine::WeakRef<PiggyBannerController> self = this;
    purchase->Buy(StatePiggyBank::PRODUCT, [self](const std::string&) {
        if (PiggyBannerController* banner = self.Get()) banner->OnPurchasePiggyBank();
    });
}

void PiggyBannerController::OnPurchasePiggyBank()
{
    const int content = PiggyBankController::GetPiggybankProgress();
    screens::AnimateChangeGem(content, true, {});
    PiggyBankController::OnBought();
    if (StateManager* sm = StateManager::Find(); sm && sm->StateHome) sm->StateHome->UpdatePiggyBankUI();
    Anim();
}
