/*
 * Builds GL programs from a vertex and a fragment source and binds them for drawing. Both stages
 * are compiled, attached with fixed attribute slots and linked; a failure at any step logs the
 * driver's message, frees what was made and yields null. A finished program keeps its projection
 * location and the serial of the last matrix it received, so repeated binds skip the upload.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLState.h"

namespace engine {
namespace {

constexpr const char* kTag = "Shader";

// The reported length counts the terminating zero. The buffer has at least one zeroed byte, so an
// empty log reads as an empty string.
std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  for (char& c : log)
    if (c == '\n') c = ' ';
  return log;
}

GLuint compile(GLenum stage, const char* source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    QZ_LOGE(kTag, "%s: %s shader does not compile: %s", name.c_str(),
            stage == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// A fragment of 0 stands for failure of either stage, since the second is not compiled after the
// first fails.
std::unique_ptr<ShaderProgram> ShaderProgram::create(const char* vertexSource, const char* fragmentSource,
                                                     const std::string& name) {
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
  if (!fragment) {
    if (vertex) glDeleteShader(vertex);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
  glBindAttribLocation(program, kPosition, "a_position");
  glBindAttribLocation(program, kColor, "a_color");
  glBindAttribLocation(program, kTexCoord, "a_texCoord");
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them and frees them together with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    QZ_LOGE(kTag, "%s: program does not link: %s", name.c_str(), infoLog(program, true).c_str());
    glDeleteProgram(program);
    return nullptr;
  }
  std::unique_ptr<ShaderProgram> result(new ShaderProgram(program, name));
  GLint sampler = result->uniformLocation("u_texture");
  if (sampler >= 0) {
    // glUniform1i writes to the program in use, so this one must be bound first.
    glstate::useProgram(program);
    glUniform1i(sampler, 0);
  }
  return result;
}

ShaderProgram::ShaderProgram(GLuint program, std::string name)
    : program_(program), name_(std::move(name)), mvpLocation_(glGetUniformLocation(program, "u_mvp")) {}

ShaderProgram::~ShaderProgram() { glstate::deleteProgram(program_); }

// The stored serial starts at 0, so a first matrix numbered 0 would not be uploaded.
void ShaderProgram::use(const float* mvp, unsigned mvpSerial) {
  glstate::useProgram(program_);
  if (mvpSerial != mvpSerial_ && mvpLocation_ >= 0) {
    glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp);
    mvpSerial_ = mvpSerial;
  }
}

}  // namespace engine
