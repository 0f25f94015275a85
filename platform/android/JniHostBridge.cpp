/*
 * Carries the game's host actions to static methods of a Java class and brings the host's answers
 * back. Each call gets the thread's JNIEnv, resolves class and method, passes the text as a Java
 * string and clears any exception. When a step fails, the call does nothing or returns an empty
 * string.
 */
#include "platform/android/JniHostBridge.h"

#include "engine/core/Log.h"
#include "game/framework/QXUtils.h"

namespace {

constexpr const char* kTag = "QXUtils";

// A local Java string that deletes its reference when it goes out of scope.
class LocalString {
 public:
  LocalString(JNIEnv* env, const std::string& text) : env_(env), ref_(env->NewStringUTF(text.c_str())) {}
  ~LocalString() {
    // A thread attached from native code has no Java frame whose return would free local
    // references, so they would pile up.
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalString(const LocalString&) = delete;
  LocalString& operator=(const LocalString&) = delete;
  jstring get() const { return ref_; }

 private:
  JNIEnv* env_;
  jstring ref_;
};

// A Java exception must not stay pending: the next JNI call would abort the process.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

}  // namespace

std::string toNative(JNIEnv* env, jstring text) {
  if (!text) return "";
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) return "";
  // The characters belong to the VM until released, so they are copied first.
  std::string out(chars);
  env->ReleaseStringUTFChars(text, chars);
  return out;
}

JniHostBridge::JniHostBridge(JavaVM* vm, jclass hostClass) : vm_(vm) {
  // A local class reference dies with the native call that got it; the global one lasts. With no
  // class given, hostClass() looks for it later.
  if (JNIEnv* e = env(); e && hostClass) class_ = static_cast<jclass>(e->NewGlobalRef(hostClass));
}

JniHostBridge::~JniHostBridge() {
  if (JNIEnv* e = env(); e && class_) e->DeleteGlobalRef(class_);
}

// A JNIEnv is valid on its own thread only, so it is asked for on each call and not stored.
JNIEnv* JniHostBridge::env() {
  JNIEnv* e = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) return e;
  // The game thread is attached once and stays attached for the life of the process.
  if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
  return e;
}

jclass JniHostBridge::hostClass(JNIEnv* e) {
  if (!class_) {
    // On a thread attached from native code FindClass sees only the system class loader, so this
    // may miss an application class that the loading thread could find. A failure isn't
    // remembered; the next call tries again.
    jclass local = e->FindClass(kClassPath);
    if (clearException(e) || !local) return nullptr;
    class_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
  }
  return class_;
}

jmethodID JniHostBridge::method(JNIEnv* e, const char* name, const char* signature) {
  jclass cls = hostClass(e);
  if (!cls) return nullptr;
  // A missing method raises NoSuchMethodError, cleared below. A non-null id also means class_ is
  // set, which the callers rely on.
  jmethodID id = e->GetStaticMethodID(cls, name, signature);
  if (clearException(e)) return nullptr;
  return id;
}

void JniHostBridge::callVoid(int action, const std::string& arg) {
  JNIEnv* e = env();
  if (!e) return;
  jmethodID m = method(e, "cpp_actionvoid", "(ILjava/lang/String;)V");
  if (!m) return;
  LocalString text(e, arg);
  e->CallStaticVoidMethod(class_, m, static_cast<jint>(action), text.get());
  clearException(e);
}

void JniHostBridge::callVoidCallback(int action, int tag, const std::string& arg) {
  JNIEnv* e = env();
  if (!e) return;
  jmethodID m = method(e, "cpp_actionvoid_callback", "(IILjava/lang/String;)V");
  if (!m) return;
  LocalString text(e, arg);
  e->CallStaticVoidMethod(class_, m, static_cast<jint>(action), static_cast<jint>(tag), text.get());
  clearException(e);
}

std::string JniHostBridge::callReturnString(int action, const std::string& arg) {
  JNIEnv* e = env();
  if (!e) return "";
  jmethodID m = method(e, "cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;");
  if (!m) return "";
  LocalString text(e, arg);
  auto result = static_cast<jstring>(e->CallStaticObjectMethod(class_, m, static_cast<jint>(action), text.get()));
  // Checked before the result is used, since toNative makes further JNI calls. A null result also
  // gives "", so callers can't tell it from a failure.
  if (clearException(e)) return "";
  std::string out = toNative(e, result);
  if (result) e->DeleteLocalRef(result);
  return out;
}

// The VM finds this by its name, built from package, class and method; renaming any of them on one
// side breaks the link. It runs on whichever thread Java calls from.
extern "C" JNIEXPORT void JNICALL Java_qx_utils_QXUtils_cppcallback(JNIEnv* env, jclass, jint tag, jstring value,
                                                                   jint action) {
  QXUtils::onHostCallback(tag, toNative(env, value), action);
}
