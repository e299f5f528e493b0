/*
 * Turns a vertex and a fragment source into one linked GL program held by the object, and reads
 * pending GL errors back as text. A build compiles both stages, links them and stores the program
 * only once linking succeeds; a failed stage or link is logged with the driver's text. The GL
 * context must be current for all of this, also when an object still holding a program is
 * destroyed.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine::render::gl {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* source)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so text.data() is a valid empty string even when the driver
        // reports length 0.
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        Log::Error(Log::Format("Renderer: the ", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", " shader of '", name,
                               "' does not compile: ", text.data()));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() { Reset(); }

void GlProgram::Reset()
{
    if (_program) glDeleteProgram(_program);
    _program = 0;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource)
{
    // The old program goes first, so a failed build leaves the object empty, not with its former
    // program.
    Reset();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        // Reached with vs set only when the fragment stage failed.
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, text.data());
        Log::Error(Log::Format("Renderer: the program '", name, "' does not link: ", text.data()));
        glDeleteProgram(p);
        return false;
    }
    _program = p;
    return true;
}

// Returns the oldest error and discards the later ones, up to 16 in total; empty means none was
// pending.
std::string TakeGlError()
{
    std::string first;
    for (int i = 0; i < 16; ++i) {  // a lost context can report errors forever
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (first.empty()) {
            switch (e) {
                case GL_INVALID_ENUM: first = "invalid enum"; break;
                case GL_INVALID_VALUE: first = "invalid value"; break;
                case GL_INVALID_OPERATION: first = "invalid operation"; break;
                case GL_INVALID_FRAMEBUFFER_OPERATION: first = "invalid framebuffer operation"; break;
                case GL_OUT_OF_MEMORY: first = "out of memory"; break;
                default: first = "GL error " + std::to_string(e); break;
            }
        }
    }
    return first;
}

}  // namespace engine::render::gl
