// The host bridge: numbered actions out, answers back on the game thread.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Numbers.h"
#include "engine/core/RefString.h"
#include "engine/core/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXUtilsState.h"

using qxutils::kTag;
using qxutils::state;

namespace {

// Joins the fields of one host argument. The loop compares addresses to find the first part, so no
// separator leads the text, and an empty part still keeps its place: {"a", "", "c"} with '|' gives
// "a||c".
std::string join(std::initializer_list<std::string> parts, char separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (&part != parts.begin()) out += separator;
    out += part;
  }
  return out;
}

std::string flag(bool on) { return on ? "1" : "0"; }

// Writes six digits after the point, so 2.5 becomes "2.500000". The longest finite float takes 47
// characters with its sign, which fits the buffer.
std::string decimal(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  return buffer;
}

// Made on first use and kept.
QXUtilsTimer* timer() {
  qxutils::State& s = state();
  if (!s.timer) s.timer = engine::createAutoreleased<QXUtilsTimer>();
  return s.timer.get();
}

// True for a node receiver that was in the running scene and is no longer. Under the slot's lock.
bool receiverLeft(qxutils::HostCallbackSlot& slot) {
  // The cast gives null for an empty slot and for a receiver that is not a node. Neither can leave
  // a scene, so the answer is false.
  auto* node = dynamic_cast<engine::Node*>(slot.target.get());
  if (!node) return false;
  // Once set, this stays set for the request. A node that asks before it is added to the scene is
  // not running yet, and without this mark it would be dropped as if it had left.
  if (node->isRunning()) slot.targetEntered = true;
  return slot.targetEntered && !node->isRunning();
}

// Under the slot's lock. The last reference goes at the end of the frame, outside the lock, so
// whatever the receiver's destructor does cannot deadlock on the slot.
void forgetReceiver(qxutils::HostCallbackSlot& slot) {
  // The target must not be null here. Both callers make sure of it, because receiverLeft is true
  // only for a node.
  slot.target->retain();
  slot.target->autorelease();
  slot.target.reset();
  slot.selector = nullptr;
  slot.pending = false;
  slot.value.clear();
}

}  // namespace

// With a gate installed, an action from the leavesGame list is handed to the gate as a closure and
// this returns at once, so the host call may come later or not at all. The closure copies `arg`
// because the caller's string may be gone by then. Everything else goes straight to the host.
void QXUtils::callaction_void(int action, const std::string& arg) {
  QZ_LOGD(kTag, "%s: %s %d", "callaction_void", "actiontype", action);
  const QXParentsGate& gate = state().parentsGate;
  if (gate && leavesGame(action)) {
    gate([action, arg] { HostBridge::instance().callVoid(action, arg); });
    return;
  }
  HostBridge::instance().callVoid(action, arg);
}

// The numbers are those the wrappers below pass to callaction_void, such as 1 in openURL and 63 in
// showForParentDialog. A new action that takes the player away has to be added here, or it will
// skip the gate.
bool QXUtils::leavesGame(int action) {
  static constexpr int kLeaving[] = {1, 2, 8, 22, 23, 25, 63};
  return std::find(std::begin(kLeaving), std::end(kLeaving), action) != std::end(kLeaving);
}

void QXUtils::setParentsGate(QXParentsGate gate) { state().parentsGate = std::move(gate); }

bool QXUtils::hostServes(int action) { return HostBridge::instance().serves(action); }

void QXUtils::callaction_void_callback(int action, int tag, const std::string& arg, engine::Ref* target,
                                       QXHostSelector selector) {
  QZ_LOGD(kTag, "%s: %s %d", "callaction_void_callback", "actiontype", action);
  {
    // There is one slot for all requests, so a new request takes the place of the receiver before
    // it. A later answer then goes to the new receiver, whichever request it belongs to.
    qxutils::HostCallbackSlot& slot = state().callback;
    std::lock_guard<std::mutex> lock(slot.mutex);
    auto* node = dynamic_cast<engine::Node*>(target);
    slot.target = target;
    slot.targetEntered = node && node->isRunning();
    // Without a target there is no selector either, and onHostCallback then drops the answer.
    slot.selector = target ? selector : nullptr;
    // Only nodes are watched. A receiver of another kind stays referenced by the slot until the
    // next request replaces it.
    if (node) timer()->watch();
  }
  // The slot is filled before this call because the answer may come at once. The lock is already
  // released, since an answer on this same thread locks the mutex again in onHostCallback and
  // would deadlock.
  HostBridge::instance().callVoidCallback(action, tag, arg);
}

// The answer comes back as the return value, so the callback slot and the parents' gate play no
// part.
std::string QXUtils::callaction_retstr(int action, const std::string& arg) {
  QZ_LOGD(kTag, "%s: %s %d", "callaction_retstr", "actiontype", action);
  return HostBridge::instance().callReturnString(action, arg);
}

// The checks run in a fixed order: tag 15 wins whatever the action is, then actions 56, 54 and 55
// are handled here. Only what is left reaches the receiver in the slot.
void QXUtils::onHostCallback(int tag, const std::string& value, int action) {
  engine::Director* director = engine::Director::getInstance();
  // Texture purges and notifications touch GL and scene objects: the game thread runs them.
  if (tag == 15) {
    director->runOnMainThread([] { engine::TextureCache::instance().removeUnusedTextures(); });
    return;
  }
  if (action == 56) {
    // Only the first comma divides name from payload: "score,3,4" posts "score" with "3,4". Text
    // with no comma or with an empty name is dropped.
    size_t comma = value.find(',');
    if (comma == std::string::npos || comma < 1) return;
    std::string name = value.substr(0, comma), payload = value.substr(comma + 1);
    // Name and payload are captured by copy, as `value` is only a reference and may be gone when
    // the game thread runs this.
    director->runOnMainThread([name, payload] {
      engine::NotificationCenter::instance().postNotification(name, engine::RefString::create(payload));
    });
    return;
  }
  if (action == 54 || action == 55) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (action == 54) {
      audio.pauseMusic();
      audio.pauseAllEffects();
    } else {
      audio.resumeMusic();
      audio.resumeAllEffects();
    }
    return;
  }
  qxutils::HostCallbackSlot& slot = state().callback;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.target || !slot.selector) return;
    // A later answer replaces one that has not been delivered yet.
    slot.tag = tag;
    slot.action = action;
    slot.value = value;
    slot.pending = true;
  }
  // This only schedules the timer. The receiver is called from the timer's tick, never from the
  // thread that brought the answer.
  director->runOnMainThread([] { timer()->start(); });
}

// Takes the answer out under the lock and calls the receiver after releasing it. The receiver may
// therefore send its next request from inside the selector, which locks the same mutex.
void QXUtils::deliverPendingCallback() {
  qxutils::HostCallbackSlot& slot = state().callback;
  engine::RefPtr<engine::Ref> target;
  QXHostSelector selector = nullptr;
  int tag = 0;
  std::string value;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Two answers before one tick leave a single pending entry, so a further tick finds nothing to
    // do and ends here.
    if (!slot.pending) return;
    if (receiverLeft(slot)) {
      forgetReceiver(slot);
      return;
    }
    slot.pending = false;
    // This second reference keeps the receiver alive through the call, even if the call puts
    // another receiver in the slot. The slot keeps its target too, so a further answer to the same
    // request is delivered as well.
    target = slot.target;
    selector = slot.selector;
    tag = slot.tag;
    value = std::move(slot.value);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    slot.value.clear();
  }
  if (target && selector) (target.get()->*selector)(tag, value);
}

// Runs on each tick of the "watch" entry. It returns false when the slot holds no node, and also
// right after letting go of one that left, so the watch ends in both cases.
bool QXUtils::keepWatchingReceiver() {
  qxutils::HostCallbackSlot& slot = state().callback;
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (!dynamic_cast<engine::Node*>(slot.target.get())) return false;
  if (!receiverLeft(slot)) return true;
  forgetReceiver(slot);
  return false;
}

void QXUtilsTimer::start() {
  engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { onTimer(dt); }, this, "deliver", 0);
}

void QXUtilsTimer::stop() { engine::Director::getInstance()->getScheduler()->unschedule(this, "deliver"); }

void QXUtilsTimer::onTimer(float) {
  // Stopping comes first because the receiver's code may lead to a new answer and a new start().
  // Stopping after delivery would cancel that tick and leave the answer waiting.
  stop();
  QXUtils::deliverPendingCallback();
}

void QXUtilsTimer::watch() {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  // A request made while the watch is running keeps the existing entry. The watch reads the slot
  // afresh each time, so it follows the new receiver by itself.
  if (scheduler->isScheduled(this, "watch")) return;
  scheduler->schedule([this](float) { if (!QXUtils::keepWatchingReceiver()) stopWatching(); }, this, "watch", 0);
}

void QXUtilsTimer::stopWatching() { engine::Director::getInstance()->getScheduler()->unschedule(this, "watch"); }

// --- the numbered actions

void QXUtils::openURL(const std::string& url) { callaction_void(1, url); }

void QXUtils::sendEMail(const std::string& to, const std::string& subject, const std::string& body,
                        const std::string& attachment) {
  // An empty attachment still leaves its '|' at the end, so the text has four fields.
  callaction_void(2, join({to, subject, body, attachment}, '|'));
}

// No receiver is given, so whatever the host answers under tag -1 is dropped.
void QXUtils::showMessage(const std::string& text) { callaction_void_callback(7, -1, text, nullptr, nullptr); }

void QXUtils::showMessageYesNo(const std::string& message, int tag, engine::Ref* target, QXHostSelector selector) {
  callaction_void_callback(3, tag, message, target, selector);
}

void QXUtils::facebookUploadPhoto(const std::string& imagePath, const std::string& text, const std::string& appId) {
  // The order differs from the parameters: the app id goes first.
  callaction_void(8, join({appId, imagePath, text}, '|'));
}

void QXUtils::showMoreGameButton(float x, float y, float w, float h, const std::string& key, const std::string& link,
                                 int alignment, char flagCharacter) {
  // Negative positions mean "the host decides" and stay as they are.
  float dx = x < 0 ? x : design2RuntimeX(x, alignment);
  float dy = y < 0 ? y : design2RuntimeY(y, alignment);
  char buffer[64];
  // Four integers of at most 11 characters, their commas and the flag need no more than 50 bytes
  // with the terminator. Key and link can be of any length, so they are appended outside the
  // buffer.
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d,%c", engine::saturatedInt(dx), engine::saturatedInt(dy),
                engine::saturatedInt(design2RuntimeW(w)), engine::saturatedInt(design2RuntimeH(h)), flagCharacter);
  callaction_void(19, std::string(buffer) + "," + key + "," + link);
}

void QXUtils::hideMoreGameButton() { callaction_void(20, ""); }

void QXUtils::updateMoreGameData(const std::string& text, bool on, const std::string& key) {
  callaction_void(21, join({text, flag(on), key}, ','));
}

void QXUtils::checkRatingOnStartup(const std::string& title, const std::string& message, const std::string& link,
                                   bool on) {
  callaction_void(22, join({title, message, link, flag(on)}, ','));
}

void QXUtils::promptForRating(const std::string& title, const std::string& message, const std::string& link,
                              bool on) {
  callaction_void(23, join({title, message, link, flag(on)}, ','));
}

void QXUtils::setMoreGameFolder(const std::string& folder) { callaction_void(24, folder); }

void QXUtils::showMoreGameDialog(const std::string& key, const std::string& link) {
  callaction_void(25, join({key, link}, ','));
}

void QXUtils::showAwardDialog(const std::string& a, const std::string& b) {
  // With an empty `b` the text is `a` alone, without a trailing '|'.
  callaction_void(29, b.empty() ? a : join({a, b}, '|'));
}

void QXUtils::showARCamera(const std::string& text, bool f1, bool f2, bool f3, bool f4, bool f5,
                           const std::string& extra, int tag, engine::Ref* target, QXHostSelector selector) {
  callaction_void_callback(30, tag, join({text, flag(f1), flag(f2), flag(f3), flag(f4), flag(f5), extra}, '|'),
                           target, selector);
}

std::string QXUtils::backPressed() { return callaction_retstr(32, ""); }

void QXUtils::umengEvent(const std::string& event, const std::vector<std::string>& values) {
  std::string arg = event;
  // Values follow the event name after commas: "level" with {"3", "win"} sends "level,3,win".
  for (const std::string& v : values) arg += "," + v;
  callaction_void(43, arg);
}

void QXUtils::talkingStartRecord(float a, float b, float c, char flagCharacter, float d, int tag,
                                 engine::Ref* target, QXHostSelector selector) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%f,%f,%f,%c,%f", a, b, c, flagCharacter, d);
  callaction_void_callback(45, tag, buffer, target, selector);
}

void QXUtils::talkingStopRecord() { callaction_void(46, ""); }

void QXUtils::talkingStartPlayLast(float a, int tag, engine::Ref* target, QXHostSelector selector) {
  callaction_void_callback(47, tag, decimal(a), target, selector);
}

void QXUtils::talkingStopPlaying(bool on) { callaction_void(48, flag(on)); }
void QXUtils::clearAllLocalNotifications() { callaction_void(49, ""); }

void QXUtils::addLocalNotification(const std::string& message, float seconds, bool repeat, const std::string& extra) {
  // A repeating message after 90 seconds goes out as message, "90.000000", "1" and the extra text,
  // divided by '|'.
  callaction_void(50, join({message, decimal(seconds), flag(repeat), extra}, '|'));
}

void QXUtils::showForParentDialog(const std::string& key, const std::string& link) {
  callaction_void(63, join({key, link}, '|'));
}

// Only the exact answer "Y" counts as connected. An empty or different answer means no network.
bool QXUtils::isNetworkAvailable() { return callaction_retstr(64, "") == "Y"; }
