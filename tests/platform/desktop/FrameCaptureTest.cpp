/*
 * Checks when frames are saved as PNG files and what those files hold. A capture is set up with a
 * folder, an interval and a last frame; named requests make the next capture due as well. The
 * saving tests draw into a headless GL context, call capture with a frame number, then compare the
 * list of saved paths and the pixels read back from disk.
 */
#include "platform/desktop/lib/FrameCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <GLES2/gl2.h>

#include "engine/render/HeadlessContext.h"
#include "engine/render/Image.h"
#include "tests/platform/desktop/RunnerTestSupport.h"

namespace {

using desktop::FrameCapture;

TEST(FrameCapture, ShotsAreDueEveryKFramesOnTheLastFrameAndWhenAsked) {
  qztest::TempFolder folder("capture-due");
  FrameCapture capture(folder.path(), 30, 100);
  struct Case {
    uint64_t frame;
    bool due;
  };
  // 30 and 60 are multiples of the interval. 100 is not, and is due only because it is the last
  // frame.
  for (Case c : {Case{1, false}, Case{29, false}, Case{30, true}, Case{60, true}, Case{99, false}, Case{100, true}})
    EXPECT_EQ(capture.isDue(c.frame), c.due) << c.frame;
  capture.request("title");
  EXPECT_TRUE(capture.isDue(31));
}

TEST(FrameCapture, WithoutAFolderNothingIsEverDue) {
  FrameCapture capture("", 1, 10);
  capture.request("title");
  EXPECT_FALSE(capture.isEnabled());
  EXPECT_FALSE(capture.isDue(10));
}

TEST(FrameCapture, SavesOpaquePngsNamedAfterTheFrameAndTheRequests) {
  auto context = engine::HeadlessContext::create(64, 48);
  ASSERT_NE(context, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, context->frameFramebuffer());
  glClearColor(0.5f, 0.25f, 0, 0.5f);  // premultiplied half-transparent orange
  glClear(GL_COLOR_BUFFER_BIT);

  qztest::TempFolder folder("capture-save");
  // Interval 0 with last frame 7: frame 7 is due as the last one, so its own file is written after
  // the two requested ones.
  FrameCapture capture(folder.file("shots"), 0, 7);
  capture.request("title");
  capture.request("the rescue/../1");  // only a plain name is kept
  ASSERT_TRUE(capture.capture(*context, 7));
  ASSERT_EQ(capture.saved().size(), 3u);
  EXPECT_EQ(capture.saved()[0], folder.file("shots/title.png"));
  // The space and each character of "/../" become an underscore, which gives four in a row before
  // the 1 and keeps the file inside the folder.
  EXPECT_EQ(capture.saved()[1], folder.file("shots/the_rescue____1.png"));
  EXPECT_EQ(capture.saved()[2], folder.file("shots/frame-000007.png"));

  engine::Image* shot = engine::Image::createFromFile(capture.saved()[2]);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 64);
  EXPECT_EQ(shot->height(), 48);
  // What a screen would show: the premultiplied colour, fully opaque.
  const uint8_t* p = shot->data();
  // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75, so a tolerance of 1 covers either rounding. The
  // colours are not divided by the alpha of 0.5.
  EXPECT_NEAR(p[0], 128, 1);
  EXPECT_NEAR(p[1], 64, 1);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 255);

  // Requests are used up; frames that are not due write nothing.
  EXPECT_TRUE(capture.capture(*context, 8));
  EXPECT_EQ(capture.saved().size(), 3u);
  // Empties the pool while the GL context, a local of this test, still exists.
  engine::AutoreleasePool::instance().drain();
}

TEST(FrameCapture, AnUnwritableFolderFailsWithoutCrashing) {
  auto context = engine::HeadlessContext::create(16, 16);
  ASSERT_NE(context, nullptr);
  // New folders cannot be made under /proc, not even by root, so the failure does not depend on
  // who runs the test.
  FrameCapture capture("/proc/qz-no-such-folder", 1, 0);
  EXPECT_FALSE(capture.capture(*context, 1));
  EXPECT_TRUE(capture.saved().empty());
  engine::AutoreleasePool::instance().drain();
}

}  // namespace
