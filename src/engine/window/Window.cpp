#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/device/LinkOpener.h"
#include "engine/runtime/Engine.h"

namespace engine::window {
namespace {

SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }

SDL_Window* CreateWindow(const WindowOptions& o, int samples)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
}

bool IsSoftware(SDL_Window* win, SDL_GLContext ctx)
{
    SDL_GL_MakeCurrent(win, ctx);
    const GLubyte* r = glGetString(GL_RENDERER);
    std::string name = r ? reinterpret_cast<const char*>(r) : "";
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("SwiftShader") != std::string::npos || name.find("swrast") != std::string::npos;
}

bool IsEs3(SDL_Window* win, SDL_GLContext ctx)
{
    SDL_GL_MakeCurrent(win, ctx);
    const GLubyte* v = glGetString(GL_VERSION);
    return v && std::string(reinterpret_cast<const char*>(v)).rfind("OpenGL ES 3", 0) == 0;
}

bool OnX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "x11";
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error)
{
    auto fail = [error](std::string why) -> std::unique_ptr<Window> {
        Log::Error("Window: " + why);
        if (error) *error = why;
        return nullptr;
    };
    // ES contexts through EGL on every platform, as the phone builds have them.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touches are read as touches; synthetic mouse events from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("SDL cannot start its video: ") + SDL_GetError());
    if (options.width <= 0 || options.height <= 0)
        return fail(Log::Format("a ", options.width, "x", options.height, " window has no area"));

    std::unique_ptr<Window> w(new Window());
    int samples = options.samples;
    SDL_Window* win = CreateWindow(options, samples);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx && samples > 1) {
        // Some displays offer no multisampled configurations: smooth edges are not worth a failure.
        if (win) SDL_DestroyWindow(win);
        samples = 0;
        win = CreateWindow(options, samples);
        ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    }
    if (ctx && IsSoftware(win, ctx) && (samples > 1 || OnX11())) {
        // A software rasteriser pays for every sample on every pixel: the still layer has smooth
        // edges of its own, so the window goes without.
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(win);
        samples = 0;
        win = nullptr;
        ctx = nullptr;
        if (OnX11()) {
            // On X11 it shows its frames through GLX, which hands each to the display in shared
            // memory; EGL's way copies it through the display's socket (some 2 ms a frame of the
            // main thread at 540×960). SDL picks its GL library when video starts.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                win = CreateWindow(options, samples);
                ctx = win ? SDL_GL_CreateContext(win) : nullptr;
                if (!ctx || !IsEs3(win, ctx)) {
                    if (ctx) SDL_GL_DeleteContext(ctx);
                    if (win) SDL_DestroyWindow(win);
                    win = nullptr;
                    ctx = nullptr;
                    SDL_QuitSubSystem(SDL_INIT_VIDEO);
                }
            }
            if (!ctx) {
                Log::Info("Window: no OpenGL ES 3 context through GLX; EGL it is");
                SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL cannot restart its video: ") + SDL_GetError());
            }
        }
        if (!ctx) {
            win = CreateWindow(options, samples);
            ctx = win ? SDL_GL_CreateContext(win) : nullptr;
        }
    }
    if (!win) {
        std::string why = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    if (!ctx) {
        std::string why = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    w->_window = win;
    w->_context = ctx;
    SDL_GL_MakeCurrent(win, ctx);
    w->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const GLubyte* name = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    w->_renderer = name ? reinterpret_cast<const char*>(name) : "unknown";
    Log::Info(Log::Format("Window: ", w->_renderer, ", ", version ? reinterpret_cast<const char*>(version) : "?",
                          samples > 1 ? ", multisampled" : "", w->_vsync ? ", vsync" : ""));
    w->UpdateSize();
    // Mail and web links go to the desktop's opener (started directly, never through a shell).
    LinkOpener::SetHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    return w;
}

Window::~Window()
{
    LinkOpener::SetHandler(nullptr);
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(Sdl(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize()
{
    SDL_GetWindowSize(Sdl(_window), &_winW, &_winH);
    SDL_GL_GetDrawableSize(Sdl(_window), &_drawW, &_drawH);
    if (_drawW <= 0 || _drawH <= 0) return;  // minimised: keep the last size for the game
    if (Screen::width != _drawW || Screen::height != _drawH) Screen::SetSize(_drawW, _drawH);
}

void Window::SetPaused(Engine& engine, bool paused)
{
    if (_paused == paused) return;
    _paused = paused;
    Application::isPaused = paused;
    engine.SetApplicationPaused(paused);
}

bool Window::PumpEvents(Engine& engine)
{
    Input& input = engine.input();
    // Window points to drawable pixels, origin at the bottom-left.
    auto pixel = [this](float x, float y) {
        float sx = _winW > 0 ? static_cast<float>(_drawW) / static_cast<float>(_winW) : 1.0f;
        float sy = _winH > 0 ? static_cast<float>(_drawH) / static_cast<float>(_winH) : 1.0f;
        return Vec2{x * sx, static_cast<float>(_drawH) - y * sy};
    };
    auto touchPixel = [this](float nx, float ny) {
        return Vec2{nx * static_cast<float>(_drawW), (1.0f - ny) * static_cast<float>(_drawH)};
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        _minimised = true;
                        SetPaused(engine, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        UpdateSize();
                        if (_minimised) {
                            _minimised = false;
                            SetPaused(engine, false);
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(engine, true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(engine, false); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                    input.QueueBackKey();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _finger >= 0) break;
                _pointerDown = true;
                input.QueuePointerDown(pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || _finger >= 0) break;
                input.QueuePointerMove(pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_pointerDown || _finger >= 0)
                    break;
                _pointerDown = false;
                input.QueuePointerUp(pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                if (_finger >= 0 || _pointerDown) break;  // only the first touch is the pointer
                _finger = static_cast<long long>(e.tfinger.fingerId);
                _pointerDown = true;
                input.QueuePointerDown(touchPixel(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (static_cast<long long>(e.tfinger.fingerId) == _finger)
                    input.QueuePointerMove(touchPixel(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (static_cast<long long>(e.tfinger.fingerId) != _finger) break;
                _finger = -1;
                _pointerDown = false;
                input.QueuePointerUp(touchPixel(e.tfinger.x, e.tfinger.y));
                break;
            default: break;
        }
    }
    // Some window managers restore a minimised window without telling: back once it shows again.
    if (_minimised && !(SDL_GetWindowFlags(Sdl(_window)) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
        _minimised = false;
        UpdateSize();
        SetPaused(engine, false);
    }
    return open;
}

void Window::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::Present() { SDL_GL_SwapWindow(Sdl(_window)); }

}  // namespace engine::window
