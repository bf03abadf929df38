#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <string>

namespace platform {

// One linked GLSL ES 1.00 program. Every program takes the same vertex
// attributes (position, texture coordinates, colour) at fixed locations.
class ShaderProgram {
public:
    static inline const GLuint POSITION = 0;
    static inline const GLuint TEX_COORDS = 1;
    static inline const GLuint COLOR = 2;

    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool valid() const { return _id != 0; }
    void use() const { glUseProgram(_id); }
    GLint uniform(const std::string& name);
    // The context that held the program is gone: nothing to delete.
    void forget() { _id = 0; }

private:
    GLuint _id = 0;
    std::map<std::string, GLint> _uniforms;
};

}  // namespace platform
