/*
 * Plays a list of steps against the running game and turns the outcome into a JSON report. Before
 * each frame the player first plays out a gesture in progress, then tries the current step, which
 * is retried frame after frame until it succeeds or its time runs out. After each frame it records
 * the duration, the drawing counts and the memory. Activities and scene build times arrive through
 * global listeners held for the player's lifetime. When the journey is over, its figures are
 * summarised, the collected log lines judged, and the report written.
 */
#include "platform/desktop/autoplay/Autoplay.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/node/SkeletonNode.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/SceneBuildLog.h"
#include "game/clinic/ClinicDraw.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/pet/PetModel.h"

namespace autoplay {
namespace {

// Length of the well-formed UTF-8 sequence starting at `at` (no overlong forms, surrogates or
// code points past U+10FFFF), or 0.
size_t utf8Length(const std::string& text, size_t at) {
  // Plain char may be signed, so bytes go through unsigned char; otherwise 0xC3 would be negative
  // and pass the ASCII test below.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  // The lead byte's high bits give the length. A continuation byte (0x80 to 0xBF) matches none of
  // the patterns and gives 0, as does a sequence that would run past the end of the text.
  size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. For C3 A9 that is 3, and the loop makes it 3 << 6 | 0x29 = 0xE9.
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
  // below 0x80, so it is refused as overlong.
  constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Builds a JSON string literal, quotes included. It moves on by whole UTF-8 sequences, so a
// multi-byte character is copied intact and only single-byte characters can reach the escaping
// branches.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    size_t length = utf8Length(text, at);
    if (length == 0) {
      out += "\\ufffd";  // one replacement for each byte that starts no valid sequence
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out + "\"";
}

std::string list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quoted(items[i]);
  return out + "]";
}

// The names become keys of a JSON object, so they must be unique; noteBuild keeps one entry per
// scene. Lists whose names can repeat go through pairs instead.
std::string milliseconds(const std::vector<std::pair<std::string, double>>& items) {
  std::string out = "{";
  for (size_t i = 0; i < items.size(); ++i) {
    char figure[32];
    std::snprintf(figure, sizeof figure, ": %.2f", items[i].second);
    out += (i ? ", " : "") + quoted(items[i].first) + figure;
  }
  return out + "}";
}

// A list of [name, figure] pairs: names may repeat.
std::string pairs(const std::vector<std::pair<std::string, double>>& items, const char* format) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    char figure[32];
    std::snprintf(figure, sizeof figure, format, items[i].second);
    out += (i ? ", [" : "[") + quoted(items[i].first) + ", " + figure + "]";
  }
  return out + "]";
}

// A null node counts as visible, which ends the climb at the root and lets shown() pass the parent
// of a node that has none.
bool visibleOnScreen(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

// On screen for a finger: in the running scene with every ancestor visible, and visible itself
// unless it is an unseen touch area over something the scene draws (a skeleton's box).
bool shown(const engine::Node* node) {
  if (!node || !node->isRunning()) return false;
  const auto* area = dynamic_cast<const QXBase*>(node);
  return (node->isVisible() || (area && area->invisibleTouchAble)) && visibleOnScreen(node->getParent());
}

// Nearest rank in an ascending list: the position p% of the way from first to last, rounded. With
// 5 samples, p95 is 0.95 * 4 + 0.5 = 4.3, so index 4, the largest. An empty list gives 0.
double percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t index = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

// Depth first, in child order: the first puppy model's skeleton holding the bone, else the first
// shown skeleton node of any kind holding it (a rescue's puppy may be a bare skeleton).
engine::SkeletonNode* skeletonWithBone(engine::Node* node, const std::string& bone, bool puppiesOnly) {
  // Accepts a null scene. A puppy whose skeleton is hidden or lacks the bone does not end the
  // search, which goes on into its children.
  if (!node) return nullptr;
  if (puppiesOnly) {
    if (auto* pet = dynamic_cast<PetModel*>(node)) {
      engine::SkeletonNode* skeleton = pet->getSkeleton();
      if (shown(skeleton) && skeleton->findBone(bone)) return skeleton;
    }
  } else if (auto* skeleton = dynamic_cast<engine::SkeletonNode*>(node); shown(skeleton) && skeleton->findBone(bone)) {
    return skeleton;
  }
  for (engine::Node* child : node->getChildren())
    if (engine::SkeletonNode* found = skeletonWithBone(child, bone, puppiesOnly)) return found;
  return nullptr;
}

// Scenes lay out their 1024 x 768 layouts at TO_SCALE_HEIGHT about the visible area's middle.
constexpr engine::Size kLayoutSize{1024, 768};

std::string describe(const Target& target) {
  switch (target.kind) {
    case Target::Kind::Node:
      return "node " + target.name;
    case Target::Kind::Bone:
      return "bone " + target.name;
    case Target::Kind::Layout:
    case Target::Kind::Screen:
      return "point";
  }
  return "";
}

}  // namespace

std::string Report::toJson() const {
  char figures[384];
  // Only numbers go through the fixed buffer. Names and messages, whose length has no bound, are
  // appended as strings below.
  std::snprintf(figures, sizeof figures,
                "\"frames\": %llu, \"frame_ms\": {\"p50\": %.3f, \"p95\": %.3f, \"p99\": %.3f, \"max\": %.3f}, "
                "\"draws_per_frame\": {\"mean\": %.1f, \"max\": %.0f}, "
                "\"screens_per_frame\": {\"mean\": %.2f, \"max\": %.2f}, \"peak_memory_mb\": %.1f",
                static_cast<unsigned long long>(frames), p50Ms, p95Ms, p99Ms, maxMs, meanDraws, maxDraws, meanScreens,
                maxScreens, peakMemoryMb);
  return "{\"journey\": " + quoted(journey) + ", \"puppies\": " + list(puppies) +
         ", \"passed\": " + (passed ? "true" : "false") + ", \"failure\": " + quoted(failure) +
         ", \"scenes\": " + list(scenes) + ", \"activities\": " + list(activities) +
         ", \"scene_build_ms\": " + milliseconds(sceneBuildMs) + ", " + figures +
         ", \"slowest_frames_ms\": " + pairs(slowestFrames, "%.1f") +
         ", \"peak_memory_mb_by_scene\": " + pairs(peakMemoryMbByScene, "%.1f") + ", \"errors\": " + list(errors) +
         ", \"warnings\": " + list(warnings) + ", \"unexpected_warnings\": " + list(unexpectedWarnings) +
         ", \"missing_warnings\": " + list(missingWarnings) + ", \"screenshots\": " + list(screenshots) + "}";
}

void summarise(const Player::Figures& figures, Report& report) {
  // Sorts a copy, as the percentiles need ascending order while the caller's figures are const and
  // stay in frame order.
  std::vector<float> sorted = figures.frameMs;
  std::sort(sorted.begin(), sorted.end());
  report.frames = sorted.size();
  report.p50Ms = percentile(sorted, 50);
  report.p95Ms = percentile(sorted, 95);
  report.p99Ms = percentile(sorted, 99);
  report.maxMs = sorted.empty() ? 0 : sorted.back();
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kibibytes, hence the division by 1024.
  report.peakMemoryMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  report.peakMemoryMbByScene = figures.peakMbByScene;
  report.slowestFrames = figures.slowest;
  // The mark is reset as scenes change, which the process's own peak may follow.
  for (const auto& [scene, mb] : figures.peakMbByScene) report.peakMemoryMb = std::max(report.peakMemoryMb, mb);
  report.meanDraws = figures.draws.mean();
  report.maxDraws = figures.draws.most;
  report.meanScreens = figures.screens.mean();
  report.maxScreens = figures.screens.most;
}

void judgeLog(const std::vector<std::string>& expectedWarnings, Report& report) {
  // Needs the report's errors and warnings filled in and its verdict already set. A journey that
  // failed earlier keeps its own reason; a passed one takes the first error line as its failure.
  if (!report.errors.empty() && report.passed) {
    report.passed = false;
    report.failure = "error logged: " + report.errors.front();
  }
  auto matches = [](const std::string& line, const std::string& expected) { return line.find(expected) != std::string::npos; };
  // Cleared first, so judging the same report again does not list lines twice.
  report.unexpectedWarnings.clear();
  report.missingWarnings.clear();
  // An expected text matches anywhere in a line, and one may account for several warnings.
  for (const std::string& line : report.warnings)
    if (std::none_of(expectedWarnings.begin(), expectedWarnings.end(), [&](auto& e) { return matches(line, e); }))
      report.unexpectedWarnings.push_back(line);
  for (const std::string& expected : expectedWarnings)
    if (std::none_of(report.warnings.begin(), report.warnings.end(), [&](auto& w) { return matches(w, expected); }))
      report.missingWarnings.push_back(expected);
}

bool writeReport(const std::string& path, const std::string& json, std::string& error) {
  if (path.empty()) {
    // fputs may only fill the buffer, so a failed write can first show up in the flush.
    if (std::fputs(json.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    error = "cannot write the report to standard output";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << json;
  // Closed before the check because closing flushes the last buffered bytes. A failed open, write
  // or close all leave the stream in a failed state.
  out.close();
  if (out) return true;
  error = "cannot write the report to " + path;
  return false;
}

Player::Player(std::vector<Step> steps, float frameSeconds, ScreenshotRequest screenshot, ResizeRequest resize)
    : steps_(std::move(steps)),
      frameSeconds_(frameSeconds),
      screenshot_(std::move(screenshot)),
      resize_(std::move(resize)) {
  // The listeners capture this, so the player must stay at one address (copying is deleted) and
  // must remove them before it dies.
  ActivityLog::setListener([this](const std::string& activity) { activities_.push_back(activity); });
  SceneBuildLog::setListener([this](const std::string& scene, double ms) { noteBuild(scene, ms); });
}

Player::~Player() {
  // This clears whatever listener is set, so destroying one player while another is alive would
  // silence the other.
  ActivityLog::setListener(nullptr);
  SceneBuildLog::setListener(nullptr);
}

// Unnamed scenes are skipped and repeats in a row collapse: A, A, unnamed, A, B, A is recorded as
// A, B, A.
void Player::noteScene() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || scene->getName().empty()) return;
  if (scenes_.empty() || scenes_.back() != scene->getName()) scenes_.push_back(scene->getName());
}

// Keeps the longest build per scene: 120 ms followed by 90 ms stays 120. A scene can be built
// before it is known whether it will run, so sceneBuildMs() does the filtering.
void Player::noteBuild(const std::string& scene, double ms) {
  if (scene.empty()) return;
  auto known = std::find_if(sceneBuildMs_.begin(), sceneBuildMs_.end(), [&](auto& entry) { return entry.first == scene; });
  if (known == sceneBuildMs_.end()) sceneBuildMs_.emplace_back(scene, ms);
  else known->second = std::max(known->second, ms);
}

std::vector<std::pair<std::string, double>> Player::sceneBuildMs() const {
  std::vector<std::pair<std::string, double>> reached;
  // A scene that was built but never seen running by noteScene is left out.
  for (const auto& entry : sceneBuildMs_)
    if (std::find(scenes_.begin(), scenes_.end(), entry.first) != scenes_.end()) reached.push_back(entry);
  return reached;
}

// The first failure wins, so a timeout noticed afterwards in the same step cannot replace the real
// cause.
void Player::fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
}

bool Player::beforeFrame() {
  noteScene();
  // A gesture's remaining frames come before anything else, one per call. Its step is already
  // counted as done, so without this the next step would start with the fingers still down.
  if (gestureFrame_ < gesture_.size()) {
    play(gesture_[gestureFrame_++], *engine::Director::getInstance()->getTouchDispatcher());
    return true;
  }
  if (!failure_.empty() || next_ >= steps_.size()) return false;
  const Step& step = steps_[next_];
  // Completing a step uses up this frame, so at most one step finishes per frame. The elapsed time
  // restarts at zero for the next one.
  if (runStep(step)) {
    ++next_;
    stepElapsed_ = 0;
    return true;
  }
  // Time is counted in frames of fixed length, not by the clock, so a slow machine gets the same
  // number of tries: at 0.02 s a frame, a 10 s limit allows about 500.
  stepElapsed_ += frameSeconds_;
  // A Wait is exempt, since its own length is measured by the same counter and could exceed the
  // timeout.
  if (step.kind != Step::Kind::Wait && stepElapsed_ > step.timeout) {
    char limit[32];
    std::snprintf(limit, sizeof limit, " in %g s", step.timeout);
    fail(notReached(step) + limit);
    return false;
  }
  return true;
}

std::string Player::notReached(const Step& step) const {
  switch (step.kind) {
    case Step::Kind::WaitScene:
      return "scene " + step.name + " not reached";
    case Step::Kind::WaitActivity:
      return "activity " + step.name + " not finished";
    case Step::Kind::Jump:
      return "no settled scene to " + step.name + " from";
    default:
      break;
  }
  // Walks from the first target along the path and stops at the first one that cannot be located
  // now. If all of them can be, the last is named.
  const Target* missing = &step.at;
  for (auto t = step.path.begin(); locate(*missing) && t != step.path.end(); ++t) missing = &*t;
  return describe(*missing) + " not reached";
}

// Gives the target's world position at this moment, or nothing when its node or bone is not shown.
// It changes no state, so a step can ask again every frame.
std::optional<engine::Vec2> Player::locate(const Target& target) const {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Vec2 by{target.dx, target.dy};
  switch (target.kind) {
    case Target::Kind::Layout: {
      const engine::Vec2 middle = origin + engine::Vec2{visible.width / 2, visible.height / 2};
      // Layout points are measured from the design centre (512, 384). With a scale of 1.5, layout
      // point (612, 384) lands 150 to the right of the visible area's middle.
      return middle + engine::Vec2{target.x - kLayoutSize.width / 2, target.y - kLayoutSize.height / 2} * TO_SCALE_HEIGHT;
    }
    case Target::Kind::Screen:
      // Here x and y are fractions of the visible area, so 0.5, 0.5 is its middle, while the
      // offset is in layout units and needs scaling.
      return origin + engine::Vec2{target.x * visible.width, target.y * visible.height} + by * TO_SCALE_HEIGHT;
    case Target::Kind::Node: {
      engine::Node* node = scene ? scene->findByName(target.name) : nullptr;
      if (!shown(node)) return std::nullopt;
      engine::Size size = node->getContentSize();
      // The offset is added before the conversion, so it is in the node's own space and follows
      // the node's scale and rotation.
      return node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2} + by);
    }
    case Target::Kind::Bone: {
      // A puppy's bone takes precedence over one of the same name elsewhere in the scene; other
      // skeletons are searched only if no puppy has it.
      engine::SkeletonNode* skeleton = skeletonWithBone(scene, target.name, true);
      if (!skeleton) skeleton = skeletonWithBone(scene, target.name, false);
      if (!skeleton) return std::nullopt;
      // Cannot be null: skeletonWithBone returns only skeletons in which this bone was found.
      const engine::Bone* bone = skeleton->findBone(target.name);
      return skeleton->convertToWorldSpace(engine::Vec2{bone->worldX, bone->worldY} + by);
    }
  }
  return std::nullopt;
}

bool Player::takeActivity(const std::string& name) {
  // The search starts at the cursor and moves it past the match, so each announcement serves one
  // wait. After bath, dry, bath, waiting for dry puts the cursor at 2, and a wait for bath then
  // takes the last one. An activity finished before its wait began still counts.
  auto found = std::find(activities_.begin() + static_cast<std::ptrdiff_t>(activityCursor_), activities_.end(), name);
  if (found == activities_.end()) return false;
  activityCursor_ = static_cast<size_t>(found - activities_.begin()) + 1;
  return true;
}

// Every target must be on screen before the fingers go down; they are placed where the
// targets are at that moment.
bool Player::startGesture(const Step& step) {
  // Nothing is changed until all targets are found, so a false return leaves the step free to be
  // tried again next frame.
  std::optional<engine::Vec2> start = locate(step.at);
  if (!start) return false;
  std::vector<engine::Vec2> path{*start};
  for (const Target& t : step.path) {
    std::optional<engine::Vec2> point = locate(t);
    if (!point) return false;
    path.push_back(*point);
  }
  const int moves = framesIn(step.seconds, frameSeconds_, 1);
  const float scale = TO_SCALE_HEIGHT;
  switch (step.kind) {
    case Step::Kind::Tap:
      gesture_ = stroke(path, 0, 2);
      break;
    case Step::Kind::Drag:
      // The offset is in layout units from the start point and comes after any path targets, so it
      // becomes the end of the drag.
      if (step.byOffset) path.push_back(*start + engine::Vec2{step.dx, step.dy} * scale);
      gesture_ = stroke(path, moves, framesIn(step.hold, frameSeconds_));
      break;
    case Step::Kind::Rub:
      // Rubs between the start and the last path point; points in between are not used. With no
      // path, both ends are the start.
      gesture_ = stroke(rubPath(*start, path.back(), step.strokes, step.width * scale), moves, 0);
      break;
    case Step::Kind::Circle:
      gesture_ = stroke(circlePath(*start, step.radius * scale, step.turns), moves, 0);
      break;
    case Step::Kind::Pinch:
      gesture_ = pinch(*start, step.from * scale, step.to * scale, step.angle, moves);
      break;
    default:
      return true;
  }
  gestureFrame_ = 0;
  // The first frame plays at once, within the same beforeFrame() call, and later calls play the
  // rest. The index is not checked, so the gesture must hold at least one frame.
  play(gesture_[gestureFrame_++], *engine::Director::getInstance()->getTouchDispatcher());
  return true;
}

// Called again each frame while it returns false, so a branch must not change the game before it
// knows it can finish. A branch that calls fail() may return either value: beforeFrame() ends the
// journey on its next call.
bool Player::runStep(const Step& step) {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  switch (step.kind) {
    case Step::Kind::Wait:
      return stepElapsed_ >= step.seconds;
    case Step::Kind::WaitScene:
      // A pending next scene means that a change is still under way, so the name alone is not
      // enough.
      return scene && scene->getName() == step.name && !director->getNextScene();
    case Step::Kind::WaitActivity:
      return takeActivity(step.name);
    case Step::Kind::WaitNode:
      return locate(step.at).has_value();
    case Step::Kind::Tap:
    case Step::Kind::Drag:
    case Step::Kind::Rub:
    case Step::Kind::Circle:
    case Step::Kind::Pinch:
      return startGesture(step);
    case Step::Kind::Jump: {
      // Not from inside a transition: the scene it leads away from would still land.
      if (!scene || scene->getName().empty() || director->getNextScene()) return false;
      GameManager* game = GameManager::sharedGameManager();
      if (!step.puppy.empty()) {
        // Number 0 stands for an unknown name and is caught before it can be set as the model.
        if (modelNumber(step.puppy) == 0) {
          fail("no puppy is called " + step.puppy);
          return false;
        }
        game->setModelNo(modelNumber(step.puppy));
      }
      Middle::gotoMiddleScene(static_cast<JumpType>(step.jumpType));
      return true;
    }
    case Step::Kind::ClinicDraw:
      fixNextClinicDraw(step.names);
      return true;
    case Step::Kind::Screenshot:
      if (screenshot_) screenshot_(step.name);
      // The name is recorded even when no screenshot callback was given.
      screenshots_.push_back(step.name);
      return true;
    case Step::Kind::Key:
      director->getKeypadDispatcher()->dispatch(step.name == "back" ? engine::KeypadDispatcher::Key::Back
                                                                    : engine::KeypadDispatcher::Key::Menu);
      return true;
    case Step::Kind::Flag:
      // Stands for progress made in an earlier session, such as a puppy already treated.
      engine::Settings::instance().setBool(step.name, true);
      return true;
    case Step::Kind::Resize:
      // A player made without a resize callback fails here in the same way as one whose callback
      // refuses.
      if (!resize_ || !resize_(step.frameWidth, step.frameHeight))
        fail("the frame cannot be resized to " + std::to_string(step.frameWidth) + "x" + std::to_string(step.frameHeight));
      return true;
  }
  return true;
}

void Player::afterFrame(double frameMs) {
  figures_.frameMs.push_back(static_cast<float>(frameMs));
  // Without a current renderer the frame adds nothing to these tallies, so their means cover only
  // the frames that had one.
  if (const engine::Renderer* renderer = engine::Renderer::current()) {
    figures_.draws.add(renderer->stats().drawCalls);
    figures_.screens.add(renderer->stats().screens());
  }
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  // The last named scene is kept through a transition, so frames and memory there are charged to
  // the scene being left. This must come before noteSlowFrame(), which uses the name too.
  if (scene && !scene->getName().empty()) memoryScene_ = scene->getName();  // transitions have none
  if (!memoryScene_.empty()) memory_.enter(memoryScene_ + " (" + GameManager::sharedGameManager()->getModelName() + ")");
  noteSlowFrame(frameMs);
}

void Player::noteSlowFrame(double frameMs) {
  constexpr size_t kKept = 8;
  auto& slowest = figures_.slowest;
  // Once the list is full, a frame no longer than its shortest entry is dropped before any text is
  // built, which keeps the cost low for ordinary frames.
  if (slowest.size() == kKept && frameMs <= slowest.back().second) return;
  const std::string puppy = GameManager::sharedGameManager()->getModelName();
  std::string where = (memoryScene_.empty() ? "start" : memoryScene_) + " (" + puppy + "), step " + std::to_string(next_);
  if (next_ < steps_.size() && !steps_[next_].name.empty()) where += " " + steps_[next_].name;
  // Inserting before the first strictly shorter frame keeps the list in descending order, with
  // ties in order of arrival: a new 20 in 30, 20, 10 goes just before the 10.
  auto at = std::find_if(slowest.begin(), slowest.end(), [&](auto& frame) { return frame.second < frameMs; });
  slowest.emplace(at, std::move(where), frameMs);
  if (slowest.size() > kKept) slowest.pop_back();
}

void Player::Figures::Tally::add(double value) {
  sum += value;
  most = std::max(most, value);
  ++count;
}

Player::Figures Player::figures() {
  // The memory peaks are collected only here, so this belongs after the last frame. The result is
  // a copy and outlives the player.
  figures_.peakMbByScene = memory_.finish();
  return figures_;
}

}  // namespace autoplay
