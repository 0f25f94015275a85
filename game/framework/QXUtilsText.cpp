// Time, random, the click guard, device queries, files, strings and geometry.
#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "game/framework/QXUtilsState.h"

using qxutils::kTag;
using qxutils::state;

namespace qxutils {
State& state() {
  static State s;
  return s;
}
}  // namespace qxutils

// The fields are cleared one by one because State holds a mutex and so can't be assigned as a
// whole. The timer is stopped but kept, while the screenshot reference is let go.
void QXUtils::resetForTesting() {
  qxutils::State& s = state();
  {
    // The host may be writing an answer from its own thread at this moment, so the slot is emptied
    // under its mutex. The inner braces release the lock before the timer is touched.
    std::lock_guard<std::mutex> lock(s.callback.mutex);
    s.callback.target.reset();
    s.callback.selector = nullptr;
    s.callback.pending = false;
    s.callback.value.clear();
  }
  if (s.timer) {
    s.timer->stop();
    s.timer->stopWatching();
  }
  s.music = qxutils::Music{};
  s.lastClick = 0;
  s.randomSeed.reset();
  s.randomizeCalls = 0;
  s.deviceType.clear();
  s.deviceTypeAsked = false;
  // -2 means "not worked out yet"; the next query asks for the device type again, since
  // deviceTypeAsked is cleared too.
  s.iPhone5 = s.lowPerformance = s.iosLowPerformance = -2;
  s.lastScreenshot.reset();
  s.lastScreenshotFile.clear();
  s.capturing = false;
  s.parentsGate = nullptr;
}

// --- time, random, click guard

int64_t QXUtils::millisecond() { return engine::Clock::nowMillis(); }

// Setting the call count back to 0 makes the whole series of later randomize() calls repeat for
// the same seed, not just the draws that follow directly.
void QXUtils::seedRandom(long seed) {
  qxutils::State& s = state();
  s.randomSeed = seed;
  s.randomizeCalls = 0;
  srand48(seed);
}

// Each call starts the draws afresh from the seed and the number of calls before it, so what a
// scene draws after it does not depend on how many draws came before (a frame more or less of
// floating clouds, a picture that failed to load).
void QXUtils::randomize() {
  qxutils::State& s = state();
  // Without a seeded run the clock, in whole seconds, is read once and kept. Later calls then
  // differ only by their count, so two calls within the same second still start different draws.
  if (!s.randomSeed) s.randomSeed = static_cast<long>(millisecond() / 1000);
  // A large odd step keeps the seeds of neighbouring runs (--seed 1, --seed 2) far apart.
  constexpr unsigned long kStep = 0x9E3779B9;
  // The count goes up before it is used, so the first call after seedRandom(1) starts from 1 +
  // kStep and not from the seed itself. The sum is done unsigned because it may wrap, which would
  // be undefined for a signed long.
  srand48(static_cast<long>(static_cast<unsigned long>(*s.randomSeed) + kStep * ++s.randomizeCalls));
}

// lrand48 is never negative, so the result runs from 0 to n - 1 for a positive n. Zero is answered
// first because a remainder by zero is undefined.
long QXUtils::randomInt(long n) { return n == 0 ? 0 : lrand48() % n; }

// One time stamp serves every caller, so a click accepted on one button also holds back the
// others. With an interval of 300 and a click accepted at 1000, a click at 1300 is refused, as the
// gap must be larger than the interval, and one at 1301 passes.
bool QXUtils::canClick(long interval) {
  int64_t now = millisecond();
  int64_t& last = state().lastClick;
  if (now - last > interval) {
    // Only an accepted click moves the stamp. Rapid tapping therefore can't extend the wait, which
    // is counted from the last click that got through.
    last = now;
    return true;
  }
  QZ_LOGD(kTag, "click is too fast: %lld, %lld, %ld", static_cast<long long>(last), static_cast<long long>(now),
          interval);
  return false;
}

namespace {
std::string localTime(const char* format) {
  time_t seconds = static_cast<time_t>(QXUtils::millisecond() / 1000);
  struct tm parts;
  // localtime_r fills the caller's own struct, where plain localtime would share one buffer
  // between threads.
  localtime_r(&seconds, &parts);
  // The longest format used here gives 14 characters and a terminator. A longer format must still
  // fit, since strftime leaves the buffer contents unspecified when it runs out of room.
  char buffer[32];
  std::strftime(buffer, sizeof buffer, format, &parts);
  return buffer;
}
}  // namespace

std::string QXUtils::getSystemYMDHMS() { return localTime("%Y%m%d%H%M%S"); }
std::string QXUtils::getSystemYMD() { return localTime("%Y%m%d"); }

// --- device

std::string QXUtils::getDeviceType() {
  qxutils::State& s = state();
  // A separate flag records that the host was asked, so an empty answer is remembered as well and
  // doesn't cause a new call each time.
  if (!s.deviceTypeAsked) {
    s.deviceType = callaction_retstr(33, "");
    s.deviceTypeAsked = true;
  }
  return s.deviceType;
}

namespace {
// The cache holds -2 before the first query, then 0 or 1. compute is a plain function pointer, so
// the lambdas passed in must not capture anything.
bool cached(int& cache, bool (*compute)(const std::string&)) {
  if (cache == -2) cache = compute(QXUtils::getDeviceType()) ? 1 : 0;
  return cache == 1;
}
}  // namespace

bool QXUtils::isIPhone5() {
  return cached(state().iPhone5, [](const std::string& t) { return t == "iPhone5"; });
}
// This goes by prefix, so "iPhone5" counts as a small screen too, whereas the low performance
// checks below want exactly "iPhone".
bool QXUtils::isSmallScreen() { return startWith(getDeviceType(), "iPhone"); }
bool QXUtils::isLowPerformanceDevice() {
  return cached(state().lowPerformance, [](const std::string& t) { return t == "iPhone" || t.starts_with("Android"); });
}
bool QXUtils::isIosLowPerformanceDevice() {
  return cached(state().iosLowPerformance, [](const std::string& t) { return t == "iPad1" || t == "iPhone"; });
}

namespace {
const engine::View& view() { return engine::Director::getInstance()->getView(); }
float aligned(float base, float offset, int alignment) {
  if (alignment == QXAlignmentRight) return base + offset;
  if (alignment == QXAlignmentLeft) return base - offset;
  return base;
}
}  // namespace

// Scales a design coordinate and adds the viewport's origin; the alignment then adds that origin
// once more or takes it off again. With an origin of 40, a scale of 2 and x = 100, the plain
// result is 240, right gives 280 and left gives 200.
float QXUtils::design2RuntimeX(float x, int alignment) {
  float vx = view().getViewport().origin.x;
  return aligned(vx + view().getScaleX() * x, vx, alignment);
}
float QXUtils::design2RuntimeY(float y, int alignment) {
  float vy = view().getViewport().origin.y;
  return aligned(vy + view().getScaleY() * y, vy, alignment);
}
// Widths and heights are only scaled. The viewport's origin matters for positions, not for sizes.
float QXUtils::design2RuntimeW(float w) { return w * view().getScaleX(); }
float QXUtils::design2RuntimeH(float h) { return h * view().getScaleY(); }
float QXUtils::runtime2DesignW(float w) { return w / view().getScaleX(); }
float QXUtils::runtime2DesignH(float h) { return h / view().getScaleY(); }

// --- files

bool QXUtils::fileExists(const std::string& path) { return engine::FileUtils::instance().isFileExist(path); }

// sub is appended as it stands and its folder is created on first use. An empty sub returns the
// writable root without touching the disk.
std::string QXUtils::getWritableFolderPath(const std::string& sub) {
  std::string folder = engine::FileUtils::instance().getWritablePath() + sub;
  if (!sub.empty() && !engine::FileUtils::instance().isDirectoryExist(folder))
    engine::FileUtils::instance().createDirectory(folder);
  return folder;
}

std::string QXUtils::getTemporaryFolderPath() { return callaction_retstr(40, ""); }

// A path that doesn't exist also gives false, so false doesn't prove that a file is still there.
bool QXUtils::deleteFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool QXUtils::copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  // The source is opened first, so a missing source returns before the destination is truncated.
  if (!in) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << in.rdbuf();
  return static_cast<bool>(out);
}

// Matches are gathered in a list of their own and then appended, so entries already in out keep
// their place and are not sorted. Paths under /data/data/ are listed directly; for others the host
// is asked and answers with names joined by "|". The folder and name are joined with "/", so path
// is expected without a closing slash.
void QXUtils::getFolderFiles(const std::string& path, std::vector<std::string>& out, const std::string& suffix,
                             int order) {
  std::vector<std::string> found;
  if (startWith(path, "/data/data/")) {
    std::vector<std::string> names;
    engine::FileUtils::instance().listFiles(path, names);
    for (const std::string& name : names)
      if (!name.starts_with(".") && endWith(name, suffix)) found.push_back(path + "/" + name);
  } else {
    std::vector<std::string> names;
    // Splitting an empty answer yields one empty piece, which the check in the loop drops;
    // otherwise an empty folder would report its own path as a file.
    split(callaction_retstr(28, path + "|" + suffix), "|", names);
    for (const std::string& name : names)
      if (!name.empty() && endWith(name, suffix)) found.push_back(path + "/" + name);
  }
  // Order 1 sorts by full path, byte by byte, so "10.png" comes before "9.png". Order 2 only turns
  // round the order in which the names arrived; it is not a descending sort.
  if (order == 1) std::sort(found.begin(), found.end());
  else if (order == 2) std::reverse(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

// --- file names

std::string QXUtils::getFilePath(const std::string& p) {
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}

std::string QXUtils::getFileName(const std::string& p) {
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Reads the number between the last slash and the last dot: "map/12.png" gives 12. A path without
// a slash gives -1, and a name that doesn't start with a number gives 0 through atoi.
int QXUtils::getFileNameNo(const std::string& p) {
  size_t slash = p.rfind('/'), dot = p.rfind('.');
  if (slash == std::string::npos || dot == std::string::npos || dot < slash) return -1;
  return std::atoi(p.substr(slash + 1, dot - slash - 1).c_str());
}

// Cuts from the last occurrence of suffix up to the extension, whatever lies between them:
// "ui/btn-2.png" with "-" becomes "ui/btn.png". The name stays as it is when the suffix is absent,
// comes after the last dot or belongs to a folder name.
std::string QXUtils::removeFileSuffix(const std::string& file, const std::string& suffix) {
  if (suffix.empty()) return file;
  size_t at = file.rfind(suffix), dot = file.rfind('.'), slash = file.rfind('/');
  if (at == std::string::npos || dot == std::string::npos || dot < at) return file;
  if (slash != std::string::npos && slash > at) return file;
  return file.substr(0, at) + file.substr(dot);
}

std::string QXUtils::addFileSuffix(const std::string& file, const std::string& separator, const std::string& suffix) {
  // An earlier suffix is taken off first, so repeated calls replace it instead of piling up:
  // "btn-2.png" with "-" and "3" becomes "btn-3.png".
  std::string base = removeFileSuffix(file, separator);
  size_t dot = base.rfind('.');
  if (dot == std::string::npos) return base + separator + suffix;
  return base.substr(0, dot) + separator + suffix + base.substr(dot);
}

std::string QXUtils::addFileSuffix(const std::string& file, const std::string& separator, int suffix) {
  return addFileSuffix(file, separator, std::to_string(suffix));
}

namespace {
std::string padded(int n, int width) {
  // The width is held to 0..32 so that the text always fits the buffer, and a negative width can't
  // turn into left alignment. The sign counts towards the width: -5 at width 3 gives "-05".
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%0*d", std::clamp(width, 0, 32), n);
  return buffer;
}
}  // namespace

// The extension brings its own dot, and an empty one stands for ".png". Prefix "a", 7 and width 3
// give "a007.png".
std::string QXUtils::createFileName(const std::string& prefix, int n, int width, const std::string& extension) {
  return prefix + padded(n, width) + (extension.empty() ? ".png" : extension);
}

std::string QXUtils::createFileNameSuffix(const std::string& prefix, int a, int b, int width) {
  return prefix + padded(a, width) + "-" + padded(b, width) + ".png";
}

std::vector<std::string> QXUtils::createFileList(const std::string& prefix, int count, int start, int width) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(createFileName(prefix, start + i, width, ".png"));
  return names;
}

std::string QXUtils::stringAddInt(const std::string& text, int n, int width) { return text + padded(n, width); }

// --- strings

std::string QXUtils::replace(const std::string& text, const std::string& from, const std::string& to) {
  size_t at = from.empty() ? std::string::npos : text.find(from);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + to + text.substr(at + from.size());
}

std::string QXUtils::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // A replacement that contains `from` would never finish; do one pass of each occurrence then.
  if (from.empty()) return text;
  std::string out = text;
  // Text just inserted is skipped here, so "x" to "xx" turns "axb" into "axxb" and stops.
  if (to.find(from) != std::string::npos) {
    std::string result;
    size_t start = 0, at;
    while ((at = out.find(from, start)) != std::string::npos) {
      result += out.substr(start, at - start) + to;
      start = at + from.size();
    }
    return result + out.substr(start);
  }
  // Replacing restarts from the beginning each time, so matches that arise from earlier
  // replacements go as well: turning two spaces into one shrinks a run of three to a single space,
  // where one pass would leave two.
  for (std::string next = replace(out, from, to); next != out; next = replace(out, from, to)) out = next;
  return out;
}

// Pieces are appended to out, and empty ones are kept: "a||b" gives "a", "" and "b", and an empty
// text gives one empty piece. Callers that don't want those must skip them.
void QXUtils::split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
  if (separator.empty()) {
    out.push_back(text);
    return;
  }
  size_t start = 0, at;
  while ((at = text.find(separator, start)) != std::string::npos) {
    out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  out.push_back(text.substr(start));
}

bool QXUtils::startWith(const std::string& text, const std::string& prefix) { return text.starts_with(prefix); }
bool QXUtils::endWith(const std::string& text, const std::string& suffix) { return text.ends_with(suffix); }

// At the front each element is put before the previous one, so the copied part ends up reversed:
// {a, b} into {c} gives {b, a, c}. The two vectors must be different objects, as inserting would
// invalidate the loop over from.
void QXUtils::vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to, bool atFront) {
  for (const std::string& s : from) {
    if (atFront) to.insert(to.begin(), s);
    else to.push_back(s);
  }
}

// The first and last characters are taken for brackets and dropped unseen: "{12,34}" gives 12 and
// 34. Without a comma x and y keep their values, so callers can set defaults beforehand.
void QXUtils::parsePositionCString(const std::string& text, float& x, float& y) {
  size_t comma = text.find(',');
  if (comma == std::string::npos || text.size() < 2) return;
  x = std::strtof(text.substr(1, comma - 1).c_str(), nullptr);
  y = std::strtof(text.substr(comma + 1, text.size() - comma - 2).c_str(), nullptr);
}

// Expects "r|g|b" in decimal. Fewer than three parts give black, further parts are ignored, and
// each channel is held to 0..255 before narrowing, so 300 becomes 255 and not 44.
engine::Color3B QXUtils::parseColorString(const std::string& text) {
  std::vector<std::string> parts;
  split(text, "|", parts);
  if (parts.size() < 3) return {0, 0, 0};
  auto channel = [](const std::string& s) { return static_cast<uint8_t>(std::clamp(std::atoi(s.c_str()), 0, 255)); };
  return {channel(parts[0]), channel(parts[1]), channel(parts[2])};
}

void QXUtils::parseIntString(const std::string& text, std::vector<int>& out) {
  std::vector<std::string> parts;
  split(text, ",", parts);
  for (const std::string& part : parts)
    if (!part.empty()) out.push_back(std::atoi(part.c_str()));
}

// --- geometry

float QXUtils::twoPointRadian(engine::Vec2 a, engine::Vec2 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  if (dy == 0) return 0;
  if (dx == 0) return static_cast<float>(M_PI / 2);
  return std::atan(dy / dx);
}

// Uses the signs of the differences to turn the slope into the direction from b to a, between 0
// and a full turn. For a = (0,0) and b = (1,1) the slope is π/4 and the result 5π/4.
float QXUtils::twoPointRadianNormal(engine::Vec2 a, engine::Vec2 b) {
  float r = twoPointRadian(a, b);
  const float pi = static_cast<float>(M_PI);
  if (b.x < a.x) return (a.y <= b.y && r < 0) ? r + 2 * pi : r;
  return (b.y >= a.y || r < 0) ? r + pi : r;
}

// The smaller angle between two headings, from 0 to 180, provided both lie within the same full
// turn. 350 and 10 differ by 340, which becomes 20 in either order.
float QXUtils::subDegree(float a, float b) {
  float d = a - b;
  if (d < -180) return d + 360;
  if (d < 0) return -d;
  if (d > 180) return 360 - d;
  return d;
}

engine::Rect QXUtils::zoomRect(engine::Rect r, float f) {
  // The origin moves before the size changes, because the shift needs the old size. With x = 10,
  // width 100 and f = 1.5 the origin becomes -15 and the width 150, so the centre stays at 60.
  r.origin.x -= r.size.width * (f - 1) / 2;
  r.origin.y -= r.size.height * (f - 1) / 2;
  r.size.width *= f;
  r.size.height *= f;
  return r;
}

engine::Rect QXUtils::calculateAABBInWorld(const engine::Node* node) {
  engine::Rect box = node->boundingBox();
  const engine::Node* parent = node->getParent();
  // The bounding box is already in the parent's coordinates, so the parent's transform is applied
  // and not the node's own, which would count its position twice.
  return parent ? parent->nodeToWorldTransform().applyToRect(box) : box;
}

engine::Rect QXUtils::combineAABBInWorld(engine::Rect rect, const engine::Node* node) {
  return rect.unionWith(calculateAABBInWorld(node));
}

engine::Rect QXUtils::combineAABBInWorld(engine::Rect rect, const std::vector<const engine::Node*>& nodes) {
  for (const engine::Node* node : nodes) rect = combineAABBInWorld(rect, node);
  return rect;
}

// One hidden ancestor is enough to hide the node, so the walk goes up to the root. A null node
// passes the loop and counts as visible.
bool QXUtils::isVisibleInParent(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

// Moves the position along with the anchor so the node stays where it is drawn. From anchor 0 to
// 0.5 with width 100 and scale 2, x grows by 100. The sum knows only scale, so it holds for a node
// that is neither rotated nor skewed.
void QXUtils::setNodeAnchorPoint(engine::Node* node, engine::Vec2 anchor) {
  engine::Vec2 old = node->getAnchorPoint();
  engine::Size size = node->getContentSize();
  engine::Vec2 p = node->getPosition();
  p.x -= (old.x - anchor.x) * size.width * node->getScaleX();
  p.y -= (old.y - anchor.y) * size.height * node->getScaleY();
  node->setPosition(p);
  node->setAnchorPoint(anchor);
}
