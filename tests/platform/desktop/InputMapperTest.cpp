/*
 * Checks how SDL mouse, finger and key events become the engine's touches and keypad calls. The
 * fixture's helpers build raw SDL events and pass them to the mapper, which converts positions
 * through the view and sends touches to a dispatcher. A recorder registered there keeps them in
 * order, so the tests compare its summary of phases and ids, and then single positions. The mapper
 * also reads SDL's global modifier state, which is reset around each test.
 */
#include "platform/desktop/lib/InputMapper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/desktop/TouchRecorder.h"

namespace {

using desktop::InputMapper;
using engine::Vec2;

constexpr float kTolerance = 0.01f;

// A null event ends the calling test function at once instead of being dereferenced. The event
// argument is evaluated more than once, so pass an expression without side effects.
#define EXPECT_AT(event, expectedX, expectedY)      \
  do {                                              \
    ASSERT_NE((event), nullptr);                    \
    EXPECT_NEAR((event)->location.x, expectedX, kTolerance); \
    EXPECT_NEAR((event)->location.y, expectedY, kTolerance); \
  } while (0)

// A high-DPI window: 1024x768 window units over a 2048x1536 drawable that shows the design area
// 1:1 at twice the pixels, so a window unit is exactly a design point (with y flipped).
class InputMapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.setDesignResolution({1024, 768});
    view.setFrameSize({2048, 1536});
    mapper.setWindowSize(1024, 768);
    touches.addStandardDelegate(&recorder, 0);
    // The modifier state belongs to SDL, not to the fixture. A Ctrl left over from another test
    // would turn a plain left press into a two-finger gesture.
    SDL_SetModState(KMOD_NONE);
  }
  void TearDown() override { SDL_SetModState(KMOD_NONE); }

  // x and y are window units with y downwards. Passing SDL_TOUCH_MOUSEID as `which` marks a mouse
  // event that SDL made up from a finger.
  void mouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    mapper.handle(e);
  }
  void mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    mapper.handle(e);
  }
  // Finger positions are fractions of the window from 0 to 1, not window units. The fingers share
  // one touch device and differ only by id.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    mapper.handle(e);
  }
  bool key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return mapper.handle(e);
  }

  engine::View view;
  engine::TouchDispatcher touches;
  engine::KeypadDispatcher keys;
  qztest::TouchRecorder recorder;
  // Declared last because it is built from references to the members above; they are constructed
  // before it and destroyed after it.
  InputMapper mapper{touches, keys, view};
};

TEST_F(InputMapperTest, TheLeftButtonIsTouchZeroInDesignPoints) {
  mouseButton(true, SDL_BUTTON_LEFT, 100, 68);
  mouseMove(150, 100);
  mouseButton(false, SDL_BUTTON_LEFT, 160, 110);
  EXPECT_EQ(recorder.summary(), "began 0, moved 0, ended 0");
  // Window y 68 becomes 768 - 68 = 700 in the design, where y points up.
  EXPECT_AT(&recorder.events[0], 100, 700);
  EXPECT_AT(&recorder.events[1], 150, 668);
  EXPECT_AT(&recorder.events[2], 160, 658);
  EXPECT_EQ(mapper.activeTouchCount(), 0u);
}

TEST_F(InputMapperTest, CroppedFramesMapThroughTheView) {
  // 1280x720 fills with scale 1.25: 96 design points are cropped at the top and at the bottom.
  view.setFrameSize({1280, 720});
  // The frame size alone is not enough: mouse positions arrive in window units, so the mapper
  // needs the window's size too.
  mapper.setWindowSize(1280, 720);
  mouseButton(true, SDL_BUTTON_LEFT, 0, 0);
  // 720 / 1.25 shows 576 of the 768 design points. The remaining 192 split into 96 at each end, so
  // the window's top edge lies at 768 - 96 = 672.
  EXPECT_AT(recorder.last(0), 0, 672);
}

TEST_F(InputMapperTest, MotionWithoutAButtonAndOtherButtonsAreNotTouches) {
  mouseMove(10, 10);
  mouseButton(true, SDL_BUTTON_MIDDLE, 10, 10);
  mouseButton(true, SDL_BUTTON_RIGHT, 10, 10);
  mouseButton(false, SDL_BUTTON_RIGHT, 10, 10);
  // A release without an earlier press must not end a touch that never began.
  mouseButton(false, SDL_BUTTON_LEFT, 10, 10);
  EXPECT_EQ(recorder.summary(), "");
}

// SDL can report a finger a second time as a mouse event. If those were used, a single tap would
// produce two touches.
TEST_F(InputMapperTest, SdlsMouseStandInsForFingersAreIgnored) {
  mouseButton(true, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID);
  mouseMove(20, 20, SDL_TOUCH_MOUSEID);
  mouseButton(false, SDL_BUTTON_LEFT, 20, 20, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(recorder.summary(), "");
}

// SDL's finger ids can be any number, so each finger gets the lowest free id from 1 up, and 0
// stays with the mouse. Here 9001 becomes 1 and 42 becomes 2; once 9001 lifts, 77 gets 1 while 42
// keeps 2.
TEST_F(InputMapperTest, FingersGetSmallStableIdsFromOne) {
  finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  finger(SDL_FINGERMOTION, 9001, 0.75f, 0.25f);
  finger(SDL_FINGERUP, 9001, 0.75f, 0.25f);
  finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);  // takes the freed id
  finger(SDL_FINGERMOTION, 42, 0.5f, 1.0f);
  EXPECT_EQ(recorder.summary(), "began 1, began 2, moved 1, ended 1, began 1, moved 2");
  // 0.25 * 1024 = 256, and y is flipped: 768 - 0.5 * 768 = 384.
  EXPECT_AT(&recorder.events[0], 256, 384);
  EXPECT_AT(&recorder.events[2], 768, 576);
  EXPECT_AT(recorder.last(2), 512, 0);
  EXPECT_EQ(mapper.activeTouchCount(), 2u);
}

// Moves and releases of a finger that never went down do nothing, and a second press of one
// already down does not begin another touch.
TEST_F(InputMapperTest, FingerEventsForUnknownFingersAreDropped) {
  finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  EXPECT_EQ(recorder.summary(), "began 1");
}

// The mouse is touch 0 even when a finger came first, and the next finger still gets 2.
TEST_F(InputMapperTest, TheMouseAndFingersTogetherKeepTheirOwnIds) {
  finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  mouseButton(true, SDL_BUTTON_LEFT, 10, 10);
  finger(SDL_FINGERDOWN, 4, 0.6f, 0.6f);
  EXPECT_EQ(recorder.summary(), "began 1, began 0, began 2");
}

// Touch 0 sits kPinchHalfSpan to the right of the pointer, and touch 1 is its mirror image about
// the point where the button went down. Moving the pointer therefore moves both touches in
// opposite directions.
TEST_F(InputMapperTest, CtrlDragIsTwoFingersMirroredAboutThePressedPoint) {
  SDL_SetModState(KMOD_LCTRL);
  mouseButton(true, SDL_BUTTON_LEFT, 500, 368);  // design (500, 400)
  ASSERT_EQ(recorder.summary(), "began 0, began 1");
  const float span = InputMapper::kPinchHalfSpan;
  EXPECT_AT(recorder.last(0), 500 + span, 400);
  EXPECT_AT(recorder.last(1), 500 - span, 400);

  // Right and up: the fingers spread apart and turn, always mirrored about (500, 400).
  mouseMove(540, 328);
  EXPECT_EQ(recorder.summary(), "began 0, began 1, moved 0, moved 1");
  // The pointer moved 40 right and 40 up, to design (540, 440). Touch 0 moves with it and touch 1
  // goes 40 left and 40 down, to y = 360.
  EXPECT_AT(recorder.last(0), 500 + span + 40, 440);
  EXPECT_AT(recorder.last(1), 500 - span - 40, 360);
  Vec2 a = recorder.last(0)->location, b = recorder.last(1)->location;
  EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 2 * std::hypot(span + 40, 40), kTolerance);

  // Ctrl can go; the gesture lasts until the button does.
  SDL_SetModState(KMOD_NONE);
  // Releasing one half span left of the press puts touch 0 at 500 - span + span = 500. Its mirror
  // image is the same point, so the fingers meet in the centre.
  mouseButton(false, SDL_BUTTON_LEFT, 500 - static_cast<int>(span), 368);
  EXPECT_EQ(recorder.summary(), "began 0, began 1, moved 0, moved 1, ended 0, ended 1");
  EXPECT_AT(recorder.last(0), 500, 400);
  EXPECT_AT(recorder.last(1), 500, 400);
  EXPECT_EQ(mapper.activeTouchCount(), 0u);
}

// The second finger ignores the pointer: it stays where the right button was pressed while touch 0
// moves, outlives the left button, and ends at its own starting point although the right button is
// released at (400, 400).
TEST_F(InputMapperTest, RightButtonWhileLeftHoldsPutsDownASecondFingerThatStays) {
  mouseButton(true, SDL_BUTTON_LEFT, 100, 68);
  mouseButton(true, SDL_BUTTON_RIGHT, 100, 68);
  mouseMove(300, 268);
  mouseButton(false, SDL_BUTTON_LEFT, 300, 268);
  EXPECT_EQ(recorder.summary(), "began 0, began 1, moved 0, ended 0");
  EXPECT_EQ(mapper.activeTouchCount(), 1u);
  mouseButton(false, SDL_BUTTON_RIGHT, 400, 400);
  EXPECT_EQ(recorder.summary(), "began 0, began 1, moved 0, ended 0, ended 1");
  EXPECT_AT(recorder.last(1), 100, 700);  // where it went down
  EXPECT_AT(recorder.last(0), 300, 500);
}

TEST_F(InputMapperTest, CancelAllEndsEveryHeldTouchAsCancelled) {
  mouseButton(true, SDL_BUTTON_LEFT, 100, 68);
  mouseButton(true, SDL_BUTTON_RIGHT, 120, 68);
  finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
  mapper.cancelAll();
  EXPECT_EQ(recorder.summary(), "began 0, began 1, began 2, cancelled 0, cancelled 1, cancelled 2");
  EXPECT_EQ(mapper.activeTouchCount(), 0u);
  EXPECT_TRUE(touches.activeTouches().empty());
  // The buttons' releases after the cancel are not touches any more.
  mouseButton(false, SDL_BUTTON_RIGHT, 120, 68);
  mouseButton(false, SDL_BUTTON_LEFT, 100, 68);
  finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
  // Three begins and three cancels make six events; the late releases add none.
  EXPECT_EQ(recorder.events.size(), 6u);
}

struct KeyRecorder : engine::KeypadDelegate {
  // One word and a space for each callback, so that a key that fired twice would show up as "back
  // back ".
  std::string keys;
  void keyBackClicked() override { keys += "back "; }
  void keyMenuClicked() override { keys += "menu "; }
};

TEST_F(InputMapperTest, BackAndMenuKeys) {
  KeyRecorder delegate;
  keys.addDelegate(&delegate);
  struct Case {
    SDL_Keycode sym;
    const char* expected;
  };
  // Three keys stand for back and three for menu; the last two cases check that other keys, even
  // the neighbouring F2, reach neither callback.
  const Case cases[] = {{SDLK_ESCAPE, "back "}, {SDLK_BACKSPACE, "back "}, {SDLK_AC_BACK, "back "},
                        {SDLK_F1, "menu "},     {SDLK_MENU, "menu "},      {SDLK_APPLICATION, "menu "},
                        {SDLK_a, ""},           {SDLK_F2, ""}};
  for (const Case& c : cases) {
    delegate.keys.clear();
    key(c.sym);
    EXPECT_EQ(delegate.keys, c.expected) << SDL_GetKeyName(c.sym);
  }
  delegate.keys.clear();
  // A key held down repeats. The repeats are not handled, so holding Escape goes back only once.
  EXPECT_FALSE(key(SDLK_ESCAPE, /*repeat=*/true));
  EXPECT_EQ(delegate.keys, "");
  // The delegate is a local of this test, while the dispatcher is a fixture member that lives
  // longer.
  keys.removeDelegate(&delegate);
}

}  // namespace
