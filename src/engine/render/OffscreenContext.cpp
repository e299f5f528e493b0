#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine::render {

struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // only when the display cannot go without one
};

namespace {

bool HasExtension(const char* list, const char* name)
{
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay OpenSurfaceless()
{
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

/// A context on an initialised display, or false with the reason.
bool MakeContext(EGLDisplay d, bool surfaceless, OffscreenContext::Egl& out, std::string& why)
{
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "the display offers no OpenGL ES";
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) {
        why = "no OpenGL ES 3 configuration";
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        why = "no OpenGL ES 3.0 context";
        return false;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless || !HasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(d, config, pbufferAttribs);
        if (surface == EGL_NO_SURFACE) {
            eglDestroyContext(d, ctx);
            why = "no pbuffer surface";
            return false;
        }
    }
    if (!eglMakeCurrent(d, surface, surface, ctx)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(d, surface);
        eglDestroyContext(d, ctx);
        why = "the context cannot be made current";
        return false;
    }
    out.display = d;
    out.context = ctx;
    out.surface = surface;
    return true;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error)
{
    std::string why = "no EGL display";
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool surfaceless = attempt == 0;
        EGLDisplay d = surfaceless ? OpenSurfaceless() : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (d == EGL_NO_DISPLAY) continue;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) {
            why = surfaceless ? "the surfaceless EGL display does not initialise" : "the EGL display does not initialise";
            continue;
        }
        Egl egl;
        std::string reason;
        if (!MakeContext(d, surfaceless, egl, reason)) {
            why = reason;
            continue;
        }
        std::unique_ptr<OffscreenContext> c(new OffscreenContext());
        c->_egl = std::make_unique<Egl>(egl);
        const GLubyte* name = glGetString(GL_RENDERER);
        c->_renderer = name ? reinterpret_cast<const char*>(name) : "unknown";
        return c;
    }
    if (error) *error = why;
    Log::Warning("Offscreen rendering is unavailable: " + why);
    return nullptr;
}

OffscreenContext::~OffscreenContext()
{
    if (!_egl) return;
    EGLDisplay d = _egl->display;
    if (eglGetCurrentContext() == _egl->context) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_egl->surface != EGL_NO_SURFACE) eglDestroySurface(d, _egl->surface);
    eglDestroyContext(d, _egl->context);
    // The display stays initialised for the rest of the process: it is shared by every context
    // made on it, and terminating it unloads the driver, which leaves its allocations behind.
}

bool OffscreenContext::MakeCurrent()
{
    if (!_egl) return false;
    if (eglMakeCurrent(_egl->display, _egl->surface, _egl->surface, _egl->context)) return true;
    Log::Error("Offscreen rendering: the context cannot be made current");
    return false;
}

}  // namespace engine::render
