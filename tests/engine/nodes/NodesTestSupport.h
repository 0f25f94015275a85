#pragma once
// Shared by the node tests: the headless GL fixture with a scratch folder for the pictures and
// property lists a test writes.
#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"

namespace qztest {

class NodesTest : public GLTest {
 protected:
  // Saves the picture as PNG in the scratch folder and returns its path.
  std::string savePicture(const std::string& name, engine::Image* image) {
    std::string path = folder_ / name;
    EXPECT_TRUE(image && image->saveToFile(path)) << path;
    return path;
  }
  std::string writeFile(const std::string& name, const std::string& text) {
    folder_.write(name, text);
    return folder_ / name;
  }
  // A straight-alpha picture whose pixel (x, y from the top) is `colour(x, y)`.
  static engine::Image* paint(int width, int height, const std::function<engine::Color4B(int, int)>& colour) {
    engine::Image* image = engine::Image::create(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        engine::Color4B c = colour(x, y);
        uint8_t* p = image->data() + (static_cast<size_t>(y) * width + x) * 4;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
      }
    return image;
  }
  engine::Color4B framePixel(int x, int yUp) {
    engine::Image* frame = drawFrame();
    return frame ? pixelAt(frame, x, yUp) : engine::Color4B{1, 2, 3, 4};
  }

  ScratchFolder folder_;
};

// A property list document around `body`.
inline std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

}  // namespace qztest
