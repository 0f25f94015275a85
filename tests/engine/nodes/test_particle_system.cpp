/*
 * Writes small particle property lists to a scratch folder, builds systems from them and checks
 * particle counts and pixels after set amounts of time. writeParticles supplies a full list of
 * defaults that a test adjusts through `extra`, and addSystem puts the result in the scene, where
 * the harness can advance it. Tests that look at a single particle cap the system at one and raise
 * the emission rate, so that it appears in the first step. The remaining tests cover an embedded
 * picture and lists that cannot be used.
 */
#include "engine/nodes/ParticleSystem.h"

#include <zlib.h>

#include "engine/core/PropertyList.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

class ParticleSystemTest : public qztest::NodesTest {
 protected:
  // Red, still, 16-point particles living 10 s, 5 a second, from a white picture beside the list;
  // `extra` adds or overrides keys.
  std::string writeParticles(const std::string& extra, int maxParticles = 50, const std::string& textureFile = "dot.png") {
    // The picture is written even when the list names another file, and only once for a folder.
    if (!folder_.exists("dot.png")) savePicture("dot.png", qztest::solidImage(8, 8, qztest::kWhite));
    // `extra` stands before the defaults, so a key given in both appears twice and the first must
    // win. The short-lived system below relies on this for its duration and lifespan.
    return writeFile("particles.plist",
                     qztest::plist("<dict>" + extra + "<key>maxParticles</key><integer>" + std::to_string(maxParticles) +
                                   "</integer>"
                                   "<key>particleLifespan</key><real>10</real><key>duration</key><real>-1</real>"
                                   "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>-1</real>"
                                   "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>"
                                   "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
                                   "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>"
                                   "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>"
                                   "<key>blendFuncSource</key><integer>770</integer>"
                                   "<key>blendFuncDestination</key><integer>771</integer>"
                                   "<key>textureFileName</key><string>" + textureFile + "</string></dict>"));
  }
  ParticleSystem* addSystem(const std::string& plist, Vec2 position = {200, 200}) {
    ParticleSystem* system = ParticleSystem::create(plist);
    // A null system is passed back without touching the scene, so callers must check the result
    // before they use it.
    if (system) {
      system->setPosition(position);
      scene()->addChild(system);
    }
    return system;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateForItsDurationAndRemovesItselfWhenAsked) {
  ParticleSystem* endless = addSystem(writeParticles(""));
  ASSERT_NE(endless, nullptr);
  EXPECT_FLOAT_EQ(endless->getEmissionRate(), 5);  // maxParticles / particleLifespan
  harness_->advance(2);
  // 2 s at 5 a second is 10 particles; the margin of 1 allows for where the frames fall.
  EXPECT_NEAR(static_cast<int>(endless->getParticleCount()), 10, 1);
  endless->setEmissionRate(30);
  harness_->advance(1);
  // The 10 particles already out are still alive, as they live 10 s, and 1 s at 30 a second makes
  // 40.
  EXPECT_NEAR(static_cast<int>(endless->getParticleCount()), 40, 1);
  harness_->advance(2);
  // Two more seconds at 30 a second would bring the count to 100, so the cap is surely reached.
  EXPECT_EQ(endless->getParticleCount(), 50u) << "capped at maxParticles";
  // A reset must both clear the 50 live particles and start a stopped system again.
  endless->stopSystem();
  endless->resetSystem();
  EXPECT_EQ(endless->getParticleCount(), 0u);
  EXPECT_TRUE(endless->isActive());

  // The system leaves its parent when it finishes, so the test holds its own reference to be able
  // to ask it questions afterwards.
  RefPtr<ParticleSystem> brief = addSystem(
      writeParticles("<key>duration</key><real>1</real><key>particleLifespan</key><real>0.5</real>"
                     "<key>emissionRate</key><real>10</real>"));
  ASSERT_NE(brief.get(), nullptr);
  brief->setAutoRemoveOnFinish(true);
  harness_->advance(1.1f);
  EXPECT_FALSE(brief->isActive());
  // Emission ends at 1 s, but particles born in the last half second are still alive at 1.1 s, so
  // the system must stay in the scene.
  EXPECT_GT(brief->getParticleCount(), 0u);
  EXPECT_EQ(brief->getParent(), scene());
  // The last particles die by about 1 + 0.5 = 1.5 s, and this brings the time to 1.7 s.
  harness_->advance(0.6f);
  EXPECT_TRUE(brief->isFinished());
  EXPECT_EQ(brief->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, ModesMoveParticlesTheStandardWay) {
  struct Case {
    const char* name;
    std::string keys;
    Vec2 after1s;  // where the one particle is, from the emitter
  };
  // The offsets follow from one second of motion. Speed 60 at 90° gives 60 up; gravity 80 from
  // rest gives ½ × 80 × 1² = 40 to the right; in radius mode, angle 0 puts the particle 50 to the
  // left.
  const Case cases[] = {
      {"gravity mode: speed along the angle", "<key>speed</key><real>60</real><key>angle</key><real>90</real>", {0, 60}},
      {"gravity mode: gravity pulls", "<key>gravityx</key><real>80</real>", {40, 0}},
      {"radius mode: at maxRadius opposite the angle",
       "<key>emitterType</key><integer>1</integer><key>maxRadius</key><real>50</real><key>minRadius</key>"
       "<real>50</real><key>angle</key><real>0</real>",
       {-50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    // With one particle and a 10 s lifespan the default rate would be 0.1 a second, a wait of 10
    // s. At 1000 a second the particle is there after one step.
    ParticleSystem* system = addSystem(writeParticles(c.keys + "<key>emissionRate</key><real>1000</real>", 1));
    ASSERT_NE(system, nullptr);
    harness_->step();
    ASSERT_EQ(system->getParticleCount(), 1u);
    // The step above has used one frame of the second, so only the rest is advanced.
    harness_->advance(1.0f - harness_->frameSeconds());
    Vec2 at = Vec2{200, 200} + c.after1s;
    Image* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, static_cast<int>(at.x), static_cast<int>(at.y)), qztest::kRed, 1);
    // The mirrored point must be empty, which catches motion with the wrong sign.
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 200 - static_cast<int>(c.after1s.x), 200 - static_cast<int>(c.after1s.y)),
                      qztest::kClear, 0);
  }
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhereLiveParticlesStay) {
  using Type = ParticleSystem::PositionType;
  struct Case {
    Type type;
    bool moveParent;   // else the emitter moves
    bool staysBehind;  // the particle is still at the old place
  };
  // Free particles stay put whichever node moves. Relative ones ignore the emitter's move but
  // follow the parent's, and Grouped ones follow the emitter.
  const Case cases[] = {
      {Type::Free, false, true},      {Type::Free, true, true},     {Type::Relative, false, true},
      {Type::Relative, true, false},  {Type::Grouped, false, false},
  };
  std::string plist = writeParticles("<key>emissionRate</key><real>1000</real>", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << (c.moveParent ? " parent" : " emitter"));
    scene()->removeAllChildren();
    Node* parent = Node::create();
    scene()->addChild(parent);
    ParticleSystem* system = ParticleSystem::create(plist);
    ASSERT_NE(system, nullptr);
    system->setPositionType(c.type);
    system->setPosition({200, 200});
    parent->addChild(system);
    // The particle has to exist before the move, or it would simply be born at the new place.
    harness_->step();
    (c.moveParent ? static_cast<Node*>(parent) : system)->setPosition(c.moveParent ? Vec2{200, 0} : Vec2{400, 200});
    Image* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    // Either move takes the emitter from (200, 200) to (400, 200): the parent by shifting 200, or
    // the emitter directly. The particle must show at exactly one of the two points.
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 200, 200), c.staysBehind ? qztest::kRed : qztest::kClear, 1);
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 400, 200), c.staysBehind ? qztest::kClear : qztest::kRed, 1);
  }
}

// Packs the input in a single deflate call. That works only because the buffer is sized for the
// worst case beforehand; the result is then cut to the bytes written.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& input) {
  z_stream stream{};
  // Window bits of 31 are 15 for the largest window plus 16, which makes zlib write a gzip header
  // and trailer instead of its own.
  deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(input.size())) + 32);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST_F(ParticleSystemTest, TakesAnEmbeddedPictureWhenItsFileIsMissing) {
  std::vector<uint8_t> png = qztest::solidImage(8, 8, qztest::kWhite)->encode(Image::Format::PNG);
  std::vector<uint8_t> packed = gzip(png);
  std::string data = base64Encode(packed.data(), packed.size());
  // The picture travels as PNG bytes, gzipped and then in base64. The list also names gone.png,
  // which is not in the folder, so the texture can only come from this data.
  std::string plist = writeParticles("<key>emissionRate</key><real>1000</real><key>textureImageData</key><string>" +
                                         data + "</string>",
                                     1, "gone.png");
  ParticleSystem* system = addSystem(plist);
  ASSERT_NE(system, nullptr);
  ASSERT_NE(system->getTexture(), nullptr);
  EXPECT_EQ(system->getTexture()->getContentSize(), Size(8, 8));
  harness_->step();
  EXPECT_PIXEL_NEAR(framePixel(200, 200), qztest::kRed, 1);
}

TEST_F(ParticleSystemTest, ABrokenListGivesNullAndOneLogLine) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"no maxParticles", qztest::plist("<dict><key>particleLifespan</key><real>1</real></dict>")},
      {"a word for a number", qztest::plist("<dict><key>maxParticles</key><string>many</string></dict>")},
      {"not a property list", "particles!"},
      {"no picture at all", qztest::plist("<dict><key>maxParticles</key><integer>5</integer>"
                                          "<key>textureFileName</key><string>gone.png</string></dict>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = writeFile("broken.plist", c.text);
    // The capture starts after the list is written, so the one line counted comes from create
    // alone.
    qztest::LogCapture log;
    EXPECT_EQ(ParticleSystem::create(path), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  qztest::LogCapture log;
  EXPECT_EQ(ParticleSystem::create(folder_ / "missing.plist"), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
