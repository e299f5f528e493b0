// The banner's show/hide stack that follows the popups: each open popup that registered a banner
// action has one entry, and the first entry (show the banner) is the base state. Opening a popup
// performs and appends its action; closing popups removes entries and performs the new last one.
#pragma once

#include <functional>
#include <vector>

namespace AFramework::Ads {

enum class AdBannerAction { ShowBanner, HideBanner };

class AdBannerActionList {
public:
    using Perform = std::function<void(AdBannerAction)>;

    /// `perform` carries an action out (the façade's ShowBanner / HideBanner).
    explicit AdBannerActionList(Perform perform) : _perform(std::move(perform)) {}

    /// A popup opens: show (true) or hide (false) the banner now and remember it.
    void OnOpenPopupActivateBannerAd(bool value);
    /// `closeCount` popups close: entries go from the end, one at a time, never the last remaining
    /// one; then the last entry is performed. Nothing happens for closeCount ≤ 0 or a list of one.
    void OnClosePopupUseBannerAd(int closeCount);
    /// The popup at `position` of the stack closes: its entry goes; when it was the last one, the
    /// new last entry is performed. A position outside the list changes nothing.
    void OnClosePopupUseBannerAdAtPosition(int position);

    /// Appends without performing (the base entry).
    void Add(AdBannerAction action) { _actions.push_back(action); }
    const std::vector<AdBannerAction>& Actions() const { return _actions; }
    std::size_t size() const { return _actions.size(); }

private:
    void PerformLast();

    Perform _perform;
    std::vector<AdBannerAction> _actions;
};

}  // namespace AFramework::Ads
