// The popups after a win as the game draws them (the frame's renderer, offscreen, at the size the
// look is judged at): the new pack's objects must stand on their pedestals, drawn over the popup,
// and turn. DUO_SHOTS_DIR=dir also writes a picture of each popup there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "app/GameRenderer.h"
#include "economy/NewPackController.h"
#include "economy/PiggyBankController.h"
#include "economy/StateNewPack.h"
#include "engine/camera/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "harness/UiTap.h"
#include "screens/ScreensFixture.h"
#include "screens/StateGame.h"

namespace {

using engine::render::OffscreenContext;
using engine::render::OffscreenTarget;

// The render target, the screen and the pixel arithmetic in Differing share this size, so a
// ScreenRect value can be used directly as a pixel position.
constexpr int W = 540, H = 960;

class AfterWinPopupsLook : public screens_tests::ScreensTest {
protected:
    // The base fixture comes up first, then the context, then what needs a current context: target
    // and renderer. Where no context can be made the test is skipped, but TearDown still runs,
    // with these members null. Only after that is the game started and brought to the Game state,
    // with stars to show.
    void SetUp() override
    {
        ScreensTest::SetUp();
        _context = OffscreenContext::Create(&_why);
        if (!_context) GTEST_SKIP() << "no EGL display or OpenGL ES 3.0 context can be made here (" << _why << ")";
        ASSERT_TRUE(_context->MakeCurrent());
        // Matches the target's size before any screen is loaded, so layout and picture agree.
        engine::Screen::SetSize(W, H);
        _target = std::make_unique<OffscreenTarget>();
        ASSERT_TRUE(_target->Resize(W, H, 1));
        _renderer = std::make_unique<app::GameRenderer>();
        ASSERT_TRUE(_renderer->Init());
        // The board's camera over its floor, as the main scene has it.
        engine::GameObject* cam = scene().CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 16, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        cam->AddComponent<engine::Camera>()->SetFieldOfView(66);

        StartOnHome();
        manager->LoadState("Game");
        RunFor(0.5);
        manager->StateGame->StarCount = 12;
        manager->StateGame->UpdateStarQuanlityText();
    }
    // The context is made current again so that the renderer and the target are released while it
    // exists; it goes last, after the base fixture has shut the game down. It is null when SetUp
    // skipped.
    void TearDown() override
    {
        if (_context) _context->MakeCurrent();
        _renderer.reset();
        _target.reset();
        ScreensTest::TearDown();
        _context.reset();
    }

    /// Runs one frame drawn into the picture and returns it (rows from the top); with
    /// DUO_SHOTS_DIR set, also writes it there as name.png.
    std::vector<std::uint8_t> Shoot(const std::string& name)
    {
        // The hook is set for this one frame only, so the frames run by RunFor between pictures
        // are not drawn into the target. The frame also advances the game: two pictures taken in a
        // row are one frame apart, not the same instant.
        engine->renderHook = [this] {
            _target->Bind();
            _renderer->Render(W, H);
        };
        RunFrame();
        engine->renderHook = nullptr;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(_target->ReadPixels(rgba));
        if (const char* dir = std::getenv("DUO_SHOTS_DIR"))
            engine::render::WritePng(std::string(dir) + "/" + name + ".png", W, H, rgba);
        return rgba;
    }
    /// Pixels inside a screen rectangle that differ clearly between two pictures.
    static int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, engine::ui::Rect r)
    {
        int n = 0;
        // The edges are truncated to whole pixels: a rectangle from 10.6 to 20.4 covers 10 to 19.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                // Rectangles may reach past the picture; the part outside is skipped before it
                // could index beyond the buffer.
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                // Screen rectangles count y from the bottom while the picture's rows start at the
                // top, so y is flipped. For x = 10, y = 0 the row is 959 and the index (959 * 540
                // + 10) * 4 = 2071480.
                const size_t i = (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(x)) * 4;
                // The bytes are promoted to int, so a darker pixel gives a negative difference and
                // not a wrapped one. Alpha is left out.
                const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                // The limit is on the sum of the three channels: 14 in each gives 42 and counts,
                // 13 in each gives 39 and does not.
                n += d > 40;
            }
        return n;
    }

private:
    std::string _why;
    // Members are destroyed in reverse order, so the context declared first also outlives the
    // target and the renderer without the resets in TearDown.
    std::unique_ptr<OffscreenContext> _context;
    std::unique_ptr<OffscreenTarget> _target;
    std::unique_ptr<app::GameRenderer> _renderer;
};

TEST_F(AfterWinPopupsLook, ThePacksObjectsStandOnTheirPedestalsOverThePopupAndTurn)
{
    engine::PreferenceStore::Current().SetInt(NewPackController::totalPackUnlockKey, 1);
    manager->LoadPopup("NewPack", false, true, false);
    RunFor(0.6);
    auto* popup = dynamic_cast<StateNewPack*>(Popup("NewPack"));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ShowingObjects.size(), 8u);
    const auto shown = Shoot("NewPack");

    // The same frame without the preview camera: only the objects differ, and only on the pedestals.
    popup->CameraPreview->gameObject()->SetActive(false);
    const auto bare = Shoot("NewPack_bare");
    popup->CameraPreview->gameObject()->SetActive(true);
    for (std::size_t i = 0; i < popup->Pedestals.size(); ++i) {
        const engine::ui::Rect r = popup->Pedestals[i]->ScreenRect();
        // At least some 15 percent of the pedestal's rectangle must change: on one of 100 by 100
        // pixels, more than 1500.
        EXPECT_GT(Differing(shown, bare, r), static_cast<int>(r.width * r.height * 0.15f)) << "pedestal " << i;
    }
    const engine::ui::Rect area = popup->PreviewArea->ScreenRect();
    // Two pixels next to the area's edge are left out here and above it. Since the pictures are a
    // frame apart, zero also requires the rest of the popup to stand still.
    EXPECT_EQ(Differing(shown, bare, {0, 0, static_cast<float>(W), area.y - 2}), 0) << "below the preview area";
    // The height is not shortened by the two-pixel margin, so the rectangle ends at H + 2 and
    // Differing drops the surplus rows.
    EXPECT_EQ(Differing(shown, bare, {0, area.y + area.height + 2, static_cast<float>(W), H - area.y - area.height}), 0)
        << "above the preview area";

    // Half a second later the objects have turned by 25 degrees.
    RunFor(0.5);
    const auto later = Shoot("NewPack_later");
    int turned = 0;
    // Each pedestal adds one at most, when more than 50 of its pixels changed. An object that
    // looks nearly alike after turning adds none, which the limit of six allows for.
    for (engine::ui::RectTransform* pedestal : popup->Pedestals) turned += Differing(shown, later, pedestal->ScreenRect()) > 50;
    EXPECT_GE(turned, 6) << "pedestals whose object looks different after half a second";
}

TEST_F(AfterWinPopupsLook, PicturesOfThePopups)
{
    if (!std::getenv("DUO_SHOTS_DIR")) GTEST_SKIP() << "DUO_SHOTS_DIR names the folder for the pictures";
    manager->LoadPopup("StarMultiple", false, true, false);
    RunFor(0.7);
    Shoot("StarMultiple");
    manager->ExitPopUpAll();
    RunFor(0.6);

    // With a video ready, and its payout.
    ads_tests::ScriptedAdapter* adapter = nullptr;
    // Set before the manager is created and given its data, because the adapter pointer it fills
    // is used right afterwards.
    AFramework::Ads::AdsManager::createAdapter = [&adapter](engine::GameObject& host) {
        adapter = host.AddComponent<ads_tests::ScriptedAdapter>();
        return adapter;
    };
    scene().CreateGameObject("AdsManager")->AddComponent<AFramework::Ads::AdsManager>()->SetData("");
    // The adapter reports a reward before the event announces it, so a listener that asks finds it
    // ready.
    adapter->rewardAvailable = true;
    AFramework::Ads::BaseAdsAdapter::InternalEventOnRewardAdsChanged.Invoke(true);
    manager->LoadPopup("StarMultiple", false, true, false);
    RunFor(0.8);
    Shoot("StarMultiple_video");
    ASSERT_FALSE(testing_support::QueueTap(*pointer, *Popup("StarMultiple")->gameObject(), "ButtonMultiple"));
    // The tap is only queued; these frames let the button handle it before the video is finished.
    RunFrames(3);
    adapter->FinishReward(true);
    RunFor(0.45);
    Shoot("StarMultiple_payout");
    RunFor(0.4);
    Shoot("StarMultiple_count");
    RunFor(1.5);
    manager->ExitPopUpAll();
    RunFor(0.6);
    // The factory holds a reference to this test's local pointer and must not outlive it.
    AFramework::Ads::AdsManager::createAdapter = nullptr;

    PiggyBankController::IncreaseProgress(250);
    manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
    RunFor(1.0);
    Shoot("StatePiggyBankAnimation");
    manager->ExitPopUpAll();
    RunFor(0.6);

    PiggyBankController::IncreaseProgress(600);
    manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
    RunFor(1.1);
    Shoot("StatePiggyBankAnimation_full");
    manager->ExitPopUpAll();
    RunFor(0.6);

    engine::PreferenceStore::Current().SetInt(NewPackController::totalPackUnlockKey, 4);
    engine::PreferenceStore::Current().SetInt(NewPackController::levelProgressUnlockPackKey, 10);
    manager->LoadPopup("NewPackProgress", false, true, false);
    RunFor(1.5);
    Shoot("NewPackProgress");
    // No other popup is loaded here: the second picture shows what the progress popup has led to
    // after about three seconds.
    RunFor(1.5);
    Shoot("NewPack_Pack05");
}

}  // namespace
