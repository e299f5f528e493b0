#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiFixture.h"

namespace ui_test {

class SafeAreaFit : public UiTest {};

TEST_F(SafeAreaFit, APanelFitsTheSafeAreaAndFollowsItsChanges)
{
    Screen::SetSize(1080, 2340);
    Screen::SetSafeArea({0, 100, 1080, 2100});  // a notch above, a home bar below
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = scene.CreateGameObject("Safe", canvas)->AddComponent<SafeArea>();
    auto* rt = panel->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    Frame();
    EXPECT_NEAR(rt->anchorMin().y, 100.0f / 2340, 1e-6f);
    EXPECT_NEAR(rt->anchorMax().y, 2200.0f / 2340, 1e-6f);
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.y, 100, 1e-2f);
    EXPECT_NEAR(r.height, 2100, 1e-2f);
    EXPECT_NEAR(r.width, 1080, 1e-2f);

    Screen::SetSafeArea({0, 0, 1080, 2200});
    Frame();
    EXPECT_NEAR(rt->ScreenRect().y, 0, 1e-2f);
    EXPECT_NEAR(rt->ScreenRect().height, 2200, 1e-2f);

    Screen::SetSize(540, 960);  // a new window has no notch until one is set again
    Frame();
    EXPECT_EQ(rt->ScreenRect(), (Rect{0, 0, 540, 960}));
}

TEST_F(SafeAreaFit, BadSafeAreasAreClampedOrRefused)
{
    Screen::SetSize(1080, 1920);
    struct Case {
        Screen::Rect in;
        Screen::Rect out;
        bool warns;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{0, 0, 1080, 1800}, {0, 0, 1080, 1800}, false},
        {{-50, 80, 2000, 5000}, {0, 80, 1080, 1840}, false},
        {{0, 0, 0, 1920}, {0, 0, 1080, 1920}, true},
        {{2000, 0, 100, 100}, {0, 0, 1080, 1920}, true},
        {{nan, 0, 1080, 1920}, {0, 0, 1080, 1920}, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Screen::SetSafeArea(c.in);
        const Screen::Rect& s = Screen::safeArea;
        EXPECT_EQ((Rect{s.x, s.y, s.width, s.height}), (Rect{c.out.x, c.out.y, c.out.width, c.out.height})) << c.in.x << "," << c.in.width;
        EXPECT_EQ(log.Contains("safe area", LogLevel::Warning), c.warns);
    }

    Vec2 mn, mx;
    SafeArea::AnchorsFor({0, 0, 10, 10}, {0, 0}, mn, mx);  // no window yet
    EXPECT_EQ(mn, (Vec2{0, 0}));
    EXPECT_EQ(mx, (Vec2{1, 1}));
}

}  // namespace ui_test
