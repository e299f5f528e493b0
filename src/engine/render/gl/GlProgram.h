// Small OpenGL ES 3.0 helpers shared by the renderer's passes. Internal to engine/render: only its
// .cpp files include this header, so nothing above the engine sees GL.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::render::gl {

/// A linked shader program with its uniforms looked up by name (cached per program).
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure logs the driver's message with `name` and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    /// Deletes the program now (needs its context current); safe when there is none.
    void Reset();
    /// Forgets the program without deleting it, for when its context may be gone: the context
    /// frees it with itself.
    void Release() { _program = 0; }
    bool valid() const { return _program != 0; }
    GLuint id() const { return _program; }
    void Use() const { glUseProgram(_program); }
    /// -1 when the program has no such uniform (the driver may drop unused ones).
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(_program, uniformName); }

private:
    GLuint _program = 0;
};

/// The driver's first pending error as text, or empty; clears the error flags.
std::string TakeGlError();

}  // namespace engine::render::gl
