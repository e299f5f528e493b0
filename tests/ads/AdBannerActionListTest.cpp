#include "ads/AdBannerActionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using AFramework::Ads::AdBannerAction;
using AFramework::Ads::AdBannerActionList;
using Actions = std::vector<AdBannerAction>;
constexpr auto Show = AdBannerAction::ShowBanner;
constexpr auto Hide = AdBannerAction::HideBanner;

namespace {

struct Recorder {
    Actions performed;
    AdBannerActionList List(Actions initial)
    {
        AdBannerActionList list([this](AdBannerAction a) { performed.push_back(a); });
        for (AdBannerAction a : initial) list.Add(a);
        return list;
    }
};

TEST(AdBannerActionListTest, OpeningAPopupPerformsItsActionAndStacksIt)
{
    Recorder r;
    auto list = r.List({Show});
    list.OnOpenPopupActivateBannerAd(false);
    list.OnOpenPopupActivateBannerAd(true);
    EXPECT_EQ(r.performed, (Actions{Hide, Show}));
    EXPECT_EQ(list.Actions(), (Actions{Show, Hide, Show}));
}

TEST(AdBannerActionListTest, ClosingPopupsRemovesFromTheEndButNeverTheLastEntry)
{
    struct Case {
        Actions start;
        int closeCount;
        Actions after;
        Actions performed;
    };
    const Case cases[] = {
        {{Show, Hide}, 1, {Show}, {Show}},
        {{Show, Hide, Show}, 1, {Show, Hide}, {Hide}},
        {{Show, Hide, Hide}, 5, {Show}, {Show}},  // all popups at once: back to the base
        {{Show, Hide}, 0, {Show, Hide}, {}},
        {{Show, Hide}, -1, {Show, Hide}, {}},
        {{Show}, 1, {Show}, {}},  // only the base: nothing to undo, nothing performed
        {{}, 1, {}, {}},
    };
    for (const auto& c : cases) {
        Recorder r;
        auto list = r.List(c.start);
        list.OnClosePopupUseBannerAd(c.closeCount);
        EXPECT_EQ(list.Actions(), c.after) << "close " << c.closeCount << " of " << c.start.size();
        EXPECT_EQ(r.performed, c.performed) << "close " << c.closeCount << " of " << c.start.size();
    }
}

TEST(AdBannerActionListTest, ClosingAPopupByPositionPerformsOnlyWhenTheLastEntryGoes)
{
    struct Case {
        Actions start;
        int position;
        Actions after;
        Actions performed;
    };
    const Case cases[] = {
        {{Show, Hide, Hide}, 2, {Show, Hide}, {Hide}},
        {{Show, Hide, Show}, 1, {Show, Show}, {}},  // a popup under the top one: nothing changes on screen
        {{Show, Hide}, -1, {Show, Hide}, {}},       // the bottom popup reports -1
        {{Show, Hide}, 2, {Show, Hide}, {}},
        {{Show}, 0, {}, {}},                        // the base itself can go; nothing is left to perform
    };
    for (const auto& c : cases) {
        Recorder r;
        auto list = r.List(c.start);
        list.OnClosePopupUseBannerAdAtPosition(c.position);
        EXPECT_EQ(list.Actions(), c.after) << "position " << c.position;
        EXPECT_EQ(r.performed, c.performed) << "position " << c.position;
    }
}

TEST(AdBannerActionListTest, APopupThatAddedNoEntryStillTakesTheLastOneWhenItCloses)
{
    // Popup A hides the banner; popup B opens over it without an entry of its own. Closing B with
    // the banner bookkeeping removes A's entry and shows the banner, though A is still open.
    Recorder r;
    auto list = r.List({Show});
    list.OnOpenPopupActivateBannerAd(false);  // A
    list.OnClosePopupUseBannerAd(1);          // B closes
    EXPECT_EQ(list.Actions(), (Actions{Show}));
    EXPECT_EQ(r.performed, (Actions{Hide, Show}));
}

}  // namespace
