// Pictures of the interface art for judging its look: a contact sheet of every sprite, and a few
// screens laid out as the game lays them out, drawn offscreen through the real interface pass.
//
//   uiart sheet OUT.png [NAME...]  every sprite (or those named), tinted as the game uses it, named
//   uiart screens OUT_DIR [W H [X Y CW CH]]
//                               popup.png, hud.png, home.png, buttons.png at W × H (540 × 960),
//                               optionally only the part at (X, Y) from the top-left, CW × CH
#include <GLES3/gl3.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/interface/SpriteLibrary.h"
#include "engine/render/interface/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
namespace pal = engine::render::palette;

namespace {

constexpr Color INK{0.23f, 0.16f, 0.38f};
constexpr Color PANEL{1.0f, 0.97f, 0.92f};
constexpr Color SCREEN_BG{0.36f, 0.62f, 0.95f};
constexpr Color DIM{0.05f, 0.04f, 0.12f};
constexpr Color ACCENT{1.0f, 0.74f, 0.2f};
constexpr Color HUD_PLATE{0.16f, 0.2f, 0.42f, 0.85f};
constexpr Color WHITE = Color::White();

struct Builder {
    Scene& scene;

    GameObject* Canvas(const char* name, int order, Vec2 reference)
    {
        auto* go = scene.CreateGameObject(name);
        auto* c = go->AddComponent<engine::ui::Canvas>();
        c->sortingOrder = order;
        c->referenceResolution = reference;
        c->matchWidthOrHeight = 0.5f;
        return go;
    }
    RectTransform* Rect(const char* name, GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pos = {}, Vec2 size = {})
    {
        auto* rt = scene.CreateGameObject(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchors(amin, amax);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    RectTransform* Pinned(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size)
    {
        return Rect(name, parent, anchor, anchor, pos, size);
    }
    Image* Img(RectTransform* rt, const std::string& sprite, Color c)
    {
        auto* i = rt->gameObject()->AddComponent<Image>();
        i->sprite = sprite;
        i->SetColor(c);
        return i;
    }
    Text* Label(RectTransform* rt, const std::string& text, float size, Color c, TextAnchor a = TextAnchor::MiddleCenter)
    {
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetText(text);
        t->fontSize = size;
        t->SetColor(c);
        t->alignment = a;
        return t;
    }
    /// A button with a centred label (white with a soft dark outline, as on coloured buttons).
    Button* Btn(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& sprite,
                const std::string& text = {}, float fontSize = 60)
    {
        auto* rt = Pinned(name, parent, anchor, pos, size);
        Img(rt, sprite, WHITE);
        if (!text.empty()) {
            Text* t = Label(Rect("Label", rt->gameObject(), {0, 0}, {1, 1}), text, fontSize, WHITE);
            t->effect = Text::Effect::Outline;
            t->effectColor = {0.1f, 0.1f, 0.2f, 0.45f};
            t->effectDistance = {3, -3};
        }
        return rt->gameObject()->AddComponent<Button>();
    }
};

struct Crop {
    int x = 0, y = 0, w = 0, h = 0;
};

bool Draw(engine::render::UiRenderer& ui, engine::render::OffscreenTarget& target, Scene& scene, int w, int h,
          Color clear, const std::string& path, Crop crop = {})
{
    Screen::SetSize(w, h);
    if (!target.Resize(w, h, 4)) return false;
    target.Bind();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(scene, w, h);
    std::vector<std::uint8_t> rgba;
    if (!target.ReadPixels(rgba)) return false;
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (crop.w > 0 && crop.h > 0 && crop.x >= 0 && crop.y >= 0 && crop.x + crop.w <= w && crop.y + crop.h <= h) {
        std::vector<std::uint8_t> part(static_cast<size_t>(crop.w) * crop.h * 4);
        for (int y = 0; y < crop.h; ++y)
            std::memcpy(&part[static_cast<size_t>(y) * crop.w * 4], &rgba[(static_cast<size_t>(crop.y + y) * w + crop.x) * 4],
                        static_cast<size_t>(crop.w) * 4);
        rgba.swap(part);
        w = crop.w;
        h = crop.h;
    }
    bool ok = engine::render::WritePng(path, w, h, rgba);
    if (ok) std::printf("wrote %s\n", path.c_str());
    return ok;
}

/// How the sheet shows a sprite: its size in the cell and the colour the game gives it.
void SheetLook(const std::string& name, Vec2& size, Color& color, bool& filled)
{
    size = {180, 180};
    color = WHITE;
    filled = false;
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("btn_round") || name == "btn_close" || name == "btn_pause" || starts("btn_sound") || starts("btn_vib") ||
        name == "btn_settings" || name == "btn_home" || name == "btn_restart" || name == "btn_back") {
        size = {150, 150};
    } else if (starts("btn")) {
        size = {230, 110};
    } else if (name == "plate") {
        size = {230, 80};
        color = HUD_PLATE;
    } else if (name == "bar_track") {
        size = {230, 44};
        color = {0.12f, 0.16f, 0.35f, 0.6f};
    } else if (name == "bar_fill") {
        size = {230, 44};
        color = ACCENT;
        filled = true;
    } else if (starts("badge")) {
        size = {90, 90};
        color = name == "badge" ? Color{0.9f, 0.25f, 0.3f} : Color{0.3f, 0.78f, 0.36f};
    } else if (starts("panel")) {
        size = {200, 160};
        color = name == "panel_inner" ? WHITE : PANEL;
    } else if (starts("bg")) {
        size = {160, 200};
        color = SCREEN_BG;
    } else if (name == "popup_dim") {
        color = DIM;
    } else if (name == "frost_overlay") {
        size = {200, 200};
        color = {0.7f, 0.9f, 1.0f, 0.9f};
    } else if (name == "glow") {
        color = {1.0f, 0.85f, 0.3f};
    } else if (name == "rays") {
        color = {1.0f, 1.0f, 1.0f, 0.7f};
    } else if (name == "ribbon") {
        size = {230, 80};
        color = pal::RED;
    } else if (name == "rounded" || name == "circle") {
        color = pal::PURPLE;
    } else if (name == "white") {
        size = {120, 120};
    }
}

int Sheet(engine::render::UiRenderer& ui, engine::render::OffscreenTarget& target, const std::string& out,
          const std::vector<std::string>& only)
{
    const std::vector<std::string>& names = only.empty() ? engine::render::SpriteNames() : only;
    const int cols = std::min<int>(8, static_cast<int>(names.size())), cell = 250;
    const int rows = static_cast<int>((names.size() + cols - 1) / cols);
    const int w = cols * cell, h = rows * cell;
    Scene scene;
    Builder b{scene};
    GameObject* canvas = b.Canvas("Sheet", 0, {static_cast<float>(w), static_cast<float>(h)});
    canvas->GetComponent<engine::ui::Canvas>()->matchWidthOrHeight = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        int cx = static_cast<int>(i) % cols, cy = rows - 1 - static_cast<int>(i) / cols;
        Vec2 centre{(static_cast<float>(cx) + 0.5f) * cell, (static_cast<float>(cy) + 0.5f) * cell};
        bool dark = (cx + cy) % 2 == 1;
        auto* bg = b.Rect("Cell", canvas, {0, 0}, {0, 0}, centre, {cell, cell});
        b.Img(bg, "", dark ? Color{0.36f, 0.62f, 0.95f} : Color{0.96f, 0.95f, 0.98f});
        Vec2 size;
        Color color;
        bool filled;
        SheetLook(names[i], size, color, filled);
        auto* rt = b.Rect(names[i].c_str(), canvas, {0, 0}, {0, 0}, centre + Vec2{0, 16}, size);
        Image* img = b.Img(rt, names[i], color);
        if (filled) {
            img->type = Image::Type::Filled;
            img->SetFillAmount(0.7f);
        }
        b.Label(b.Rect("Name", canvas, {0, 0}, {0, 0}, centre + Vec2{0, -cell * 0.5f + 18}, {cell, 30}), names[i], 22,
                dark ? WHITE : INK);
    }
    return Draw(ui, target, scene, w, h, {0, 0, 0, 1}, out) ? 0 : 1;
}

/// A stand-in for the board: the pastel floor the 3D pass draws.
void Floor(Builder& b, GameObject* canvas)
{
    auto* floor = b.Rect("Floor", canvas, {0, 0}, {1, 1});
    b.Img(floor, "", {0.93f, 0.91f, 1.0f});
    auto* vignette = b.Rect("Vignette", canvas, {0, 0}, {1, 1});
    b.Img(vignette, "glow", {1, 1, 1, 0.6f});
}

void Popup(Builder& b)
{
    GameObject* board = b.Canvas("Board", -10, {1080, 1920});
    Floor(b, board);
    GameObject* layer = b.Canvas("Clear", 25, {1080, 1920});
    b.Img(b.Rect("Background", layer, {0, 0}, {1, 1}), "popup_dim", DIM);
    auto* rays = b.Pinned("Rays", layer, {0.5f, 0.62f}, {0, 0}, {900, 900});
    b.Img(rays, "rays", {1, 0.95f, 0.7f, 0.35f});
    auto* panel = b.Rect("Panel", layer, {0.07f, 0.3f}, {0.93f, 0.7f});
    b.Img(panel, "panel_rounded", PANEL);
    GameObject* p = panel->gameObject();
    auto* ribbon = b.Pinned("Ribbon", p, {0.5f, 1}, {0, 0}, {760, 150});
    b.Img(ribbon, "ribbon", pal::RED);
    Text* title = b.Label(b.Rect("Title", ribbon->gameObject(), {0, 0.1f}, {1, 1}), "LEVEL COMPLETE", 64, WHITE);
    title->effect = Text::Effect::Outline;
    title->effectColor = {0.35f, 0.05f, 0.12f, 0.6f};
    title->effectDistance = {3, -3};
    for (int i = 0; i < 3; ++i) {
        auto* star = b.Pinned("Star", p, {0.5f, 0.72f}, {static_cast<float>(i - 1) * 190.0f, i == 1 ? 30.0f : 0.0f},
                              i == 1 ? Vec2{210, 210} : Vec2{170, 170});
        b.Img(star, "star", WHITE);
    }
    b.Label(b.Rect("Reward", p, {0.1f, 0.36f}, {0.9f, 0.5f}), "You earned <color=#F5A623>+25</color> coins", 52, INK);
    auto* coinPlate = b.Pinned("CoinPlate", p, {0.5f, 0.3f}, {0, 0}, {300, 90});
    b.Img(coinPlate, "plate", {0.9f, 0.88f, 0.96f});
    b.Img(b.Pinned("Coin", coinPlate->gameObject(), {0, 0.5f}, {40, 0}, {100, 100}), "coin", WHITE);
    b.Label(b.Rect("Count", coinPlate->gameObject(), {0.3f, 0}, {0.95f, 1}), "1,250", 50, INK);
    b.Btn("Next", p, {0.5f, 0.1f}, {140, 10}, {400, 150}, "btn_green", "NEXT", 64);
    Button* video = b.Btn("Video", p, {0.5f, 0.1f}, {-230, 10}, {220, 150}, "btn_orange", "x2", 60);
    b.Img(b.Pinned("Icon", video->gameObject(), {0, 0.5f}, {55, 8}, {70, 70}), "icon_video", WHITE);
    video->gameObject()->GetComponentInChildren<Text>()->alignment = TextAnchor::MiddleRight;
    video->gameObject()->GetComponentInChildren<Text>()->rectTransform()->SetOffsetMax({-28, 0});
    b.Btn("Close", p, {1, 1}, {-40, -40}, {110, 110}, "btn_close");
}

void Hud(Builder& b)
{
    GameObject* board = b.Canvas("Board", -10, {1080, 1920});
    Floor(b, board);
    GameObject* layer = b.Canvas("Game", 0, {1080, 1920});
    GameObject* hud = b.Rect("Panel", layer, {0, 0}, {1, 1})->gameObject();
    auto* caption = b.Rect("LevelPanel", hud, {0.03f, 0.905f}, {0.34f, 0.965f});
    b.Img(caption, "plate", HUD_PLATE);
    b.Label(b.Rect("LevelText", caption->gameObject(), {0, 0}, {1, 1}), "LEVEL 12", 54, WHITE);
    auto* time = b.Rect("TimePanel", hud, {0.36f, 0.895f}, {0.66f, 0.975f});
    b.Img(time, "plate", HUD_PLATE);
    b.Img(b.Pinned("Clock", time->gameObject(), {0, 0.5f}, {60, 0}, {100, 100}), "icon_clock", WHITE);
    b.Label(b.Rect("TimeText", time->gameObject(), {0.35f, 0}, {1, 1}), "01:24", 64, WHITE);
    auto* tr = b.Rect("TRButton", hud, {0.78f, 0.895f}, {0.97f, 0.975f});
    b.Btn("Pause", tr->gameObject(), {0.5f, 0.5f}, {0, 0}, {130, 130}, "btn_pause");
    auto* stars = b.Rect("StarCounter", hud, {0.03f, 0.85f}, {0.2f, 0.895f});
    b.Img(b.Pinned("StarIcon", stars->gameObject(), {0, 0.5f}, {40, 0}, {70, 70}), "star", WHITE);
    b.Label(b.Rect("StarText", stars->gameObject(), {0.45f, 0}, {1, 1}), "36", 52, WHITE, TextAnchor::MiddleLeft)->effect =
        Text::Effect::Shadow;
    auto* combo = b.Rect("Combo", hud, {0.25f, 0.125f}, {0.75f, 0.155f});
    b.Img(combo, "bar_track", {0.12f, 0.16f, 0.35f, 0.6f});
    Image* fill = b.Img(b.Rect("ComboFill", combo->gameObject(), {0, 0}, {1, 1}), "bar_fill", ACCENT);
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.62f);
    Text* x = b.Label(b.Pinned("ComboText", combo->gameObject(), {1, 0.5f}, {70, 0}, {120, 70}), "X3", 48, WHITE);
    x->effect = Text::Effect::Outline;
    auto* boosters = b.Rect("Boosters", hud, {0, 0}, {1, 0.12f});
    const std::pair<const char*, float> items[] = {{"icon_hint", 0.2f}, {"icon_freeze", 0.8f}};
    int k = 0;
    for (auto [icon, ax] : items) {
        Button* button = b.Btn("Booster", boosters->gameObject(), {ax, 0.5f}, {0, 0}, {190, 190}, "btn_round");
        GameObject* root = button->gameObject();
        b.Img(b.Rect("Unlocked", root, {0.1f, 0.1f}, {0.9f, 0.9f}), icon, WHITE);
        auto* badge = b.Pinned("Count", root, {1, 1}, {-20, -20}, {80, 80});
        b.Img(badge, k == 0 ? "badge" : "badge_plus", k == 0 ? Color{0.9f, 0.25f, 0.3f} : Color{0.3f, 0.78f, 0.36f});
        b.Label(b.Rect("Value", badge->gameObject(), {0, 0}, {1, 1}), k == 0 ? "3" : "+", k == 0 ? 44 : 56, WHITE);
        ++k;
    }
}

void Home(Builder& b)
{
    GameObject* layer = b.Canvas("Home", 1, {1080, 1920});
    b.Img(b.Rect("Background", layer, {0, 0}, {1, 1}), "bg_home", SCREEN_BG);
    Text* title = b.Label(b.Rect("Title", layer, {0.1f, 0.62f}, {0.9f, 0.74f}), "DUOMIRA 3D", 120, WHITE);
    title->effect = Text::Effect::Shadow;
    title->effectColor = {0.1f, 0.15f, 0.4f, 0.45f};
    title->effectDistance = {0, -8};
    auto* coins = b.Pinned("Coins", layer, {0.5f, 0.955f}, {0, 0}, {320, 90});
    b.Img(coins, "plate", HUD_PLATE);
    b.Img(b.Pinned("Coin", coins->gameObject(), {0, 0.5f}, {20, 0}, {110, 110}), "coin", WHITE);
    b.Label(b.Rect("Count", coins->gameObject(), {0.3f, 0}, {0.9f, 1}), "1,250", 52, WHITE);
    b.Btn("Plus", coins->gameObject(), {1, 0.5f}, {0, 0}, {80, 80}, "btn_round_green", "+", 60);
    b.Btn("Settings", layer, {0.1f, 0.955f}, {0, 0}, {120, 120}, "btn_settings");
    b.Btn("Play", layer, {0.5f, 0.24f}, {0, 0}, {520, 190}, "btn_green", "LEVEL 12", 84);
    auto* chest = b.Pinned("Chest", layer, {0.2f, 0.42f}, {0, 0}, {220, 220});
    b.Img(chest, "icon_chest", WHITE);
    auto* bar = b.Pinned("ChestBar", layer, {0.2f, 0.36f}, {0, 0}, {220, 44});
    b.Img(bar, "bar_track", {0.12f, 0.16f, 0.35f, 0.6f});
    Image* fill = b.Img(b.Rect("Fill", bar->gameObject(), {0, 0}, {1, 1}), "bar_fill", pal::GREEN);
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.4f);
    b.Img(b.Pinned("Piggy", layer, {0.8f, 0.42f}, {0, 0}, {220, 220}), "icon_piggy_bank", WHITE);
    b.Btn("Shop", layer, {0.2f, 0.08f}, {0, 0}, {160, 160}, "btn_round_orange");
    b.Img(b.Pinned("ShopIcon", layer, {0.2f, 0.08f}, {0, 11}, {110, 110}), "icon_shop", WHITE);
    b.Btn("Trophy", layer, {0.8f, 0.08f}, {0, 0}, {160, 160}, "btn_round_purple");
    b.Img(b.Pinned("TrophyIcon", layer, {0.8f, 0.08f}, {0, 11}, {110, 110}), "icon_trophy", WHITE);
    auto* hand = b.Pinned("Hand", layer, {0.5f, 0.24f}, {150, -110}, {160, 160});
    b.Img(hand, "icon_hand", WHITE);
}

void Buttons(Builder& b)
{
    GameObject* layer = b.Canvas("Buttons", 0, {1080, 1920});
    b.Img(b.Rect("Background", layer, {0, 0}, {1, 1}), "", {0.95f, 0.94f, 0.98f});
    const char* sprites[] = {"btn_green", "btn_orange", "btn_blue", "btn_red", "btn_purple", "btn_yellow"};
    const char* labels[] = {"PLAY", "BUY 900", "OK", "NO THANKS", "EVENT", "CLAIM"};
    std::vector<Button*> pressed;
    for (int i = 0; i < 6; ++i) {
        float y = 0.9f - 0.14f * static_cast<float>(i);
        Button* normal = b.Btn("Normal", layer, {0.28f, y}, {0, 0}, {420, 150}, sprites[i], labels[i], 58);
        Button* down = b.Btn("Pressed", layer, {0.72f, y}, {0, 0}, {420, 150}, sprites[i], labels[i], 58);
        (void)normal;
        pressed.push_back(down);
    }
    Button* off = b.Btn("Disabled", layer, {0.28f, 0.06f}, {0, 0}, {420, 150}, "btn_green", "LOCKED", 58);
    off->interactable = false;
    off->LateUpdate();
    b.Btn("Round", layer, {0.62f, 0.06f}, {0, 0}, {150, 150}, "btn_sound_on");
    b.Btn("Round", layer, {0.84f, 0.06f}, {0, 0}, {150, 150}, "btn_vibration_off");
    // Press the right-hand column as a finger would: down on it, and it under the finger.
    for (Button* bt : pressed) {
        PointerEventData e;
        bt->OnPointerEnter(e);
        bt->OnPointerDown(e);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "sheet") != 0 && std::strcmp(argv[1], "screens") != 0)) {
        std::fprintf(stderr, "usage: uiart sheet OUT.png | uiart screens OUT_DIR\n");
        return 2;
    }
    std::string error;
    auto context = engine::render::OffscreenContext::Create(&error);
    if (!context) {
        std::fprintf(stderr, "uiart: no offscreen context: %s\n", error.c_str());
        return 1;
    }
    int rc = 0;
    {
        engine::render::UiRenderer ui;
        engine::render::OffscreenTarget target;
        if (!ui.Init()) return 1;
        if (std::strcmp(argv[1], "sheet") == 0) {
            rc = Sheet(ui, target, argv[2], std::vector<std::string>(argv + 3, argv + argc));
        } else {
            std::string dir = argv[2];
            int w = argc > 4 ? std::atoi(argv[3]) : 540, h = argc > 4 ? std::atoi(argv[4]) : 960;
            Crop crop;
            if (argc > 8) crop = {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
            const std::pair<const char*, std::function<void(Builder&, Scene&)>> screens[] = {
                {"popup", [](Builder& b, Scene&) { Popup(b); }},
                {"hud", [](Builder& b, Scene&) { Hud(b); }},
                {"home", [](Builder& b, Scene&) { Home(b); }},
                {"buttons", [](Builder& b, Scene&) { Buttons(b); }},
            };
            for (const auto& [name, build] : screens) {
                Scene scene;
                Scene::SetActive(&scene);
                Screen::SetSize(w, h);
                Builder b{scene};
                build(b, scene);
                if (!Draw(ui, target, scene, w, h, {0, 0, 0, 1}, dir + "/" + name + ".png", crop)) rc = 1;
                Scene::SetActive(nullptr);
            }
        }
        ui.Shutdown();
    }
    return rc;
}
