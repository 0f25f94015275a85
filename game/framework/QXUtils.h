#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
// Nothing in this header needs the full definitions of these types, so declarations are enough;
// code that uses the objects includes their own headers.
class Action;
class FiniteTimeAction;
class Image;
class Node;
class RenderTexture;
class Scene;
class Texture2D;
}  // namespace engine

class QXUtilsTimer;

// Receives host answers: the tag given with the request and the host's text.
using QXHostSelector = void (engine::Ref::*)(int tag, const std::string& value);

// Asks a grown-up first; runs `go` once one has answered, never for a child.
using QXParentsGate = std::function<void(std::function<void()> go)>;

// Design/device offsets for the conversions below.
enum QXAlignment { QXAlignmentNone = 0, QXAlignmentLeft = 1, QXAlignmentRight = 2 };

// Static services every scene uses: the host bridge, music and effects with persisted mute
// switches, screenshots, the click guard, time, random, file-name and geometry utilities.
class QXUtils {
 public:
  // --- host bridge
  static void callaction_void(int action, const std::string& arg);
  static void callaction_void_callback(int action, int tag, const std::string& arg, engine::Ref* target,
                                       QXHostSelector selector);
  template <typename T>
  static void callaction_void_callback(int action, int tag, const std::string& arg, T* target,
                                       void (T::*selector)(int, const std::string&)) {
    callaction_void_callback(action, tag, arg, target, static_cast<QXHostSelector>(selector));
  }
  static std::string callaction_retstr(int action, const std::string& arg);
  // Actions that take the player out of the game: web pages, mail, sharing, rating, the other
  // games and the parents' page. They wait for the parents' gate when one is installed.
  static bool leavesGame(int action);
  static void setParentsGate(QXParentsGate gate);
  // Whether the host does anything with the action: a button for one it does not serve is not shown.
  static bool hostServes(int action);
  // The host's answer, from any thread.
  static void onHostCallback(int tag, const std::string& value, int action);

  static void openURL(const std::string& url);
  static void sendEMail(const std::string& to, const std::string& subject, const std::string& body,
                        const std::string& attachment);
  static void showMessage(const std::string& text);
  static void showMessageYesNo(const std::string& message, int tag, engine::Ref* target, QXHostSelector selector);
  static void facebookUploadPhoto(const std::string& imagePath, const std::string& text, const std::string& appId);
  static void showMoreGameButton(float x, float y, float w, float h, const std::string& key, const std::string& link,
                                 int alignment, char flag);
  static void hideMoreGameButton();
  static void updateMoreGameData(const std::string& text, bool flag, const std::string& key);
  static void checkRatingOnStartup(const std::string& title, const std::string& message, const std::string& link,
                                   bool flag);
  static void promptForRating(const std::string& title, const std::string& message, const std::string& link,
                              bool flag);
  static void setMoreGameFolder(const std::string& folder);
  static void showMoreGameDialog(const std::string& key, const std::string& link);
  static void showAwardDialog(const std::string& a, const std::string& b);
  static void showARCamera(const std::string& text, bool f1, bool f2, bool f3, bool f4, bool f5,
                           const std::string& extra, int tag, engine::Ref* target, QXHostSelector selector);
  static std::string backPressed();
  static void umengEvent(const std::string& event, const std::vector<std::string>& values = {});
  static void talkingStartRecord(float a, float b, float c, char flag, float d, int tag, engine::Ref* target,
                                 QXHostSelector selector);
  static void talkingStopRecord();
  static void talkingStartPlayLast(float a, int tag, engine::Ref* target, QXHostSelector selector);
  static void talkingStopPlaying(bool flag);
  static void clearAllLocalNotifications();
  static void addLocalNotification(const std::string& message, float seconds, bool repeat, const std::string& extra);
  static void showForParentDialog(const std::string& key, const std::string& link);
  static bool isNetworkAvailable();

  // --- music and effects
  static void playBackgroundMusic(const std::string& file);
  // Also clears the playing mark, so resumeMusic has nothing to restart until playBackgroundMusic
  // is called again.
  static void stopBackgroundMusic();
  // With music unmuted this stops the track and all effects instead of pausing them. The playing
  // mark stays set, which is what lets resumeMusic start the same file anew.
  static void pauseMusic();
  static void resumeMusic();
  // Pauses in the audio engine without touching the playing mark or asking the mute switch. Its
  // counterpart is resumeBackgroundMusic; resumeMusic would start the track over.
  static void pauseBackgroundMusic();
  static void resumeBackgroundMusic();
  static bool getIsBGMusicMute();
  static void setIsBGMusicMute(bool mute);
  // The volume is remembered even while muted, and reaches the audio engine at the next start or
  // when a playing track is unmuted.
  static void setBackgroundMusicVolume(float volume);
  // Gives the remembered volume, not the audible one: after setting 0.8 it still returns 0.8 while
  // the music is muted.
  static float getBackgroundMusicVolume();
  static bool getIsEffectMute();
  static void setIsEffectMute(bool mute);
  // The music switch: both switches at once, in one settings write, so they never disagree on disk.
  static void setIsMusicAndEffectMute(bool mute);
  // A key added twice gets two entries, and lookups by key find the first one.
  static void addEffect(const std::string& key, const std::string& file);
  static void addEffect(const std::string& file);
  // Compares keys, not paths: once a/click.wav is registered, b/click.mp3 is skipped, because both
  // yield the key click.
  static void addEffectOnce(const std::string& file);
  // Returns −1 for an unknown key. An index is the position in order of adding and stays valid
  // until clearEffect.
  static int getEffectIndexByKey(const std::string& key);
  // Returns the id that stopEffect takes, or −1 when the key is unknown.
  static int playEffect(const std::string& key, bool loop = false);
  static int playEffectForce(const std::string& key, bool loop = false);
  static int playEffectByIndex(int index, bool loop = false);
  static int playEffectForceByIndex(int index, bool loop = false);
  static void stopEffect(int id);
  static void stopAllEffect();
  // Takes the file, not the key, and leaves the registry entry in place, so existing indexes do
  // not shift.
  static void releaseEffect(const std::string& file);
  static void clearEffect();
  // Refers to the live list, so do not add or clear effects while iterating over it; copy it
  // first.
  static const std::vector<std::string>& effectKeys();

  // --- screenshots
  static engine::Texture2D* captureScreen(engine::Node* node, engine::Rect rect, bool toDevicePixels);
  static engine::Texture2D* captureScreen(engine::Node* node, bool toDevicePixels);
  static engine::Texture2D* captureScreenFromRender(engine::RenderTexture* render);
  static engine::Texture2D* captureScreenFromFile(const std::string& file);
  static void releaseLastScreenShot();
  static engine::Texture2D* getLastScreenShotTexture();
  static engine::Image* getLastScreenShotImage();
  static bool saveLastScreenShot(const std::string& path, bool jpeg, bool unblend);
  static std::string saveLastScreenShot(bool jpeg, bool unblend);
  static void saveLastScreenShotToSystemAlbum(const std::string& name, bool jpeg, bool unblend);
  static bool isCapturing();

  // --- scene change
  static void showScene(engine::Scene* scene, float fadeSeconds);
  static void showScene(engine::Scene* transition);

  // --- time, random and the click guard
  static int64_t millisecond();
  // Every draw comes from one generator and one seed: seedRandom sets it (a seeded run), else the
  // first randomize takes the clock's second. randomize re-seeds from that seed and a call count,
  // so a replayed seed draws the same at each call whatever the timing.
  static void seedRandom(long seed);
  static void randomize();
  static long randomInt(long n);
  static bool canClick(long interval);
  static std::string getSystemYMDHMS();
  static std::string getSystemYMD();

  // --- device
  static std::string getDeviceType();
  static bool isIPhone5();
  static bool isSmallScreen();
  static bool isLowPerformanceDevice();
  static bool isIosLowPerformanceDevice();
  // A fixed answer for every device, as is the version below: a test such as getDeviceOSVersion()
  // >= 1 fails everywhere.
  static bool isIosRetina() { return true; }
  static int getDeviceOSVersion() { return 0; }
  static float design2RuntimeX(float x, int alignment = QXAlignmentNone);
  static float design2RuntimeY(float y, int alignment = QXAlignmentNone);
  static float design2RuntimeW(float w);
  static float design2RuntimeH(float h);
  static float runtime2DesignW(float w);
  static float runtime2DesignH(float h);

  // --- files and strings
  static bool fileExists(const std::string& path);
  static std::string getWritableFolderPath(const std::string& sub = "");
  // Caches live in the same folder as other writable files, so one name used for both purposes
  // means one file.
  static std::string getCachesFolderPath(const std::string& sub = "") { return getWritableFolderPath(sub); }
  static std::string getTemporaryFolderPath();
  static bool deleteFile(const std::string& path);
  static bool copyFile(const std::string& from, const std::string& to);
  static void getFolderFiles(const std::string& path, std::vector<std::string>& out, const std::string& suffix,
                             int order);
  static std::string getFilePath(const std::string& p);
  static std::string getFileName(const std::string& p);
  static int getFileNameNo(const std::string& p);
  static std::string removeFileSuffix(const std::string& file, const std::string& suffix);
  static std::string addFileSuffix(const std::string& file, const std::string& separator, const std::string& suffix);
  static std::string addFileSuffix(const std::string& file, const std::string& separator, int suffix);
  static std::string createFileName(const std::string& prefix, int n, int width, const std::string& extension = "");
  static std::string createFileNameSuffix(const std::string& prefix, int a, int b, int width);
  static std::vector<std::string> createFileList(const std::string& prefix, int count, int start, int width);
  static std::string stringAddInt(const std::string& text, int n, int width);
  static std::string replace(const std::string& text, const std::string& from, const std::string& to);
  static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
  static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
  static bool startWith(const std::string& text, const std::string& prefix);
  static bool endWith(const std::string& text, const std::string& suffix);
  // An exact comparison: case and trailing spaces count.
  static bool equals(const std::string& a, const std::string& b) { return a == b; }
  static void vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to, bool atFront);
  static void parsePositionCString(const std::string& text, float& x, float& y);
  static engine::Color3B parseColorString(const std::string& text);
  static void parseIntString(const std::string& text, std::vector<int>& out);
  // Each curve is a list of actions: a place at its first point, then one Bézier move per point.
  static std::vector<std::vector<engine::RefPtr<engine::FiniteTimeAction>>> readBezierActionPlist(
      const std::string& file, float duration, bool closed);

  // --- geometry
  static float radianToDegree(float r) { return r * 57.295776f; }
  // The factor is π / 180, so 90 gives about 1.5708.
  static float degreeToRadian(float d) { return d * 0.017453292f; }
  static float twoPointRadian(engine::Vec2 a, engine::Vec2 b);
  static float twoPointRadianNormal(engine::Vec2 a, engine::Vec2 b);
  static float subDegree(float a, float b);
  static engine::Rect zoomRect(engine::Rect rect, float factor);
  // Changes its first argument in place. The second is taken by value, so passing the same point
  // twice doubles it.
  static void pointAddTo(engine::Vec2& a, engine::Vec2 b) { a += b; }
  static engine::Rect calculateAABBInWorld(const engine::Node* node);
  static engine::Rect combineAABBInWorld(engine::Rect rect, const engine::Node* node);
  static engine::Rect combineAABBInWorld(engine::Rect rect, const std::vector<const engine::Node*>& nodes);
  static bool isVisibleInParent(const engine::Node* node);
  static void setNodeAnchorPoint(engine::Node* node, engine::Vec2 anchor);

  // Restores the process-wide state to a fresh start (tests).
  static void resetForTesting();

 private:
  // The timer is what drives the two private steps below, so they can stay out of the public
  // interface.
  friend class QXUtilsTimer;
  // Runs from the timer on the game thread; without a pending answer it does nothing.
  static void deliverPendingCallback();
  // False once there is no receiver left to watch.
  static bool keepWatchingReceiver();
};

// Hands host callbacks to the game thread: it runs once a frame while a receiver waits. It also
// watches a receiver that is a node, to let it go once it leaves the scene.
class QXUtilsTimer : public engine::Ref {
 public:
  bool init() { return true; }
  // Schedules one delivery, not a repeating one: onTimer unschedules it as soon as it runs.
  void start();
  void stop();
  void onTimer(float dt);
  // Uses its own scheduler key, apart from the one for deliveries, so the end of a delivery does
  // not end the watch.
  void watch();
  void stopWatching();
};
