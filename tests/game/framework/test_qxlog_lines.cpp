// The framework's failure lines: tag "QXUtils", the function first, at a level shown by default.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "game/framework/QXGraphics.h"
#include "game/framework/QXScrollItem.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

namespace {

// Owns copies of the texts, as the sink receives plain pointers that need not outlive the call.
struct Line {
  engine::LogLevel level;
  std::string tag, message;
};

TEST(QXLogLinesTest, FailuresAreNamedByFunctionUnderTheOneTag) {
  struct Case {
    const char* expected;  // the whole message
    std::function<void()> provoke;
  };
  engine::RefPtr<engine::Image> image = engine::Image::create(2, 2);
  // A property list that reads but holds no curves (a missing one is the file reader's line).
  const std::string noCurves = testing::TempDir() + "no_curves.plist";
  std::ofstream(noCurves) << "<plist version=\"1.0\"><dict/></plist>";
  const std::string noCurvesLine = "readBezierActionPlist: no \"points\" and \"curves\" in " + noCurves;
  const Case cases[] = {
      {"QXScrollItem::init: a scroll item needs content", [] { QXScrollItem::create(nullptr, 1, 1); }},
      {"QXGraphics::pixelOffset: no pixel (2, -1) in the image",
       [&] { QXGraphics::getImagePointColor(image, 2, -1); }},
      {"QXSprite::frameNamed: sprite frame not found: nothing.png",
       [] { QXSprite::createWithSpriteFrameName("nothing.png"); }},
      {noCurvesLine.c_str(), [&] { QXUtils::readBezierActionPlist(noCurves, 1, false); }},
  };
  engine::LogLevel before = engine::logLevel();
  engine::setLogLevel(engine::LogLevel::Debug);  // every line reaches the sink; the level is checked below
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<Line> lines;
    engine::setLogSink([&](engine::LogLevel level, const char* tag, const char* message) {
      lines.push_back({level, tag, message});
    });
    c.provoke();
    engine::setLogSink(nullptr);
    const Line* ours = nullptr;
    for (const Line& line : lines) {
      if (line.message == c.expected) ours = &line;
    }
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->tag, "QXUtils");
    EXPECT_GE(ours->level, engine::LogLevel::Info);  // the level the game shows by default
  }
  engine::setLogLevel(before);
}

}  // namespace
