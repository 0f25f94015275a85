/*
 * Translates SDL mouse, finger and key events into touches and key presses for the engine. Each
 * touch handler refills points_ through add(), which converts frame to design coordinates, and
 * then passes it on with send(). The left button is touch 0; other touches take the lowest free id
 * from 1. The last frame position of each touch is kept, so that cancelAll() can report it.
 */
#include "platform/desktop/lib/InputMapper.h"

#include <algorithm>

namespace desktop {

using engine::TouchDispatcher;
using engine::Vec2;

InputMapper::InputMapper(TouchDispatcher& touches, engine::KeypadDispatcher& keys, const engine::View& view)
    : touches_(touches), keys_(keys), view_(view) {
  fingers_.reserve(10);
  points_.reserve(12);
}

void InputMapper::setWindowSize(int width, int height) {
  // windowToFrame() divides by this size, so a zero size is ignored and the previous one stays.
  if (width > 0 && height > 0) window_ = {static_cast<float>(width), static_cast<float>(height)};
}

bool InputMapper::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL's mouse stand-ins for touches: the fingers themselves arrive as finger events.
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      return handleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      return handleMouseMotion(event.motion);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return handleFinger(event.tfinger);
    case SDL_KEYDOWN:
      return handleKey(event.key);
    default:
      return false;
  }
}

bool InputMapper::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
  Vec2 window{static_cast<float>(button.x), static_cast<float>(button.y)};
  if (button.button == SDL_BUTTON_LEFT) {
    if (down) leftDown(window, (SDL_GetModState() & KMOD_CTRL) != 0);
    else leftUp(window);
    return true;
  }
  if (button.button != SDL_BUTTON_RIGHT) return false;
  points_.clear();
  // A right press during a plain left drag puts down a second finger that stays put. It outlives
  // the left button and lifts at its saved position, wherever the pointer is by then.
  if (down && mouse_ == MouseMode::Single && heldId_ < 0) {
    heldId_ = allocateId();
    heldFrame_ = windowToFrame(window);
    add(heldId_, heldFrame_);
    send(&TouchDispatcher::touchesBegan);
  } else if (!down && heldId_ >= 0) {
    add(heldId_, heldFrame_);
    heldId_ = -1;
    send(&TouchDispatcher::touchesEnded);
  }
  return true;
}

// Ctrl counts only at the moment of the press; the mode then holds until release. It must be set
// before followPointer(), which branches on it.
void InputMapper::leftDown(Vec2 window, bool pinch) {
  if (mouse_ != MouseMode::Up) return;
  if (pinch) {
    mouse_ = MouseMode::Pinch;
    pinchCentre_ = window;
    mirrorId_ = allocateId();
  } else {
    mouse_ = MouseMode::Single;
  }
  followPointer(window);
  send(&TouchDispatcher::touchesBegan);
}

bool InputMapper::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (mouse_ == MouseMode::Up) return false;
  followPointer({static_cast<float>(motion.x), static_cast<float>(motion.y)});
  send(&TouchDispatcher::touchesMoved);
  return true;
}

void InputMapper::leftUp(Vec2 window) {
  if (mouse_ == MouseMode::Up) return;
  followPointer(window);
  send(&TouchDispatcher::touchesEnded);
  // Reset only after followPointer() and send(), since a pinch has to lift both of its fingers.
  mouse_ = MouseMode::Up;
  mirrorId_ = -1;
}

void InputMapper::followPointer(Vec2 window) {
  points_.clear();
  if (mouse_ == MouseMode::Pinch) {
    // The two fingers sit at the centre plus and minus this offset, starting twice kPinchHalfSpan
    // apart. Dragging 10 to the right moves each 10 outwards, so the gap grows by 20.
    Vec2 offset = Vec2{kPinchHalfSpan, 0} + (window - pinchCentre_);
    mouseFrame_ = windowToFrame(pinchCentre_ + offset);
    mirrorFrame_ = windowToFrame(pinchCentre_ - offset);
    add(0, mouseFrame_);
    add(mirrorId_, mirrorFrame_);
  } else {
    mouseFrame_ = windowToFrame(window);
    add(0, mouseFrame_);
  }
}

bool InputMapper::handleFinger(const SDL_TouchFingerEvent& event) {
  // Matched on device and finger together, as finger ids from different devices may coincide.
  auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
    return f.device == event.touchId && f.finger == event.fingerId;
  });
  // SDL gives finger positions as fractions of the window: 0.5 on a frame 1280 wide is 640.
  Vec2 frame{event.x * view_.getFrameSize().width, event.y * view_.getFrameSize().height};
  points_.clear();
  if (event.type == SDL_FINGERDOWN) {
    if (known != fingers_.end()) return true;  // a repeated down for a finger already held
    int id = allocateId();
    fingers_.push_back({event.touchId, event.fingerId, id, frame});
    add(id, frame);
    send(&TouchDispatcher::touchesBegan);
    return true;
  }
  if (known == fingers_.end()) return true;  // went down before we were watching
  known->frame = frame;
  add(known->id, frame);
  if (event.type == SDL_FINGERMOTION) {
    send(&TouchDispatcher::touchesMoved);
  } else {
    // The point is already in points_, so the entry can go; erase() invalidates known, which must
    // not be used afterwards.
    fingers_.erase(known);
    send(&TouchDispatcher::touchesEnded);
  }
  return true;
}

bool InputMapper::handleKey(const SDL_KeyboardEvent& key) {
  // A key held down counts as one press.
  if (key.repeat) return false;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      keys_.dispatch(engine::KeypadDispatcher::Key::Back);
      return true;
    case SDLK_F1:
    case SDLK_MENU:
    case SDLK_APPLICATION:
      keys_.dispatch(engine::KeypadDispatcher::Key::Menu);
      return true;
    default:
      return false;
  }
}

// Lifts everything in one batch. The points are gathered before the state is cleared, and sent
// afterwards, so activeTouchCount() is already 0 when the handlers run.
void InputMapper::cancelAll() {
  points_.clear();
  if (mouse_ != MouseMode::Up) add(0, mouseFrame_);
  if (mirrorId_ >= 0) add(mirrorId_, mirrorFrame_);
  if (heldId_ >= 0) add(heldId_, heldFrame_);
  for (const Finger& f : fingers_) add(f.id, f.frame);
  mouse_ = MouseMode::Up;
  mirrorId_ = heldId_ = -1;
  fingers_.clear();
  if (!points_.empty()) send(&TouchDispatcher::touchesCancelled);
}

size_t InputMapper::activeTouchCount() const {
  // The comparisons add 0 or 1 each; a pinch counts as two, the mouse and its mirror.
  return (mouse_ != MouseMode::Up) + (mirrorId_ >= 0) + (heldId_ >= 0) + fingers_.size();
}

Vec2 InputMapper::windowToFrame(Vec2 window) const {
  engine::Size frame = view_.getFrameSize();
  // Window and frame sizes can differ, as on high-density screens: x 100 in a window 800 wide is
  // 200 on a frame of 1600.
  return {window.x * frame.width / window_.width, window.y * frame.height / window_.height};
}

// Starts at 1 because 0 belongs to the left button. With 1 and 3 taken it returns 2. The id counts
// as taken only once the caller has stored it.
int InputMapper::allocateId() const {
  for (int id = 1;; ++id) {
    bool taken = id == mirrorId_ || id == heldId_ ||
                 std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

void InputMapper::add(int id, Vec2 frame) { points_.push_back({id, view_.frameToDesign(frame)}); }

void InputMapper::send(void (TouchDispatcher::*phase)(const std::vector<engine::TouchPoint>&)) {
  (touches_.*phase)(points_);
}

}  // namespace desktop
