// The entry points of libquibbet.so, the game's native library. The Java host loads it with
// System.loadLibrary("quibbet") from qx.quibbetzevuz.GameHost, which declares the natives below;
// all of them are called on the host's GL thread, with its GL context current.
//
//   nativeCreate(width, height, resDir, dataDir, headless) -> boolean
//       Starts the game on a frame of width x height pixels: resources are read from resDir,
//       settings written to dataDir. headless = false draws into the host's surface (a device:
//       the first GLSurfaceView.Renderer.onSurfaceChanged, which knows the size); true makes an
//       offscreen EGL surfaceless frame (the desktop JVM only). False when it cannot start, or a
//       game already runs.
//   nativeResize(width, height)        the host's surface changed size (later onSurfaceChanged)
//   nativeDrawFrame()                  steps the game by the time since the last frame and draws it
//   nativeTouches(phase, ids, xs, ys)  fingers in surface pixels, origin top left; phase 0 began,
//                                      1 moved, 2 ended, 3 cancelled; the arrays have one length
//   nativeKey(keyCode) -> boolean      Android's key code; true for the back (4) and menu (82) keys
//   nativePause(), nativeResume()      the activity goes to the background and comes back
//   nativeDestroy()                    ends the game (the activity is finishing)
//
// JNI_OnLoad keeps the VM and resolves qx.utils.QXUtils, so the game's host actions reach its
// static methods; the host answers through Java_qx_utils_QXUtils_cppcallback (JniHostBridge.cpp).
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/android/JniHostBridge.h"
#include "platform/android/NativeGame.h"

namespace {

constexpr const char* kTag = "GameHost";

// Plain pointers: nothing here may be torn down by static destructors after the VM has gone.
JniHostBridge* g_bridge = nullptr;
android::NativeGame* g_game = nullptr;

void destroyGame() {
  delete g_game;
  g_game = nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  // Looked up here, on the loading thread, where the application's class loader is in reach.
  jclass host = env->FindClass(JniHostBridge::kClassPath);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (!host) QZ_LOGW(kTag, "no class %s: host actions do nothing until it can be found", JniHostBridge::kClassPath);
  g_bridge = new JniHostBridge(vm, host);
  if (host) env->DeleteLocalRef(host);
  HostBridge::setInstance(g_bridge);
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
  destroyGame();
  HostBridge::setInstance(nullptr);
  delete g_bridge;
  g_bridge = nullptr;
}

JNIEXPORT jboolean JNICALL Java_qx_quibbetzevuz_GameHost_nativeCreate(JNIEnv* env, jclass, jint width, jint height,
                                                                      jstring resDir, jstring dataDir,
                                                                      jboolean headless) {
  if (g_game) {
    QZ_LOGW(kTag, "the game is already running");
    return JNI_FALSE;
  }
  android::GameConfig config{width, height, toNative(env, resDir), toNative(env, dataDir), headless == JNI_TRUE};
  g_game = android::NativeGame::create(config).release();
  return g_game ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_qx_quibbetzevuz_GameHost_nativeResize(JNIEnv*, jclass, jint width, jint height) {
  if (g_game) g_game->resize(width, height);
}

JNIEXPORT void JNICALL Java_qx_quibbetzevuz_GameHost_nativeDrawFrame(JNIEnv*, jclass) {
  if (g_game) g_game->drawFrame();
}

JNIEXPORT void JNICALL Java_qx_quibbetzevuz_GameHost_nativeTouches(JNIEnv* env, jclass, jint phase, jintArray ids,
                                                                   jfloatArray xs, jfloatArray ys) {
  if (!g_game) return;
  if (phase < 0 || phase > 3 || !ids || !xs || !ys) {
    QZ_LOGW(kTag, "touches ignored: phase %d, or an array missing", static_cast<int>(phase));
    return;
  }
  jsize count = env->GetArrayLength(ids);
  if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
    QZ_LOGW(kTag, "touches ignored: %d ids, %d x and %d y", static_cast<int>(count),
            static_cast<int>(env->GetArrayLength(xs)), static_cast<int>(env->GetArrayLength(ys)));
    return;
  }
  std::vector<jint> id(count);
  std::vector<jfloat> x(count), y(count);
  env->GetIntArrayRegion(ids, 0, count, id.data());
  env->GetFloatArrayRegion(xs, 0, count, x.data());
  env->GetFloatArrayRegion(ys, 0, count, y.data());
  std::vector<android::FrameTouch> touches(count);
  for (jsize i = 0; i < count; ++i) touches[i] = {id[i], x[i], y[i]};
  g_game->touches(static_cast<android::TouchPhase>(phase), touches);
}

JNIEXPORT jboolean JNICALL Java_qx_quibbetzevuz_GameHost_nativeKey(JNIEnv*, jclass, jint keyCode) {
  return g_game && g_game->key(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_qx_quibbetzevuz_GameHost_nativePause(JNIEnv*, jclass) {
  if (g_game) g_game->pause();
}

JNIEXPORT void JNICALL Java_qx_quibbetzevuz_GameHost_nativeResume(JNIEnv*, jclass) {
  if (g_game) g_game->resume();
}

JNIEXPORT void JNICALL Java_qx_quibbetzevuz_GameHost_nativeDestroy(JNIEnv*, jclass) { destroyGame(); }

}  // extern "C"
