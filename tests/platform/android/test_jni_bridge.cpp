/*
 * Runs the Android host bridge against a real JVM started inside the test process. One shared Jvm
 * object creates the machine, finds the host class and registers the native callback, and each
 * test builds its own JniHostBridge on top of it. Calls go from QXUtils, or straight from the
 * bridge, into Java, which logs them as text that takeCalls fetches. Answers come back through the
 * registered native and reach the game on a later step of the harness, not inside the Java call.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "game/framework/QXUtils.h"
#include "platform/android/JniHostBridge.h"
#include "tests/testkit/Harness.h"

// The JVM handles its own SIGSEGVs (null checks, safepoints); the sanitizer must let it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }

namespace {

// One JVM per process: the invocation API cannot create a second.
class Jvm {
 public:
  static Jvm& instance() {
    static Jvm jvm;
    return jvm;
  }
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass hostClass = nullptr;

 private:
  Jvm() {
    std::string classpath = std::string("-Djava.class.path=") + QZ_JAVA_CLASSPATH;
    // These entries point into classpath, so that string has to outlive the JNI_CreateJavaVM call.
    // -Xrs reduces the JVM's use of operating system signals.
    JavaVMOption options[] = {{const_cast<char*>(classpath.c_str()), nullptr},
                              {const_cast<char*>("-Xss2m"), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr}};
    // The 3 must match the number of options. JNI_FALSE makes an option the JVM does not know fail
    // the creation.
    JavaVMInitArgs args{JNI_VERSION_1_8, 3, options, JNI_FALSE};
    // Returning here leaves hostClass null, which the tests that need the Java host assert on
    // first.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return;
    hostClass = env->FindClass(JniHostBridge::kClassPath);
    // The JVM only finds natives of loaded libraries; bind ours by hand.
    JNINativeMethod native{const_cast<char*>("cppcallback"), const_cast<char*>("(ILjava/lang/String;I)V"),
                           reinterpret_cast<void*>(&Java_qx_utils_QXUtils_cppcallback)};
    if (hostClass) env->RegisterNatives(hostClass, &native, 1);
  }
};

std::string takeCalls(Jvm& jvm) {
  jmethodID take = jvm.env->GetStaticMethodID(jvm.hostClass, "takeCalls", "()Ljava/lang/String;");
  auto result = static_cast<jstring>(jvm.env->CallStaticObjectMethod(jvm.hostClass, take));
  const char* chars = jvm.env->GetStringUTFChars(result, nullptr);
  // Copy the characters before they are released; the pointer is not valid afterwards.
  std::string out(chars);
  jvm.env->ReleaseStringUTFChars(result, chars);
  jvm.env->DeleteLocalRef(result);
  return out;
}

struct Receiver : engine::Ref {
  bool init() { return true; }
  // One entry per answer in the form tag:value, for example "3:yes".
  std::vector<std::string> answers;
  void onAnswer(int tag, const std::string& v) { answers.push_back(std::to_string(tag) + ":" + v); }
};

TEST(JniHostBridge, EveryBridgeFormReachesTheJavaHost) {
  Jvm& jvm = Jvm::instance();
  ASSERT_NE(jvm.hostClass, nullptr) << "the test host class was not found on " << QZ_JAVA_CLASSPATH;
  JniHostBridge bridge(jvm.vm, jvm.hostClass);
  HostBridge::setInstance(&bridge);
  QXUtils::resetForTesting();
  QXUtils::openURL("https://example.org");
  QXUtils::showMessage("Hello|World");
  EXPECT_EQ(QXUtils::getDeviceType(), "Android 14");
  EXPECT_EQ(QXUtils::callaction_retstr(40, "x"), "");  // null from Java reads as ""
  // One line per call, in call order: openURL is void call 1, showMessage is callback call 7 with
  // -1, and getDeviceType is string call 33 with an empty argument, hence the space before the
  // line break.
  EXPECT_EQ(takeCalls(jvm), "void 1 https://example.org\ncallback 7 -1 Hello|World\nstring 33 \nstring 40 x");
  // The bridge is a local object, so the global pointer to it must be cleared before the test
  // returns.
  HostBridge::setInstance(nullptr);
}

TEST(JniHostBridge, MissingClassOrMethodMakesCallsDoNothing) {
  Jvm& jvm = Jvm::instance();
  jclass other = jvm.env->FindClass("java/lang/Object");  // has none of the host's methods
  JniHostBridge bridge(jvm.vm, other);
  bridge.callVoid(1, "x");
  bridge.callVoidCallback(3, 1, "x");
  EXPECT_EQ(bridge.callReturnString(33, ""), "");
  // A failed JNI method lookup leaves a Java exception pending, so this also checks that the
  // bridge cleared it.
  EXPECT_FALSE(jvm.env->ExceptionCheck());
  jvm.env->DeleteLocalRef(other);
}

TEST(JniHostBridge, JavaAnswersFromItsOwnThreadArriveOnTheGameThread) {
  Jvm& jvm = Jvm::instance();
  ASSERT_NE(jvm.hostClass, nullptr);
  JniHostBridge bridge(jvm.vm, jvm.hostClass);
  HostBridge::setInstance(&bridge);
  QXUtils::resetForTesting();
  qztest::Harness h;
  engine::RefPtr<Receiver> r = engine::createAutoreleased<Receiver>();
  QXUtils::showMessageYesNo("Leave?", 3, r, static_cast<QXHostSelector>(&Receiver::onAnswer));
  jmethodID answer = jvm.env->GetStaticMethodID(jvm.hostClass, "answerFromOwnThread", "(ILjava/lang/String;I)V");
  jstring yes = jvm.env->NewStringUTF("yes");
  jvm.env->CallStaticVoidMethod(jvm.hostClass, answer, 3, yes, 3);
  jvm.env->DeleteLocalRef(yes);
  ASSERT_FALSE(jvm.env->ExceptionCheck());
  EXPECT_TRUE(r->answers.empty());  // not inside the host's call
  // The answer waits until the game takes a step; only then does the receiver's selector run.
  h.step();
  EXPECT_EQ(r->answers, (std::vector<std::string>{"3:yes"}));
  takeCalls(jvm);
  HostBridge::setInstance(nullptr);
  QXUtils::resetForTesting();
}

}  // namespace
