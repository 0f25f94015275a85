#include "platform/desktop/autoplay/Autoplay.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Settings.h"
#include "platform/desktop/lib/Runner.h"

namespace autoplay {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quoted(items[i]);
  return out + "]";
}

bool visibleOnScreen(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

double percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  size_t index = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

std::string Report::toJson() const {
  char figures[256];
  std::snprintf(figures, sizeof figures,
                "\"frames\": %llu, \"frame_ms\": {\"p50\": %.3f, \"p95\": %.3f, \"p99\": %.3f, \"max\": %.3f}, "
                "\"peak_memory_mb\": %.1f",
                static_cast<unsigned long long>(frames), p50Ms, p95Ms, p99Ms, maxMs, peakMemoryMb);
  return "{\"journey\": " + quoted(journey) + ", \"puppies\": " + list(puppies) +
         ", \"passed\": " + (passed ? "true" : "false") + ", \"failure\": " + quoted(failure) +
         ", \"scenes\": " + list(scenes) + ", " + figures + ", \"errors\": " + list(errors) +
         ", \"warnings\": " + list(warnings) + ", \"screenshots\": " + list(screenshots) + "}";
}

void summarise(const std::vector<double>& frameMs, Report& report) {
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  report.frames = sorted.size();
  report.p50Ms = percentile(sorted, 50);
  report.p95Ms = percentile(sorted, 95);
  report.p99Ms = percentile(sorted, 99);
  report.maxMs = sorted.empty() ? 0 : sorted.back();
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  report.peakMemoryMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

Player::Player(std::vector<Step> steps, float frameSeconds) : steps_(std::move(steps)), frameSeconds_(frameSeconds) {}

void Player::noteScene() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || scene->getName().empty()) return;
  if (scenes_.empty() || scenes_.back() != scene->getName()) scenes_.push_back(scene->getName());
}

void Player::fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
}

bool Player::beforeFrame(desktop::Runner& runner) {
  noteScene();
  engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
  if (releaseIn_ >= 0) {
    if (releaseIn_-- == 0) touches->touchesEnded({{0, {pressX_, pressY_}}});
    return true;
  }
  if (!failure_.empty() || next_ >= steps_.size()) return false;
  const Step& step = steps_[next_];
  if (runStep(runner, step)) {
    ++next_;
    stepElapsed_ = 0;
    return true;
  }
  stepElapsed_ += frameSeconds_;
  if (step.kind != Step::Kind::Wait && stepElapsed_ > step.seconds) {
    fail((step.kind == Step::Kind::WaitScene ? "scene " : "node ") + step.target + " not reached in " +
         std::to_string(static_cast<int>(step.seconds)) + " s");
    return false;
  }
  return true;
}

bool Player::runStep(desktop::Runner& runner, const Step& step) {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  switch (step.kind) {
    case Step::Kind::Wait:
      return stepElapsed_ >= step.seconds;
    case Step::Kind::WaitScene:
      return scene && scene->getName() == step.target && !director->getNextScene();
    case Step::Kind::Tap: {
      engine::Node* node = scene ? scene->findByName(step.target) : nullptr;
      if (!node || !node->isRunning() || !visibleOnScreen(node)) return false;
      engine::Size size = node->getContentSize();
      engine::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
      pressX_ = centre.x;
      pressY_ = centre.y;
      director->getTouchDispatcher()->touchesBegan({{0, centre}});
      releaseIn_ = 2;
      return true;
    }
    case Step::Kind::Screenshot:
      runner.requestScreenshot(step.target);
      screenshots_.push_back(step.target);
      return true;
    case Step::Kind::Key:
      director->getKeypadDispatcher()->dispatch(step.target == "back" ? engine::KeypadDispatcher::Key::Back
                                                                      : engine::KeypadDispatcher::Key::Menu);
      return true;
    case Step::Kind::Flag:
      // Stands for progress made in an earlier session, such as a puppy already treated.
      engine::Settings::instance().setBool(step.target, true);
      return true;
  }
  return true;
}

void Player::afterFrame(double frameMs) { frameMs_.push_back(frameMs); }

}  // namespace autoplay
