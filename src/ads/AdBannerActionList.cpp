#include "ads/AdBannerActionList.h"

namespace AFramework::Ads {

void AdBannerActionList::PerformLast()
{
    if (!_actions.empty() && _perform) _perform(_actions.back());
}

void AdBannerActionList::OnOpenPopupActivateBannerAd(bool value)
{
    AdBannerAction action = value ? AdBannerAction::ShowBanner : AdBannerAction::HideBanner;
    if (_perform) _perform(action);
    _actions.push_back(action);
}

void AdBannerActionList::OnClosePopupUseBannerAd(int closeCount)
{
    if (closeCount <= 0 || _actions.size() <= 1) return;
    for (int i = 0; i < closeCount && _actions.size() > 1; ++i) _actions.pop_back();
    PerformLast();
}

void AdBannerActionList::OnClosePopupUseBannerAdAtPosition(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= _actions.size()) return;
    bool wasLast = static_cast<std::size_t>(position) == _actions.size() - 1;
    _actions.erase(_actions.begin() + position);
    if (wasLast) PerformLast();
}

}  // namespace AFramework::Ads
