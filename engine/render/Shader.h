#pragma once
#include <GLES2/gl2.h>

#include <memory>
#include <string>

namespace engine {

// A linked GLSL ES 1.00 program with the engine's vertex layout. Vertex shaders take
//   attribute vec2 a_position;   // design points (world space)
//   attribute vec4 a_color;      // premultiplied, 0..1
//   attribute vec2 a_texCoord;
// and `uniform mat4 u_mvp` (design points → clip space, set by the renderer); fragment shaders
// that sample read `uniform sampler2D u_texture` (texture unit 0).
class ShaderProgram {
 public:
  enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

  // Null, with the compiler's log in one line, when a stage does not compile or link.
  static std::unique_ptr<ShaderProgram> create(const char* vertexSource, const char* fragmentSource,
                                               const std::string& name);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return program_; }
  const std::string& name() const { return name_; }
  // -1 when the program has no such uniform.
  GLint uniformLocation(const char* name) const { return glGetUniformLocation(program_, name); }

  // Binds the program and uploads the projection when it changed since this program last saw it
  // (the renderer numbers its projections).
  void use(const float* mvp, unsigned mvpSerial);

 private:
  ShaderProgram(GLuint program, std::string name);

  GLuint program_;
  std::string name_;
  GLint mvpLocation_;
  unsigned mvpSerial_ = 0;
};

}  // namespace engine
