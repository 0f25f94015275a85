/*
 * Turns a parsed property list into a ParticleConfig. load() resets the struct, has readFields()
 * copy and check the numbers, and only then lets readEmbeddedPicture() decode the optional
 * picture, inflating it first when its header says it is compressed. The helpers report problems
 * as a string, where empty means success, so that load() can log a single line and put the
 * defaults back. A caller therefore sees either a fully loaded configuration or a default one.
 */
#include "engine/render/ParticleConfig.h"

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleConfig";
constexpr int kMaxParticles = 100000;
// An embedded particle picture is small; this bounds what a forged stream can make us allocate.
constexpr size_t kMaxInflatedSize = 64u << 20;

// Tells a compressed stream from a bare image file by its first two bytes. Gzip has a fixed
// signature; a zlib header names the deflate method in its low four bits and, read as a big-endian
// 16-bit number, divides by 31. For example 0x78 0x9C passes, as 0x789C is 30876 = 31 · 996. PNG
// and JPEG files begin with 0x89 and 0xFF, whose low bits are not 8, so they go to the image
// decoder unchanged.
bool isCompressed(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 2) return false;
  bool gzip = bytes[0] == 0x1F && bytes[1] == 0x8B;
  bool zlib = (bytes[0] & 0x0F) == Z_DEFLATED && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
  return gzip || zlib;
}

// Gzip or zlib stream, told apart by its header.
bool inflateAll(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, std::string& error) {
  z_stream stream{};
  // 15 allows the largest window and the added 32 makes zlib detect a gzip or zlib header by
  // itself.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) {
    error = "cannot start zlib";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  // A first guess of four times the input, at least 4096 bytes and at most the limit; 100 bytes of
  // input start with 4096.
  output.resize(std::clamp<size_t>(input.size() * 4, 4096, kMaxInflatedSize));
  int result = Z_OK;
  while (result == Z_OK) {
    // Grows only when the buffer is full, by doubling up to the limit. Leaving the loop at the
    // limit keeps result at Z_OK, which is how the error text below tells an oversized picture
    // from a broken one.
    if (stream.total_out == output.size()) {
      if (output.size() == kMaxInflatedSize) break;
      output.resize(std::min(output.size() * 2, kMaxInflatedSize));
    }
    // Set again on each pass because resize() may have moved the buffer.
    stream.next_out = output.data() + stream.total_out;
    stream.avail_out = static_cast<uInt>(output.size() - stream.total_out);
    // When the input runs out early, inflate() can make no progress and returns Z_BUF_ERROR, which
    // ends the loop.
    result = inflate(&stream, Z_NO_FLUSH);
  }
  output.resize(stream.total_out);
  inflateEnd(&stream);
  if (result == Z_STREAM_END) return true;
  error = result == Z_OK ? "picture data inflates past the size limit"
                         : std::string("picture data does not inflate: ") + (stream.msg ? stream.msg : "truncated");
  return false;
}

// The picture may come as a base64 string (what particle editors write) or as <data>; either
// may hold a gzip or zlib stream or the image file itself.
std::string readEmbeddedPicture(const PListValue& value, const std::string& name, RefPtr<Image>& picture) {
  std::vector<uint8_t> bytes = value.bytes();
  if (value.type() != PListValue::Type::Data && !base64Decode(value.asString(), bytes)) {
    return "textureImageData is not base64";
  }
  // No data means no embedded picture, which is not an error: the picture stays null.
  if (bytes.empty()) return {};
  if (isCompressed(bytes)) {
    std::vector<uint8_t> inflated;
    std::string error;
    if (!inflateAll(bytes, inflated, error)) return error;
    bytes = std::move(inflated);
  }
  Image* image = Image::decodeMemory(bytes.data(), bytes.size(), name + " (textureImageData)");
  if (!image) return "textureImageData holds no readable picture";
  picture = image;
  // decodeMemory() hands over a reference of its own; the RefPtr now keeps the image, so that one
  // is given back.
  image->release();
  return {};
}

// Reads numbers through a table of key and destination, then checks what needs checking. Returns
// an empty string on success, and may leave c partly filled on failure, which load() undoes.
std::string readFields(const PListValue& dict, ParticleConfig& c) {
  // Values that need a check or conversion land in local floats first. A rate of -1 marks an
  // absent emissionRate.
  float particles = 0, type = 0, rate = -1, blendSource = 1, blendDestination = 771;
  // Editors disagree on the acceleration variance keys; both spellings are read.
  const std::pair<const char*, float*> fields[] = {
      {"maxParticles", &particles}, {"duration", &c.duration}, {"emitterType", &type}, {"emissionRate", &rate},
      {"angle", &c.angle}, {"angleVariance", &c.angleVariance},
      {"particleLifespan", &c.particleLifespan}, {"particleLifespanVariance", &c.particleLifespanVariance},
      {"startParticleSize", &c.startParticleSize}, {"startParticleSizeVariance", &c.startParticleSizeVariance},
      {"finishParticleSize", &c.finishParticleSize}, {"finishParticleSizeVariance", &c.finishParticleSizeVariance},
      {"rotationStart", &c.rotationStart}, {"rotationStartVariance", &c.rotationStartVariance},
      {"rotationEnd", &c.rotationEnd}, {"rotationEndVariance", &c.rotationEndVariance},
      {"sourcePositionx", &c.sourcePosition.x}, {"sourcePositiony", &c.sourcePosition.y},
      {"sourcePositionVariancex", &c.sourcePositionVariance.x}, {"sourcePositionVariancey", &c.sourcePositionVariance.y},
      {"startColorRed", &c.startColor.r}, {"startColorGreen", &c.startColor.g},
      {"startColorBlue", &c.startColor.b}, {"startColorAlpha", &c.startColor.a},
      {"startColorVarianceRed", &c.startColorVariance.r}, {"startColorVarianceGreen", &c.startColorVariance.g},
      {"startColorVarianceBlue", &c.startColorVariance.b}, {"startColorVarianceAlpha", &c.startColorVariance.a},
      {"finishColorRed", &c.finishColor.r}, {"finishColorGreen", &c.finishColor.g},
      {"finishColorBlue", &c.finishColor.b}, {"finishColorAlpha", &c.finishColor.a},
      {"finishColorVarianceRed", &c.finishColorVariance.r}, {"finishColorVarianceGreen", &c.finishColorVariance.g},
      {"finishColorVarianceBlue", &c.finishColorVariance.b}, {"finishColorVarianceAlpha", &c.finishColorVariance.a},
      {"blendFuncSource", &blendSource}, {"blendFuncDestination", &blendDestination},
      {"gravityx", &c.gravity.x}, {"gravityy", &c.gravity.y},
      {"speed", &c.speed}, {"speedVariance", &c.speedVariance},
      {"radialAcceleration", &c.radialAcceleration},
      {"radialAccelerationVariance", &c.radialAccelerationVariance}, {"radialAccelVariance", &c.radialAccelerationVariance},
      {"tangentialAcceleration", &c.tangentialAcceleration},
      {"tangentialAccelerationVariance", &c.tangentialAccelerationVariance},
      {"tangentialAccelVariance", &c.tangentialAccelerationVariance},
      {"maxRadius", &c.maxRadius}, {"maxRadiusVariance", &c.maxRadiusVariance},
      {"minRadius", &c.minRadius}, {"minRadiusVariance", &c.minRadiusVariance},
      {"rotatePerSecond", &c.rotatePerSecond}, {"rotatePerSecondVariance", &c.rotatePerSecondVariance},
  };
  // An absent key leaves the default alone. When both spellings of a variance are present, the
  // later table entry wins.
  for (const auto& [key, field] : fields) {
    const PListValue* value = dict.find(key);
    if (!value) continue;
    auto number = value->toNumber();
    if (!number) return std::string(key) + " is not a number";
    *field = static_cast<float>(*number);
  }
  if (!dict.find("maxParticles")) return "maxParticles is missing";
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The
  // conversion to int below relies on this check.
  if (!(particles >= 1 && particles <= kMaxParticles)) return "maxParticles is out of range";
  if (type != 0 && type != 1) return "emitterType is neither 0 nor 1";
  if (!(blendSource >= 0 && blendSource <= 0xFFFF && blendDestination >= 0 && blendDestination <= 0xFFFF)) {
    return "blend factors are out of range";
  }
  c.maxParticles = static_cast<int>(particles);
  c.emitterType = static_cast<ParticleConfig::EmitterType>(static_cast<int>(type));
  c.blendFuncSource = static_cast<uint32_t>(blendSource);
  c.blendFuncDestination = static_cast<uint32_t>(blendDestination);
  // Without a usable rate, emission is spread so that the system fills within one lifespan: 200
  // particles living 4 seconds give 50 per second. A lifespan of zero would divide by zero, so the
  // particle count itself becomes the rate.
  if (rate >= 0) c.emissionRate = rate;
  else c.emissionRate = c.particleLifespan > 0 ? c.maxParticles / c.particleLifespan : static_cast<float>(c.maxParticles);
  c.textureFileName = dict["textureFileName"].asString();
  return {};
}

}  // namespace

// Resetting at the start keeps values of an earlier load from showing through absent keys;
// resetting after a failure drops whatever was read before the error.
bool ParticleConfig::load(const PListValue& dict, const std::string& nameForLog) {
  std::string name = nameForLog.empty() ? "<memory>" : nameForLog;
  *this = ParticleConfig();
  std::string error = dict.isDict() ? readFields(dict, *this) : "not a dictionary";
  if (error.empty()) error = readEmbeddedPicture(dict["textureImageData"], name, textureImage);
  if (error.empty()) return true;
  QZ_LOGE(kTag, "cannot load particles %s: %s", name.c_str(), error.c_str());
  *this = ParticleConfig();
  return false;
}

}  // namespace engine
