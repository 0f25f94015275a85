#pragma once
#include <jni.h>

#include <string>

#include "game/framework/HostBridge.h"

// The host bridge on Android: static methods of the Java class qx.utils.QXUtils. Calls may come
// from any thread that the VM can attach. A method that cannot be found makes the call do
// nothing (and the string form answer "").
class JniHostBridge : public HostBridge {
 public:
  static constexpr const char* kClassPath = "qx/utils/QXUtils";

  // `hostClass` is the class looked up on a thread that sees the application's classes (the
  // loading thread); it is kept as a global reference. Null looks it up on first use.
  JniHostBridge(JavaVM* vm, jclass hostClass);
  ~JniHostBridge() override;

  void callVoid(int action, const std::string& arg) override;
  void callVoidCallback(int action, int tag, const std::string& arg) override;
  std::string callReturnString(int action, const std::string& arg) override;

 private:
  JNIEnv* env();
  jclass hostClass(JNIEnv* env);
  jmethodID method(JNIEnv* env, const char* name, const char* signature);

  JavaVM* vm_;
  jclass class_ = nullptr;
};

// A Java string as UTF-8; "" for null.
std::string toNative(JNIEnv* env, jstring text);

// The host's answer, from the host's own thread.
extern "C" JNIEXPORT void JNICALL Java_qx_utils_QXUtils_cppcallback(JNIEnv* env, jclass, jint tag, jstring value,
                                                                   jint action);
