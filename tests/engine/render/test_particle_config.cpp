/*
 * Feeds property-list dictionaries to ParticleConfig::load and checks the fields, the decoded
 * picture and the log lines that result. readXml turns a run of keys into a dictionary, while
 * samplePng, deflateBytes and base64 chain together to build embedded pictures in several
 * wrappings. The failure test also holds a LogCapture around the load, because a rejected
 * dictionary must name its source in the log as well as return false.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleConfig.h"

using engine::Image;
using engine::ParticleConfig;
using engine::PListValue;
using engine::PropertyList;
using engine::RefPtr;
using Bytes = std::vector<uint8_t>;

namespace {

class LogCapture {
 public:
  LogCapture() {
    // The lambda holds a bare `this`, so the capture has to stay at one address until its
    // destructor takes the sink out.
    engine::setLogSink([this](engine::LogLevel level, const char*, const char* message) {
      if (level >= engine::LogLevel::Warn) lines.emplace_back(message);
    });
  }
  // No earlier sink is put back, so captures must not be nested: once the inner one ends, the
  // outer one hears nothing more.
  ~LogCapture() { engine::setLogSink(nullptr); }
  std::vector<std::string> lines;
};

// windowBits 15 writes a zlib stream, 31 a gzip one.
Bytes deflateBytes(const Bytes& input, int windowBits) {
  // Zeroing the stream leaves its allocator hooks null, which tells zlib to use its own; this has
  // to happen before deflateInit2.
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the stream's settings, so it is asked for after the init. The buffer must
  // hold the whole result because deflate is called just once.
  Bytes out(deflateBound(&stream, static_cast<uLong>(input.size())) + 32);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Shrinks the buffer from the upper bound to the bytes really written; total_out is read before
  // deflateEnd.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A 4×2 picture with distinct pixels, encoded as PNG.
Bytes samplePng() {
  RefPtr<Image> image(Image::create(4, 2));
  // Byte i holds i * 9 + 1 cut to eight bits: byte 28 is 253 and byte 29 wraps from 262 to 6. As 9
  // is odd, no value repeats within 256 bytes.
  for (size_t i = 0; i < image->byteSize(); ++i) image->data()[i] = static_cast<uint8_t>(i * 9 + 1);
  Bytes png = image->encode(Image::Format::PNG);
  // Drops what the calls above left in the autorelease pool. The RefPtr still holds the image and
  // the PNG is a plain vector, so both outlive the drain.
  engine::AutoreleasePool::instance().drain();
  return png;
}

std::string base64(const Bytes& bytes) { return engine::base64Encode(bytes.data(), bytes.size()); }

// Callers pass only key and value pairs. The name given to the reader is fixed, so a test that
// looks for another file name in the log relies on the one it passes to load.
PListValue readXml(const std::string& body) {
  std::string xml = "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
  return PropertyList::readMemory(xml.data(), xml.size(), "particles.plist");
}

TEST(ParticleConfig, ReadsTheStandardKeys) {
  // Numbers appear in three forms here: most are reals, even the particle count, the blend
  // functions are integers, and speedVariance is a string holding 25.5 that must still be read as
  // a number.
  PListValue dict = readXml(R"(
    <key>maxParticles</key><real>120</real>
    <key>duration</key><real>-1</real>
    <key>emitterType</key><real>0</real>
    <key>angle</key><real>90</real><key>angleVariance</key><real>15</real>
    <key>speed</key><real>200</real><key>speedVariance</key><string>25.5</string>
    <key>gravityx</key><real>1</real><key>gravityy</key><real>-300</real>
    <key>radialAcceleration</key><real>3</real><key>radialAccelVariance</key><real>4</real>
    <key>tangentialAcceleration</key><real>5</real><key>tangentialAccelVariance</key><real>6</real>
    <key>sourcePositionx</key><real>160</real><key>sourcePositiony</key><real>240</real>
    <key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>8</real>
    <key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>
    <key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>2</real>
    <key>finishParticleSize</key><real>-1</real><key>finishParticleSizeVariance</key><real>0</real>
    <key>rotationStart</key><real>10</real><key>rotationStartVariance</key><real>11</real>
    <key>rotationEnd</key><real>12</real><key>rotationEndVariance</key><real>13</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
    <key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>0.75</real>
    <key>startColorVarianceRed</key><real>0.1</real><key>startColorVarianceAlpha</key><real>0.2</real>
    <key>finishColorRed</key><real>0</real><key>finishColorAlpha</key><real>0</real>
    <key>finishColorVarianceBlue</key><real>0.3</real>
    <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>spark.png</string>)");
  ParticleConfig config;
  ASSERT_TRUE(config.load(dict, "particles.plist"));
  EXPECT_EQ(config.maxParticles, 120);
  EXPECT_EQ(config.duration, -1);
  EXPECT_EQ(config.emitterType, ParticleConfig::EmitterType::Gravity);
  EXPECT_EQ(config.angle, 90);
  EXPECT_EQ(config.angleVariance, 15);
  EXPECT_EQ(config.speed, 200);
  EXPECT_EQ(config.speedVariance, 25.5f);
  EXPECT_EQ(config.gravity, engine::Vec2(1, -300));
  EXPECT_EQ(config.radialAcceleration, 3);
  // The key is spelled radialAccelVariance, shorter than the field; the tangential pair differs in
  // the same way.
  EXPECT_EQ(config.radialAccelerationVariance, 4);
  EXPECT_EQ(config.tangentialAcceleration, 5);
  EXPECT_EQ(config.tangentialAccelerationVariance, 6);
  EXPECT_EQ(config.sourcePosition, engine::Vec2(160, 240));
  EXPECT_EQ(config.sourcePositionVariance, engine::Vec2(7, 8));
  EXPECT_EQ(config.particleLifespan, 2);
  EXPECT_EQ(config.particleLifespanVariance, 0.5f);
  EXPECT_EQ(config.startParticleSize, 32);
  // A finish size of -1 has to arrive as written, neither clamped to zero nor replaced by the
  // start size.
  EXPECT_EQ(config.finishParticleSize, -1);
  EXPECT_EQ(config.rotationStart, 10);
  EXPECT_EQ(config.rotationEndVariance, 13);
  // The outer parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(config.startColor, (engine::Color4F{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_EQ(config.startColorVariance, (engine::Color4F{0.1f, 0, 0, 0.2f}));  // absent keys stay 0
  EXPECT_FLOAT_EQ(config.finishColorVariance.b, 0.3f);
  EXPECT_EQ(config.finishColor.r, 0);
  EXPECT_EQ(config.blendFuncSource, 770u);
  EXPECT_EQ(config.blendFuncDestination, 1u);
  EXPECT_EQ(config.textureFileName, "spark.png");
  // A file name alone loads no picture; the image stays null without textureImageData.
  EXPECT_FALSE(config.textureImage);
  // 120 particles over a lifespan of 2 give 60; the lifespan variance of 0.5 takes no part.
  EXPECT_FLOAT_EQ(config.emissionRate, 60);  // no emissionRate: maxParticles / lifespan
}

TEST(ParticleConfig, RadiusModeAndAnExplicitEmissionRate) {
  // No particleLifespan is given, so the rate of 12.5 can come only from its own key.
  PListValue dict = readXml(R"(
    <key>maxParticles</key><integer>50</integer><key>emitterType</key><integer>1</integer>
    <key>emissionRate</key><real>12.5</real>
    <key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>10</real>
    <key>minRadius</key><real>5</real><key>minRadiusVariance</key><real>1</real>
    <key>rotatePerSecond</key><real>180</real><key>rotatePerSecondVariance</key><real>20</real>)");
  ParticleConfig config;
  ASSERT_TRUE(config.load(dict));
  EXPECT_EQ(config.emitterType, ParticleConfig::EmitterType::Radius);
  EXPECT_EQ(config.emissionRate, 12.5f);
  EXPECT_EQ(config.maxRadius, 100);
  EXPECT_EQ(config.maxRadiusVariance, 10);
  EXPECT_EQ(config.minRadius, 5);
  EXPECT_EQ(config.minRadiusVariance, 1);
  EXPECT_EQ(config.rotatePerSecond, 180);
  EXPECT_EQ(config.rotatePerSecondVariance, 20);
}

TEST(ParticleConfig, DecodesEmbeddedPictureInEveryWrapping) {
  Bytes png = samplePng();
  // The expected pixels come from decoding the bare PNG, not from the source bytes, so anything
  // the codec does to them affects both sides alike.
  RefPtr<Image> reference(Image::decodeMemory(png.data(), png.size()));
  // The RefPtr added its own reference to the one decodeMemory returned; this gives that one back
  // and leaves the RefPtr as the owner.
  reference->release();
  const std::pair<const char*, std::string> wrappings[] = {
      {"gzip", "<string>" + base64(deflateBytes(png, 31)) + "</string>"},
      {"zlib", "<string>" + base64(deflateBytes(png, 15)) + "</string>"},
      {"plain", "<string>" + base64(png) + "</string>"},
      {"data", "<data>" + base64(deflateBytes(png, 31)) + "</data>"},
  };
  for (const auto& [name, element] : wrappings) {
    SCOPED_TRACE(name);
    ParticleConfig config;
    ASSERT_TRUE(config.load(readXml("<key>maxParticles</key><integer>5</integer>"
                                    "<key>textureFileName</key><string>embedded.png</string>"
                                    "<key>textureImageData</key>" + element)));
    ASSERT_TRUE(config.textureImage);
    EXPECT_EQ(config.textureImage->width(), 4);
    EXPECT_EQ(config.textureImage->height(), 2);
    // This form reads as many bytes from the loaded picture as the reference has, so both need the
    // same size and pixel layout.
    EXPECT_TRUE(std::equal(reference->data(), reference->data() + reference->byteSize(), config.textureImage->data()));
  }
}

TEST(ParticleConfig, BrokenDictionariesGiveFalseAndNameTheFile) {
  Bytes png = samplePng();
  Bytes gzip = deflateBytes(png, 31);
  // The first half is still a valid start of a stream, so the error shows only when the data run
  // out.
  Bytes cut(gzip.begin(), gzip.begin() + gzip.size() / 2);
  // Put in front of a faulty key, this keeps the particle count valid so that the key alone causes
  // the failure.
  const std::string ok = "<key>maxParticles</key><integer>5</integer>";
  // The picture cases fail at successive stages: `***` at base64, the cut stream while inflating,
  // and the five bytes inflate properly but are no image.
  const std::pair<const char*, std::string> cases[] = {
      {"noMaxParticles", "<key>speed</key><real>1</real>"},
      {"zeroParticles", "<key>maxParticles</key><integer>0</integer>"},
      {"absurdParticles", "<key>maxParticles</key><integer>100000000</integer>"},
      {"badEmitterType", ok + "<key>emitterType</key><integer>2</integer>"},
      {"wordForNumber", ok + "<key>speed</key><string>fast</string>"},
      {"arrayForNumber", ok + "<key>angle</key><array/>"},
      {"negativeBlend", ok + "<key>blendFuncSource</key><integer>-1</integer>"},
      {"notBase64", ok + "<key>textureImageData</key><string>***</string>"},
      {"truncatedGzip", ok + "<key>textureImageData</key><string>" + base64(cut) + "</string>"},
      {"notAPicture", ok + "<key>textureImageData</key><string>" + base64(deflateBytes({1, 2, 3, 4, 5}, 31)) + "</string>"},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    LogCapture log;
    ParticleConfig config;
    EXPECT_FALSE(config.load(readXml(body), std::string("case-") + name + ".plist"));
    // Has to stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find(std::string("case-") + name + ".plist"), std::string::npos) << log.lines.back();
    // Cases built on `ok` carry a count of 5, yet the field must read 0 after the failure.
    EXPECT_EQ(config.maxParticles, 0);  // nothing half-filled is left behind
  }
  LogCapture log;
  ParticleConfig config;
  EXPECT_FALSE(config.load(PListValue::array(), "list.plist"));
  EXPECT_FALSE(config.load(PListValue(), "null.plist"));
  // Two failed loads, one line each: neither may be silent or report twice.
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
