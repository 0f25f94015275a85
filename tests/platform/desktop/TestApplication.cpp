/*
 * Builds a small moving scene for the runner tests and turns lifecycle calls into counters and
 * director state. Launching sets up the view and the frame interval before the scene and registers
 * the touch recorder last. Going to the background stops the animation and then pauses; coming
 * back undoes this in reverse order.
 */
#include "tests/platform/desktop/TestApplication.h"

#include "engine/actions/PositionActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Settings.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace qztest {

using namespace engine;

namespace {

// Through the texture cache, so a second run in the process shows whether the first one's
// textures went with its context.
Texture2D* checkerTexture() {
  Image* image = Image::create(32, 32);
  if (!image) return nullptr;
  for (int i = 0; i < 32 * 32; ++i) {
    // Cells are 8 pixels wide and high. Pixel 8 is in column 1, row 0: the sum is odd, so it is
    // dark. Pixel 264 is in column 1, row 1: even, so light.
    bool light = ((i % 32) / 8 + (i / 32) / 8) % 2 == 0;
    uint8_t* p = image->data() + 4 * i;
    p[0] = light ? 250 : 30, p[1] = light ? 220 : 30, p[2] = 40, p[3] = 255;
  }
  return TextureCache::instance().addImage(image, "test-checker");
}

}  // namespace

// The dispatcher is given the address of a member, which must be taken back before the member is
// destroyed.
TestApplication::~TestApplication() { Director::getInstance()->getTouchDispatcher()->removeDelegate(&touches); }

bool TestApplication::applicationDidFinishLaunching() {
  ++launches;
  // Recorded before the failure exit, so a refused launch is counted too.
  audioDuringLaunch = &AudioEngine::instance();
  if (!launchSucceeds) return false;
  // Gives the run a setting to save; tests look for the settings file afterwards.
  Settings::instance().setInt("testLaunches", launches);
  Director* director = Director::getInstance();
  director->getView().setDesignResolution({1024, 768});
  director->setAnimationInterval(1.0f / 60);
  director->resume();
  director->startAnimation();

  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(kBackground));
  LayerColor* square = LayerColor::create({230, 90, 80, 255}, 120, 120);
  square->setPosition(100, 300);
  // Moves at 350 points a second, from x 100 to 800.
  square->runAction(MoveBy::create(2.0f, {700, 0}));
  scene->addChild(square);
  if (Sprite* checker = Sprite::createWithTexture(checkerTexture())) {
    checker->setPosition(512, 600);
    checker->setScale(3);
    checker->runAction(MoveBy::create(2.0f, {0, -400}));
    scene->addChild(checker);
  }
  director->runWithScene(scene);
  director->getTouchDispatcher()->addStandardDelegate(&touches, 0);
  return true;
}

void TestApplication::applicationDidEnterBackground() {
  ++backgrounds;
  Director::getInstance()->stopAnimation();
  Director::getInstance()->pause();
}

void TestApplication::applicationWillEnterForeground() {
  ++foregrounds;
  Director::getInstance()->resume();
  Director::getInstance()->startAnimation();
}

}  // namespace qztest
