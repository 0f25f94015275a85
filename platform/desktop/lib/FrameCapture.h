#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GLContext;
}

namespace desktop {

// Decides which frames become PNG screenshots and saves them: every K frames
// ("frame-000120.png"), the last frame of a run with a frame limit, and named moments that code
// asks for ("title.png", taken with the next frame drawn). Without a folder it saves nothing.
class FrameCapture {
 public:
  FrameCapture() = default;
  // `every` 0: no periodic shots; `lastFrame` 0: no limit, so no last-frame shot.
  FrameCapture(std::string dir, int every, uint64_t lastFrame);

  bool isEnabled() const { return !dir_.empty(); }
  // Letters, digits, '-' and '_' are kept; anything else becomes '_'.
  void request(const std::string& name);
  bool isDue(uint64_t frame) const;
  // Saves the context's frame under every name due at this frame and forgets the requests.
  // False when a file could not be written (logged).
  bool capture(engine::GLContext& context, uint64_t frame);

  // Paths written so far, oldest first.
  const std::vector<std::string>& saved() const { return saved_; }

  static std::string periodicName(uint64_t frame);

 private:
  // Periodic or last: the shots named after the frame number.
  bool isFrameDue(uint64_t frame) const;

  std::string dir_;
  int every_ = 0;
  uint64_t lastFrame_ = 0;
  std::vector<std::string> requested_;
  std::vector<std::string> saved_;
};

}  // namespace desktop
