#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/View.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace desktop {

// Turns SDL input into the engine's touches (design points) and keys.
//
// The mouse is touch 0. Real fingers get the smallest free id from 1 up, kept while the finger is
// down. A mouse can make the game's two-finger gestures:
// - Ctrl + left drag: two fingers go down kPinchHalfSpan window pixels left and right of the
//   pressed point and move mirrored about it (the pointer's motion moves the right one, the left
//   one moves the opposite way): drag right to spread, left to pinch, up or down to turn.
// - Right button while the left holds: a second finger goes down at the pointer and stays there
//   until the right button is released; the left button's finger keeps following the mouse.
// Escape, Backspace and Android's back are the back key; F1 and the Menu key are the menu key.
class InputMapper {
 public:
  static constexpr float kPinchHalfSpan = 60;

  InputMapper(engine::TouchDispatcher& touches, engine::KeypadDispatcher& keys, const engine::View& view);

  // The window's size in the units of mouse positions; the view's frame is in drawable pixels.
  void setWindowSize(int width, int height);

  // True when the event was input this mapper consumed.
  bool handle(const SDL_Event& event);

  // Cancels every touch held (the window lost focus mid-gesture).
  void cancelAll();

  // Touches this mapper holds down now.
  size_t activeTouchCount() const;

 private:
  enum class MouseMode { Up, Single, Pinch };
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
    engine::Vec2 frame;  // last position, frame pixels
  };

  bool handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
  bool handleMouseMotion(const SDL_MouseMotionEvent& motion);
  bool handleFinger(const SDL_TouchFingerEvent& finger);
  bool handleKey(const SDL_KeyboardEvent& key);

  void leftDown(engine::Vec2 window, bool pinch);
  void leftUp(engine::Vec2 window);
  // Moves the mouse's fingers after the pointer and lists them in points_.
  void followPointer(engine::Vec2 window);

  engine::Vec2 windowToFrame(engine::Vec2 window) const;
  int allocateId() const;
  void send(void (engine::TouchDispatcher::*phase)(const std::vector<engine::TouchPoint>&));
  void add(int id, engine::Vec2 frame);

  engine::TouchDispatcher& touches_;
  engine::KeypadDispatcher& keys_;
  const engine::View& view_;
  engine::Size window_{1024, 768};

  MouseMode mouse_ = MouseMode::Up;
  engine::Vec2 mouseFrame_;   // touch 0's last position, frame pixels
  engine::Vec2 pinchCentre_;  // window pixels
  int mirrorId_ = -1;         // the Ctrl-drag's second finger
  engine::Vec2 mirrorFrame_;
  int heldId_ = -1;           // the right button's finger
  engine::Vec2 heldFrame_;
  std::vector<Finger> fingers_;
  std::vector<engine::TouchPoint> points_;  // reused for every dispatch
};

}  // namespace desktop
