// An OpenGL ES 3.0 context with no window, for screenshots, render tests and benchmarks: EGL on
// Mesa's surfaceless platform (software rendering with llvmpipe is enough), else the default EGL
// display with a tiny pbuffer. Draw into an OffscreenTarget while it is current.
#pragma once

#include <memory>
#include <string>

namespace engine::render {

class OffscreenContext {
public:
    /// Null when no EGL display or ES 3.0 context can be made; `error` (when given) says why.
    static std::unique_ptr<OffscreenContext> Create(std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes the context current on this thread (it is current after Create).
    bool MakeCurrent();
    /// The GL renderer string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return _renderer; }

    struct Egl;  ///< the EGL handles, known only to the implementation

private:
    OffscreenContext() = default;
    std::unique_ptr<Egl> _egl;
    std::string _renderer;
};

}  // namespace engine::render
