/*
 * Builds a GL program from two shader sources and looks up its uniforms by name. The constructor
 * compiles both stages, fixes the attribute locations, links, and stores the program name only
 * once linking has succeeded. Failures are written to stderr with the driver's log and throw
 * nothing. Construction, lookup and destruction all issue GL calls, so they need the right context
 * to be current.
 */
#include "platform/render/ShaderProgram.h"

#include <iostream>
#include <vector>

namespace platform {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is allocated, so an empty log still yields a terminated string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::cerr << "ShaderProgram: compile failed: " << infoLog(shader, false) << "\n";
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        // One of the two may be 0 here, which glDeleteShader silently ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute locations take effect only at link time, so these bindings must come before
    // glLinkProgram.
    glBindAttribLocation(id, POSITION, "aPosition");
    glBindAttribLocation(id, TEX_COORDS, "aTexCoords");
    glBindAttribLocation(id, COLOR, "aColor");
    glLinkProgram(id);
    // Shaders still attached are only marked for deletion, and GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::cerr << "ShaderProgram: link failed: " << infoLog(id, true) << "\n";
        glDeleteProgram(id);
        return;
    }
    _id = id;
}

ShaderProgram::~ShaderProgram() {
    if (_id)
        glDeleteProgram(_id);
}

// Asks GL once per name and caches the answer, including the -1 for a name that is not an active
// uniform. Setting a uniform at -1 does nothing.
GLint ShaderProgram::uniform(const std::string& name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end())
        return it->second;
    GLint location = glGetUniformLocation(_id, name.c_str());
    _uniforms[name] = location;
    return location;
}

}  // namespace platform
